/*
 * Tests the pure rules behind the transport without opening a window. They cover conversions
 * between milliseconds and frame numbers at whole and fractional rates, the timecode label, and
 * parsing of Go to Time answers. Key bindings are checked against the command catalogue, so each
 * key reads back cleanly and is bound once per place, and each enable rule is checked to read only
 * its own control state. The remaining cases pin down the speed and badge helpers, which keys a
 * focused widget keeps for itself, and the order of the open-file name filters.
 */
#include "common/FrameClock.h"
#include "shell/MediaFilter.h"
#include "inspector/ControlRules.h"
#include "shell/CommandCatalogue.h"
#include "shell/PlaybackKeys.h"

#include <QKeySequence>
#include <gtest/gtest.h>
#include <map>

namespace {
// Whole rates and the two fractional ones, whose frame starts fall between milliseconds.
const EditRate rates[] = {{24, 1}, {25, 1}, {30, 1}, {60, 1}, {24000, 1001}, {30000, 1001}};
}

// For 20,000 frames at each rate, the whole-millisecond start of a frame is never after the exact
// start and is less than 1 ms before it. That start, and a time just before the next start, both
// map back to the same frame.
TEST(FrameClock, EveryFrameStartNamesItsFrameAndSitsInsideIt)
{
    for (const EditRate rate : rates) {
        for (qint64 frame = 0; frame < 20'000; ++frame) {
            const qint64 start = frameTimeMs(frame, rate);
            ASSERT_EQ(frameShowingAt(start, rate), frame) << rate.numerator << "/" << rate.denominator;
            // The exact start, and the start a container rounds to the millisecond, are not before it.
            const double exact = double(frame) * 1000.0 * double(rate.denominator) / double(rate.numerator);
            ASSERT_LE(double(start), exact + 1e-9);
            ASSERT_LT(exact - double(start), 1.0);
            // The millisecond before the next frame's start still shows this frame.
            ASSERT_EQ(frameShowingAt(frameTimeMs(frame + 1, rate) - 2, rate), frame);
        }
    }
    // Negative time clamps to frame 0. lastFrame is exclusive of the length: 6000 ms at 25 fps
    // covers frames 0 to 149, 6001 ms reaches into frame 150, and a zero length still gives frame
    // 0.
    EXPECT_EQ(frameShowingAt(-40, {25, 1}), 0);
    EXPECT_EQ(lastFrame(6000, {25, 1}), 149);
    EXPECT_EQ(lastFrame(6001, {25, 1}), 150);
    EXPECT_EQ(lastFrame(8000, {60, 1}), 479);
    EXPECT_EQ(lastFrame(0, {60, 1}), 0);
    // At 60 fps frame 1 starts at 16.67 ms, truncated to 16, and frame 3 starts at exactly 50.
    EXPECT_EQ(frameTimeMs(1, {60, 1}), 16);
    EXPECT_EQ(frameTimeMs(3, {60, 1}), 50);
}

