/*
 * deriveControlStates is checked against the inputs of ControlInputs, and usableControls names the
 * resulting states in a fixed order. The first test maps each named case to its exact expected
 * list. The second test enumerates every combination of the flag inputs over three playhead times
 * and six effect choices, and checks the invariants that must hold in all of them.
 */
#include "support/ReviewControls.h"

#include <gtest/gtest.h>

namespace {

// A video file open and idle, the playhead known, nothing selected.
ControlInputs openVideo()
{
    // The baseline is an open video, playhead at 1500, with picture effect 0; every other field
    // keeps its default.
    ControlInputs in;
    in.mediaOpen = true;
    in.availableTime = 1500;
    in.mediaHasVideo = true;
    in.selectedEffect = 0;
    return in;
}

} // namespace

TEST(ControlRules, Table)
{
    struct Case {
        const char *name;
        ControlInputs in;
        QStringList expected;
    };
    std::vector<Case> cases;

    ControlInputs nothing;
    // A default ControlInputs with effect 0 gives only open, effect and language.
    nothing.selectedEffect = 0;
    cases.push_back({"nothing open", nothing, {"open", "effect", "language"}});

    ControlInputs fresh = openVideo();
    // Without a video output, picture effect 0 allows neither preview nor export of the effect.
    fresh.mediaHasVideo = false; // before the first tick sees a video output
    cases.push_back({"video just opened", fresh, {"open", "mark", "effect", "language", "transcribe"}});

    cases.push_back({"video playing", openVideo(),
                     {"open", "mark", "effect", "previewEffect", "exportEffect", "language", "transcribe"}});

    ControlInputs unknownTime = openVideo();
    // A playhead of -1 removes only mark. Zero is a known playhead and keeps mark, as the next
    // case shows.
    unknownTime.availableTime = -1;
    cases.push_back({"playhead unknown", unknownTime,
                     {"open", "effect", "previewEffect", "exportEffect", "language", "transcribe"}});

    ControlInputs atZero = openVideo();
    atZero.availableTime = 0;
    cases.push_back({"playhead at zero", atZero,
                     {"open", "mark", "effect", "previewEffect", "exportEffect", "language", "transcribe"}});

    // A selected note while writing, with undo available, enables every note control; "undo" comes
    // last in the names.
    ControlInputs reviewing = openVideo();
    reviewing.noteCount = 3;
    reviewing.noteSelected = true;
    reviewing.draftOpen = true;
    reviewing.noteUndoable = true;
    cases.push_back({"note selected while writing", reviewing,
                     {"open", "mark", "note", "save", "jump", "edit", "remove", "exportNotes", "effect",
                      "previewEffect", "exportEffect", "language", "transcribe", "undo"}});

    // Notes that cannot be written drop mark, note, save, edit, remove and undo. Jump and
    // exportNotes still work.
    ControlInputs readOnly = reviewing;
    readOnly.notesWritable = false;
    readOnly.draftOpen = false;
    cases.push_back({"notes unreadable", readOnly,
                     {"open", "jump", "exportNotes", "effect", "previewEffect", "exportEffect", "language",
                      "transcribe"}});

    // Without media, a draft, a selection and notes all count for nothing.
    ControlInputs draftWithoutMedia;
    draftWithoutMedia.draftOpen = true;
    draftWithoutMedia.noteSelected = true;
    draftWithoutMedia.noteCount = 1;
    draftWithoutMedia.selectedEffect = 3;
    cases.push_back({"leftovers without media", draftWithoutMedia, {"open", "effect", "language"}});

    // With sound only, captions allow saveSRT, but previewClip and exportClip need a picture.
    ControlInputs audio = openVideo();
    audio.mediaHasVideo = false;
    audio.speechPresent = true;
    audio.clipSelected = true;
    cases.push_back({"audio, picture effect, clip selected", audio,
                     {"open", "mark", "effect", "language", "transcribe", "saveSRT"}});
    // Effects 3 and 4 work on sound, so preview and export effect come back. Effect -1 means none
    // chosen and removes them again.
    for (int soundEffect : {3, 4}) {
        ControlInputs sound = audio;
        sound.selectedEffect = soundEffect;
        cases.push_back({"audio, sound effect", sound,
                         {"open", "mark", "effect", "previewEffect", "exportEffect", "language", "transcribe",
                          "saveSRT"}});
    }
    ControlInputs noEffect = audio;
    noEffect.selectedEffect = -1;
    cases.push_back({"audio, no effect chosen", noEffect,
                     {"open", "mark", "effect", "language", "transcribe", "saveSRT"}});

    ControlInputs clips = openVideo();
    clips.clipSelected = true;
    clips.speechPresent = true;
    clips.selectedEffect = 2;
    cases.push_back({"video, clip selected", clips,
                     {"open", "mark", "effect", "previewEffect", "exportEffect", "language", "transcribe", "saveSRT",
                      "previewClip", "exportClip"}});

    ControlInputs previewing = clips;
    // Showing a preview removes mark and adds "original shown" at the end.
    previewing.previewShown = true;
    cases.push_back({"preview shown", previewing,
                     {"open", "effect", "previewEffect", "exportEffect", "language", "transcribe", "saveSRT",
                      "previewClip", "exportClip", "original shown"}});

    ControlInputs busy = previewing;
    // A running job overrides everything else, including an open draft and a selection.
    busy.jobRunning = true;
    busy.draftOpen = true;
    busy.noteSelected = true;
    busy.noteCount = 2;
    cases.push_back({"job running over a preview", busy, {"cancel shown"}});

    ControlInputs busyWithoutMedia;
    busyWithoutMedia.jobRunning = true;
    cases.push_back({"job running, nothing open", busyWithoutMedia, {"cancel shown"}});

    for (const Case &c : cases)
        EXPECT_EQ(usableControls(deriveControlStates(c.in)), c.expected) << c.name;
}

