/*
 * Helpers with no state beyond two fixed speed lists. They cover stepping through speeds, the
 * shuttle speed, the badge text and whether a focused widget keeps a key. Speed comparisons allow
 * a 1e-6 tolerance, so a speed reached by stepping matches its list entry.
 */
#include "shell/PlaybackKeys.h"

#include <algorithm>
#include <cmath>

const std::vector<double> &playbackSpeeds()
{
    static const std::vector<double> speeds{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0};
    return speeds;
}

const std::vector<double> &shuttleSpeeds()
{
    static const std::vector<double> speeds{1.0, 1.5, 2.0, 4.0};
    return speeds;
}

double stepSpeed(double current, int direction)
{
    const auto &speeds = playbackSpeeds();
    if (direction > 0) {
        // Up picks the first listed speed above current, e.g. 1.1 gives 1.25; at 4 it stays 4.
        const auto next = std::find_if(speeds.begin(), speeds.end(), [&](double s) { return s > current + 1e-6; });
        return next == speeds.end() ? speeds.back() : *next;
    }
    // Down searches from the end for the first speed below current, e.g. 1.0 gives 0.75, and 0.25
    // stays 0.25.
    const auto previous = std::find_if(speeds.rbegin(), speeds.rend(), [&](double s) { return s < current - 1e-6; });
    return previous == speeds.rend() ? speeds.front() : *previous;
}

double shuttleSpeed(bool playing, double current)
{
    const auto &speeds = shuttleSpeeds();
    if (!playing)
        return speeds.front();
    const auto next = std::find_if(speeds.begin(), speeds.end(), [&](double s) { return s > current + 1e-6; });
    return next == speeds.end() ? speeds.back() : *next;
}

QString playbackBadge(double speed, bool muted, bool looping)
{
    QStringList parts;
    if (looping)
        parts << QStringLiteral("Loop");
    // 1x adds no part, so a normal-speed, unmuted, unlooped player gets an empty badge.
    if (std::abs(speed - 1.0) > 1e-6)
        parts << QString::number(speed) + QStringLiteral("×");
    if (muted)
        parts << QStringLiteral("Muted");
    return parts.join(QStringLiteral(" · "));
}

bool focusKeepsKey(FocusKind focus, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    switch (focus) {
    case FocusKind::Other:
        return false;
    case FocusKind::Table:
    case FocusKind::ComboBox:
        return vertical;
    case FocusKind::EmptyTextField:
        // Only a printable, non-space first character typed without Ctrl, Alt or Meta is kept, so
        // Space and the arrows still reach playback.
        return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty()
               && text.at(0).isPrint() && !text.at(0).isSpace();
    case FocusKind::TextArea:
    case FocusKind::SpinBox:
        if (vertical)
            return true;
        // Here Up and Down move between lines or values. Other keys are judged as in a one-line
        // field.
        [[fallthrough]];
    case FocusKind::TextField: {
        // Shortcuts with Ctrl or Alt are never typing.
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return true;
        default:
            return false;
        }
    }
    }
    return false;
}