// Rates reported near a standard one are snapped to it: 500000/8333 becomes 60/1, 2997/100 becomes
// 30000/1001, and 12800/512 reduces to 25/1. Rates such as 25/2 or 1000/333 are kept as given, and
// a zero, negative or zero-denominator rate gives no rate at all.
TEST(FrameClock, TrackRatesAsLibVlcReportsThem)
{
    const struct {
        qint64 num, den;
        std::optional<EditRate> rate;
    } cases[] = {
        {25, 1, EditRate{25, 1}},           {500000, 8333, EditRate{60, 1}},        {500000, 20833, EditRate{24, 1}},
        {1000000, 33333, EditRate{30, 1}},  {30000, 1001, EditRate{30000, 1001}},  {2997, 100, EditRate{30000, 1001}},
        {12800, 512, EditRate{25, 1}},      {25, 2, EditRate{25, 2}},               {1000, 333, EditRate{1000, 333}},
        {0, 1, std::nullopt},               {25, 0, std::nullopt},                  {-25, 1, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(trackRate(c.num, c.den), c.rate) << c.num << "/" << c.den;
}

// 3080 ms at 25 fps is 3 s plus 80 ms, which is two frames, so the label reads 03:02 and #77 (3 ×
// 25 + 2). At 60 fps, 1283 ms is frame 77 because that frame's start, 1283.33, truncates to 1283.
// At 24000/1001 the timecode counts 24 frames a second, so frame 24 at 1001 ms reads 00:00:01:00.
// Without a rate the label is in milliseconds, and negative times show as zero.
TEST(FrameClock, TimecodeLabelAtTheRateOrInMilliseconds)
{
    const struct {
        qint64 ms;
        std::optional<EditRate> rate;
        const char *text;
    } cases[] = {
        {0, EditRate{25, 1}, "00:00:00:00 · #0"},
        {3080, EditRate{25, 1}, "00:00:03:02 · #77"},
        {1283, EditRate{60, 1}, "00:00:01:17 · #77"},
        {3'723'040, EditRate{25, 1}, "01:02:03:01 · #93076"},
        {1001, EditRate{24000, 1001}, "00:00:01:00 · #24"}, {998, EditRate{24000, 1001}, "00:00:00:23 · #23"},
        {0, std::nullopt, "00:00:00.000"},
        {3'723'045, std::nullopt, "01:02:03.045"},
        {-1, std::nullopt, "00:00:00.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(transportTimecode(c.ms, c.rate), QString::fromUtf8(c.text)) << c.ms;
}

TEST(FrameClock, GoToTimeReadsTimecodesFramesAndSecondsAndRefusesJunk)
{
    // A 25 fps clip and a sound-only clip, both 200 s long.
    const std::optional<EditRate> video = EditRate{25, 1};
    const std::optional<EditRate> audio;
    const qint64 length = 200'000;
    const struct {
        const char *text;
        std::optional<EditRate> rate;
        std::optional<qint64> ms;
    } cases[] = {
        {"00:00:03:02", video, 3080},
        {" 00:01:00:24 ", video, 60'960},
        {"00:00:03;02", video, 3080},
        {"#77", video, 3080},
        {"# 77", video, 3080},
        {"77f", video, 3080},
        {"77 F", video, 3080},
        {"75.5", video, 75'500},
        {"75", video, 75'000},
        {"75s", video, 75'000},
        {"1:05", video, 65'000},
        {"1:05.25", audio, 65'250},
        {"0:01:05.5", audio, 65'500},
        {"200", audio, 200'000},
        // Junk and things out of range: nothing.
        {"", video, std::nullopt},
        {"   ", video, std::nullopt},
        {"abc", video, std::nullopt},
        {"1:5", video, std::nullopt},
        {"1:75", video, std::nullopt},
        {"1:60:00", video, std::nullopt},
        {"00:00:03:25", video, std::nullopt}, // no frame 25 at 25 fps
        {"00:00:61:00", video, std::nullopt},
        {"00:00:03:02", audio, std::nullopt}, // frames mean nothing without video
        {"#77", audio, std::nullopt},
        {"-5", video, std::nullopt},
        {"5..5", video, std::nullopt},
        {"1e3", video, std::nullopt},
        {"201", audio, std::nullopt}, // past the end
        {"#99999999", video, std::nullopt},
        {"12:34:56:78:90", video, std::nullopt},
        {"0x10", video, std::nullopt},
        {"٣", video, std::nullopt},
    };
    // Among the refusals, seconds need two digits and stay under 60, and frame fields stay under
    // the rate. Frame forms need a rate. Answers past the length are refused, while exactly 200 s
    // is accepted.
    for (const auto &c : cases)
        EXPECT_EQ(parseGoToTime(QString::fromUtf8(c.text), c.rate, length), c.ms) << c.text;
    // A length of 0 sets no upper limit.
    EXPECT_EQ(parseGoToTime("9999", video, 0), 9'999'000) << "an unknown length limits nothing";
}

// Window-wide and playback keys count as one place. A key may therefore be bound both in a focused
// widget's scope and in the window, but never twice in the window.
TEST(Commands, EveryKeyReadableAndBoundOncePerPlace)
{
    // Window-wide keys (menu shortcuts and playback keys) share one place; each focused widget is its own.
    const auto place = [](KeyScope scope) { return scope == KeyScope::Playback ? KeyScope::Window : scope; };
    // Maps each place and key to the first command title that claimed it; emplace returns false on
    // a second claim, and the message then names both commands.
    std::map<std::pair<KeyScope, QString>, QString> seen;
    QStringList playbackKeys;
    for (const Command &c : commandCatalogue()) {
        EXPECT_FALSE(c.title.isEmpty());
        EXPECT_EQ(&command(c.id), &c) << "one entry per command: " << c.title.toStdString();
        // The Playback menu holds exactly the commands whose scope is Playback.
        EXPECT_EQ(c.menu == MenuName::Playback, c.scope == KeyScope::Playback) << c.title.toStdString();
        for (const QString &key : c.keys) {
            // Each key must parse as a single chord and print back unchanged in portable text, so
            // the catalogue's strings are already in canonical form.
            const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
            EXPECT_EQ(sequence.count(), 1) << key.toStdString();
            EXPECT_EQ(sequence.toString(QKeySequence::PortableText), key);
            const auto [it, fresh] = seen.emplace(std::pair(place(c.scope), key), c.title);
            EXPECT_TRUE(fresh) << key.toStdString() << " bound to " << it->second.toStdString() << " and "
                               << c.title.toStdString();
            if (c.scope == KeyScope::Playback)
                playbackKeys << key;
        }
    }
    // Every key the window test presses must be bound as a playback key in the catalogue.
    for (const char *key : {"Space", "K", "L", "J", "Left", "Right", ",", ".", "Shift+Left", "Shift+Right", "Home",
                            "End", "Up", "Down", "M", "[", "]", "=", "F", "Esc", "Ctrl+G"})
        EXPECT_TRUE(playbackKeys.contains(key)) << key;
}

// Pairs each enable rule with the ControlStates field it should read, then sets one field at a
// time.
TEST(Commands, EachRuleReadsItsOwnControlState)
{
    const std::vector<std::pair<EnableRule, bool ControlStates::*>> rules{
        {EnableRule::Open, &ControlStates::openButton},       {EnableRule::Mark, &ControlStates::mark},
        {EnableRule::Save, &ControlStates::save},             {EnableRule::Jump, &ControlStates::jump},
        {EnableRule::Edit, &ControlStates::edit},             {EnableRule::Remove, &ControlStates::remove},
        {EnableRule::PreviewEffect, &ControlStates::previewEffect},
        {EnableRule::ExportEffect, &ControlStates::exportEffect},
        {EnableRule::Transcribe, &ControlStates::transcribe}, {EnableRule::SaveSRT, &ControlStates::saveSRT},
        {EnableRule::PreviewClip, &ControlStates::previewClip},
        {EnableRule::ExportClip, &ControlStates::exportClip},
        {EnableRule::LeaveFullScreen, &ControlStates::leaveFullScreen},
    };
    for (const auto &[rule, field] : rules) {
        ControlStates states;
        // Pointer-to-member access sets only this field, so every other rule in the table must
        // stay disabled.
        states.*field = true;
        EXPECT_TRUE(commandEnabled(rule, states)) << int(rule);
        for (const auto &[other, otherField] : rules) {
            if (other != rule) {
                EXPECT_FALSE(commandEnabled(other, states)) << int(other) << " follows another state";
            }
        }
    }
    // Original and Cancel follow the hidden flags instead. A default state leaves both disabled,
    // clearing the flags enables them, and Always holds even for a default state.
    ControlStates shown;
    EXPECT_FALSE(commandEnabled(EnableRule::Original, shown));
    EXPECT_FALSE(commandEnabled(EnableRule::Cancel, shown));
    shown.originalHidden = shown.cancelHidden = false;
    EXPECT_TRUE(commandEnabled(EnableRule::Original, shown));
    EXPECT_TRUE(commandEnabled(EnableRule::Cancel, shown));
    EXPECT_TRUE(commandEnabled(EnableRule::Always, ControlStates{}));
}

// Stepping moves to the neighbouring speed among those in these cases and stops at 0.25 and 4.
// Off-step speeds such as 1.1 or 3 go to the next value in the chosen direction.
TEST(PlaybackKeys, SpeedsStepAndShuttle)
{
    const struct {
        double from;
        int direction;
        double to;
    } steps[] = {{1, 1, 1.25}, {1.25, 1, 1.5}, {2, 1, 4}, {4, 1, 4}, {1, -1, 0.75}, {0.25, -1, 0.25},
                 {0.5, -1, 0.25}, {1.1, 1, 1.25}, {1.1, -1, 1}, {3, -1, 2}};
    for (const auto &s : steps)
        EXPECT_DOUBLE_EQ(stepSpeed(s.from, s.direction), s.to) << s.from << " " << s.direction;
    // Shuttling while paused resets to 1. While playing it rises 1, 1.5, 2, 4 and holds at 4;
    // slower or in-between speeds jump to the next of those.
    const struct {
        bool playing;
        double from;
        double to;
    } shuttles[] = {{false, 2, 1}, {false, 1, 1}, {true, 1, 1.5}, {true, 1.5, 2}, {true, 2, 4}, {true, 4, 4},
                    {true, 0.5, 1}, {true, 1.25, 1.5}};
    for (const auto &s : shuttles)
        EXPECT_DOUBLE_EQ(shuttleSpeed(s.playing, s.from), s.to) << s.playing << " " << s.from;
}

TEST(PlaybackKeys, BadgeShowsSpeedOtherThanNormalAndMute)
{
    // The badge is empty at normal speed without mute. Speed is written with × and no trailing
    // zeros, and mute follows it after a middle dot.
    EXPECT_EQ(playbackBadge(1.0, false), "");
    EXPECT_EQ(playbackBadge(1.5, false), "1.5×");
    EXPECT_EQ(playbackBadge(0.25, true), "0.25× · Muted");
    EXPECT_EQ(playbackBadge(1.0, true), "Muted");
    EXPECT_EQ(playbackBadge(4.0, false), "4×");
}

// The text argument is what the key event carries, so Ctrl+G arrives as the BEL control character
// and Escape as ESC.
TEST(PlaybackKeys, TextFieldsKeepTypingTablesKeepTheirRows)
{
    using F = FocusKind;
    const auto none = Qt::NoModifier;
    const struct {
        F focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        bool kept;
    } cases[] = {
        {F::TextField, Qt::Key_Space, none, " ", true},  {F::TextField, Qt::Key_K, none, "k", true},
        {F::TextField, Qt::Key_BracketLeft, none, "[", true}, {F::TextField, Qt::Key_Left, none, "", true},
        {F::TextField, Qt::Key_Home, none, "", true},  {F::TextField, Qt::Key_Backspace, none, "\b", true},
        {F::TextField, Qt::Key_Left, Qt::ShiftModifier, "", true}, {F::TextField, Qt::Key_Up, none, "", false},
        {F::TextField, Qt::Key_Escape, none, "\x1b", false}, {F::TextField, Qt::Key_G, Qt::ControlModifier, "\a", false},
        {F::TextField, Qt::Key_I, none, "i", true},     {F::TextField, Qt::Key_L, Qt::ControlModifier, "\f", false},
        {F::EmptyTextField, Qt::Key_O, Qt::ShiftModifier, "O", true}, {F::EmptyTextField, Qt::Key_BracketLeft, none, "[", true},
        {F::EmptyTextField, Qt::Key_Space, none, " ", false}, {F::EmptyTextField, Qt::Key_Right, none, "", false},
        {F::EmptyTextField, Qt::Key_Home, none, "", false}, {F::EmptyTextField, Qt::Key_Left, Qt::ShiftModifier, "", false},
        {F::TextArea, Qt::Key_Up, none, "", true},      {F::TextArea, Qt::Key_Left, none, "", true},
        {F::TextArea, Qt::Key_M, none, "m", true},      {F::TextArea, Qt::Key_Escape, none, "\x1b", false},
        {F::SpinBox, Qt::Key_Up, none, "", true},       {F::SpinBox, Qt::Key_5, none, "5", true},
        {F::Table, Qt::Key_Up, none, "", true},         {F::Table, Qt::Key_Down, none, "", true},
        {F::Table, Qt::Key_Space, none, " ", false},    {F::Table, Qt::Key_Left, none, "", false},
        {F::ComboBox, Qt::Key_Down, none, "", true},    {F::ComboBox, Qt::Key_Space, none, " ", false},
        {F::Other, Qt::Key_Space, none, " ", false},    {F::Other, Qt::Key_Up, none, "", false},
    };
    // A text field keeps typing and cursor keys but passes on Up, Escape and Ctrl shortcuts. An
    // empty one keeps letters but gives Space, arrows and Home to playback. Text areas and spin
    // boxes keep Up, tables keep only Up and Down, a combo box keeps Down, and other widgets keep
    // nothing.
    for (const auto &c : cases)
        EXPECT_EQ(focusKeepsKey(c.focus, c.key, c.modifiers, QString::fromLatin1(c.text)), c.kept)
            << int(c.focus) << " key " << c.key;
}

TEST(MediaFilter, MediaFirstThenAllFiles)
{
    // The first filter must list each media pattern followed by a space or a closing parenthesis,
    // so a pattern cannot match only as the start of a longer extension. The second filter offers
    // every file.
    const QStringList filters = mediaNameFilters();
    ASSERT_EQ(filters.size(), 2);
    for (const char *pattern : {"*.mp4", "*.mov", "*.mkv", "*.webm", "*.wav", "*.mp3", "*.flac", "*.m4a"})
        EXPECT_TRUE(filters[0].contains(QString(pattern) + " ") || filters[0].contains(QString(pattern) + ")"))
            << pattern;
    EXPECT_EQ(filters[1], "All files (*)");
}