// Across every combination of inputs: a job leaves only "Cancel Job", and without media only the three
// controls that need none can be used.
TEST(ControlRules, JobAndNoMediaHoldEverywhere)
{
    int combinations = 0;
    // Each of the 10 bits drives one input. Bit 16 sets draftOpen, undo and redo together, and bit
    // 128 gives either 0 or 2 notes.
    for (int bits = 0; bits < (1 << 10); ++bits) {
        for (const qint64 time : {qint64(-1), qint64(0), qint64(42)}) {
            for (int effect = -1; effect <= 4; ++effect) {
                ControlInputs in;
                in.mediaOpen = bits & 1;
                in.jobRunning = bits & 2;
                in.previewShown = bits & 4;
                in.notesWritable = bits & 8;
                in.draftOpen = bits & 16;
                in.noteUndoable = in.noteRedoable = bits & 16;
                in.mediaHasVideo = bits & 32;
                in.speechPresent = bits & 64;
                in.noteCount = (bits & 128) ? 2 : 0;
                in.noteSelected = bits & 256;
                in.clipSelected = bits & 512;
                in.availableTime = time;
                in.selectedEffect = effect;
                const QStringList on = usableControls(deriveControlStates(in));
                // With a job running, only cancel may be shown. With no media, only the three are
                // usable, plus "original shown" when a preview is set. Otherwise transcribe is
                // usable and cancel is hidden.
                if (in.jobRunning)
                    ASSERT_EQ(on, QStringList{"cancel shown"}) << bits;
                else if (!in.mediaOpen)
                    ASSERT_EQ(on, QStringList({"open", "effect", "language"})
                                      + (in.previewShown ? QStringList{"original shown"} : QStringList{}))
                        << bits;
                else
                    ASSERT_TRUE(on.contains("transcribe") && !on.contains("cancel shown")) << bits;
                ++combinations;
            }
        }
    }
    // 1024 × 3 × 6 = 18432, which confirms that every loop ran its full range.
    EXPECT_EQ(combinations, 1024 * 3 * 6);
}
