// refreshControls reads the models, the transport and the tables and applies the rules to the real controls.
#include "shell/ViewerProbe.h"
#include "support/FakeEngine.h"
#include "support/ReviewControls.h"
#include "support/RunningJob.h"

#include <gtest/gtest.h>

namespace {

// What the real widgets show, read back as the rules' states.
QStringList shownControls(Viewer &v)
{
    // Each widget's enabled state, plus whether "Original" and "Cancel Job" are hidden, is read
    // into a ControlStates. usableControls then turns it into the same name list that the rules
    // test compares, so these expectations use the rules' own vocabulary.
    const ReviewPanel *p = probe(v).inspector;
    return usableControls(ControlStates{.openButton = probe(v).openButton->isEnabled(), .mark = p->mark->isEnabled(),
                           .note = p->note->isEnabled(), .save = p->save->isEnabled(), .jump = p->jump->isEnabled(),
                           .edit = p->edit->isEnabled(), .remove = p->remove->isEnabled(),
                           .exportNotes = p->exportNotes->isEnabled(), .effect = p->effect->isEnabled(),
                           .previewEffect = p->previewEffect->isEnabled(), .exportEffect = p->exportEffect->isEnabled(),
                           .language = p->language->isEnabled(), .transcribe = p->transcribe->isEnabled(),
                           .saveSRT = p->saveSRT->isEnabled(), .previewClip = p->previewClip->isEnabled(),
                           .exportClip = p->exportClip->isEnabled(), .originalHidden = p->original->isHidden(),
                           .cancelHidden = p->cancel->isHidden()});
}

// Opens `media` on a scripted player that then reports itself paused at 2 s, with or without video.
FakeEngine &openPaused(Viewer &v, const QString &media, bool video)
{
    auto engine = std::make_unique<FakeEngine>();
    FakeEngine &fake = *engine;
    probe(v).transport.setEngine(std::move(engine));
    // The media is opened before the fields are scripted. The poll at the end is what makes the
    // transport take up the paused state at 2000 of 10000 and the video flag, so the fields must
    // be set before it.
    probe(v).transport.open(media);
    fake.playerState = PlayerState::Paused;
    fake.now = 2000;
    fake.total = 10000;
    fake.video = video;
    probe(v).transport.poll();
    return fake;
}

} // namespace

TEST(ControlRefresh, StartsWithOnlyTheControlsThatNeedNoMedia)
{
    Viewer v;
    // With no media open, only the three controls that need none are usable.
    v.refreshControls();
    EXPECT_EQ(shownControls(v), QStringList({"open", "effect", "language"}));
}

TEST(ControlRefresh, FollowsTheViewerState)
{
    Viewer v;
    openPaused(v, "/media/clip.mov", true);
    // Two notes but no draft and no selection. This enables exportNotes but not note, save, jump,
    // edit or remove. The preview and export effect controls come on because the clip reports
    // video.
    probe(v).notes.reset(QString("/media/clip.mov"));
    probe(v).notes.setNotes({ReviewNote{QUuid::createUuid(), 1000, "a"}, ReviewNote{QUuid::createUuid(), 3000, "b"}});
    v.refreshControls();
    EXPECT_EQ(shownControls(v), QStringList({"open", "mark", "exportNotes", "effect", "previewEffect",
                                              "exportEffect", "language", "transcribe"}));

    // A selection counts only through the table.
    probe(v).inspector->notesTable->selectRow(1);
    // Nothing refreshes on selection by itself here, because no selectionChanged callback is
    // installed. The explicit refresh is what makes the table's selected row, the note at 3000,
    // count.
    v.refreshControls();
    EXPECT_TRUE(probe(v).inspector->jump->isEnabled());
    EXPECT_TRUE(probe(v).inspector->remove->isEnabled());
    EXPECT_EQ(v.selectedNote()->time, 3000);

    // An open draft with notes that cannot be written turns off mark and edit. Jump stays on
    // through the table selection, and save stays enabled.
    probe(v).notes.setDraft(NoteDraft{2000, std::nullopt});
    probe(v).notes.setWritable(false);
    v.refreshControls();
    EXPECT_FALSE(probe(v).inspector->mark->isEnabled());
    EXPECT_FALSE(probe(v).inspector->edit->isEnabled());
    EXPECT_TRUE(probe(v).inspector->jump->isEnabled());
    EXPECT_TRUE(probe(v).inspector->save->isEnabled());

    // Clips: selection from the clips table, and video needed.
    probe(v).speech.setResult(SpeechResult{{}, {SpeechClip{0, 1500, "x"}}});
    probe(v).inspector->clipsTable->selectRow(0);
    v.refreshControls();
    EXPECT_TRUE(probe(v).inspector->previewClip->isEnabled());
    EXPECT_TRUE(probe(v).inspector->saveSRT->isEnabled());
    EXPECT_EQ(v.selectedClip(), (SpeechClip{0, 1500, "x"}));
    // Reopening as sound without video turns off previewClip and the preview for picture effect 0.
    // Choosing effect 4, a sound effect, turns the preview back on.
    openPaused(v, "/media/sound.wav", false);
    v.refreshControls();
    EXPECT_FALSE(probe(v).inspector->previewClip->isEnabled());
    EXPECT_FALSE(probe(v).inspector->previewEffect->isEnabled());
    probe(v).inspector->effect->setCurrentIndex(4);
    v.refreshControls();
    EXPECT_TRUE(probe(v).inspector->previewEffect->isEnabled());

    // A preview shows "Original"; a job hides it and leaves only "Cancel Job".
    probe(v).effects.replacePreview(PreviewShown{"/nonexistent/.ostrivan-x/preview.wav", 1000});
    v.refreshControls();
    EXPECT_FALSE(probe(v).inspector->original->isHidden());
    EXPECT_FALSE(probe(v).inspector->mark->isEnabled());
    {
        // While this RunningJob lives, a job counts as running and everything but "Cancel Job" is
        // gone. After the block ends, clearing the preview hides both.
        const RunningJob job(probe(v).jobs);
        v.refreshControls();
        EXPECT_EQ(shownControls(v), QStringList({"cancel shown"}));
    }
    probe(v).effects.replacePreview(std::nullopt);
    v.refreshControls();
    EXPECT_TRUE(probe(v).inspector->cancel->isHidden());
    EXPECT_TRUE(probe(v).inspector->original->isHidden());
}

TEST(ControlRefresh, ASelectionChangeRefreshesAtOnceAfterLaunchWiring)
{
    Viewer v;
    openPaused(v, "/media/clip.mov", true);
    probe(v).notes.setNotes({ReviewNote{QUuid::createUuid(), 1000, "a"}});
    v.refreshControls();
    // Nothing is selected yet, so jump starts disabled.
    ASSERT_FALSE(probe(v).inspector->jump->isEnabled());
    // The launch sequence installs this callback; without launching, install the same kind here.
    probe(v).inspector->selectionChanged = [&v] { v.refreshControls(); };
    probe(v).inspector->notesTable->selectRow(0);
    EXPECT_TRUE(probe(v).inspector->jump->isEnabled());
    probe(v).inspector->notesTable->clearSelection();
    EXPECT_FALSE(probe(v).inspector->jump->isEnabled());
}
