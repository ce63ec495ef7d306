#pragma once

#include <QString>
#include <vector>

// Speeds [ and ] step through, and the ones each further L reaches while playing.
const std::vector<double> &playbackSpeeds();
const std::vector<double> &shuttleSpeeds();
// The next speed up or down from `current` in playbackSpeeds (staying at the ends).
double stepSpeed(double current, int direction);
// The speed L asks for: 1x when not playing, else the next shuttle speed above `current` (4x stays 4x).
double shuttleSpeed(bool playing, double current);

// What the transport shows beside the volume: a speed other than 1x ("1.5×") and "Muted"; empty when neither.
QString playbackBadge(double speed, bool muted, bool looping = false);

// The kind of widget that has the keyboard focus, as far as playback keys care.
// A text area has several lines (the arrows up and down move between them); an empty one-line field (the
// notes filter) has nothing to move through or delete.
enum class FocusKind { Other, TextField, TextArea, EmptyTextField, SpinBox, Table, ComboBox };

// True when the focused widget keeps this key for itself (typing and editing in text fields, moving between
// rows in tables and lists) instead of it going to a playback command. `text` is what the key types. An empty
// one-line field keeps only what starts its text: letters always, never the cursor keys or a leading space
// (a filter's words are trimmed), so the playback keys work in it.
bool focusKeepsKey(FocusKind focus, int key, Qt::KeyboardModifiers modifiers, const QString &text);
