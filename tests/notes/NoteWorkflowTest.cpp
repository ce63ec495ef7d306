#include "notes/NoteChanges.h"
#include "notes/NotesCodec.h"
#include "notes/NoteText.h"
#include "inspector/ControlRules.h"
#include "notes/ReviewerName.h"
#include "shell/CommandCatalogue.h"
#include "shell/NoteSlider.h"

#include <QCheckBox>
#include "support/ViewerFixtures.h"
#include "tools/JobMessages.h"

namespace {

const QUuid idA = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000A"));
const QUuid idB = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000B"));

// A copy of the generated video, opened by each test as it needs.
struct Workflow : ViewerTest {
    void SetUp() override
    {
        ViewerTest::SetUp();
        if (!IsSkipped())
            copyMedia(clips.video, "interview.final.mov");
    }
    void selectRow(int row) { panel().notesTable->selectRow(row); }
};

} // namespace

TEST_F(Workflow, MarkWriteSaveTrimsSelectsAndWritesThrough)
{
    openPaused();
    const qint64 t = probe(v()).transport.availableTime();
    ASSERT_GE(t, 0);
    v().markTime();
    ASSERT_TRUE(probe(v()).notes.draft());
    EXPECT_EQ(probe(v()).notes.draft()->time, t);
    EXPECT_FALSE(probe(v()).notes.draft()->id);
    EXPECT_TRUE(panel().draft->text().startsWith("Note at 0:0"));

    panel().note->setText("   \n ");
    v().saveNote();
    EXPECT_EQ(status(), emptyNoteMessage);
    EXPECT_TRUE(probe(v()).notes.draft()) << "the draft stays open";
    EXPECT_FALSE(QFile::exists(probe(v()).notes.store.noteFile(media)));

    panel().note->setText("  Colour is off here\n");
    v().saveNote();
    EXPECT_EQ(status(), noteSavedMessage);
    EXPECT_EQ(panel().status->toolTip(), noteSavedMessage);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0].text, "Colour is off here");
    EXPECT_EQ(stored()[0].time, t);
    EXPECT_EQ(panel().notes(), stored());
    EXPECT_FALSE(probe(v()).notes.draft());
    EXPECT_TRUE(panel().note->text().isEmpty());
    EXPECT_EQ(panel().save->text(), "Add");
    EXPECT_EQ(panel().draft->text(), "Mark the playhead, then write a note.");
    EXPECT_EQ(ReviewPanel::selectedRow(panel().notesTable), 0);
}

TEST_F(Workflow, SameTimeGoesLastEditingKeepsPlaceAndMarkingWhileEditingMakesANewNote)
{
    openPaused();
    const qint64 t = probe(v()).transport.availableTime();
    storeNotes({{idA, t, "first"}, {idB, t, "second"}, {QUuid::createUuid(), t + 5000, "later"}});

    v().markTime();
    panel().note->setText("third");
    v().saveNote();
    ASSERT_EQ(panel().notes().size(), 4);
    EXPECT_EQ(panel().notes()[2].text, "third");
    EXPECT_EQ(ReviewPanel::selectedRow(panel().notesTable), 2);

    // Edit "first", then mark: the draft becomes a new note with the text kept; "first" stays as it was.
    selectRow(0);
    v().editNote();
    EXPECT_EQ(panel().save->text(), "Save");
    EXPECT_EQ(panel().note->text(), "first");
    EXPECT_TRUE(panel().draft->text().startsWith("Editing note at "));
    v().markTime();
    EXPECT_FALSE(probe(v()).notes.draft()->id);
    EXPECT_EQ(panel().note->text(), "first");
    panel().note->setText("first, again");
    v().saveNote();
    ASSERT_EQ(stored().size(), 5);
    EXPECT_EQ(stored()[0].text, "first");
    EXPECT_EQ(stored()[0].id, idA);

    // Editing changes the text only, never the time or place.
    selectRow(4);
    v().editNote();
    panel().note->setText("later, edited");
    v().saveNote();
    EXPECT_EQ(stored()[4].text, "later, edited");
    EXPECT_EQ(stored()[4].time, t + 5000);
}

TEST_F(Workflow, DuplicateIdsAndDeleting)
{
    openPaused();
    const qint64 t = probe(v()).transport.availableTime();
    storeNotes({{idA, t, "dup one"}, {idA, t + 10, "dup two"}, {idB, t + 20, "other"}});

    // Editing the second duplicate changes the first in list order.
    selectRow(1);
    v().editNote();
    panel().note->setText("edited");
    v().saveNote();
    EXPECT_EQ(stored()[0].text, "edited");
    EXPECT_EQ(stored()[1].text, "dup two");

    // Cancel keeps everything; the alert names the note.
    h->answerAlert({1, -1});
    selectRow(2);
    v().deleteNote();
    ASSERT_FALSE(h->asked().alerts.isEmpty());
    EXPECT_EQ(h->asked().alerts.last().message, "Delete this review note?");
    EXPECT_EQ(h->asked().alerts.last().informative, "other");
    EXPECT_EQ(h->asked().alerts.last().buttons, (QStringList{"Delete", "Cancel"}));
    EXPECT_EQ(stored().size(), 3);

    // Deleting another note leaves the open draft alone; deleting the edited one closes it.
    h->answerAlert({0, -1});
    selectRow(0);
    v().editNote();
    panel().note->setText("half-written");
    selectRow(2);
    v().deleteNote();
    EXPECT_EQ(status(), noteDeletedMessage);
    EXPECT_EQ(panel().note->text(), "half-written");
    ASSERT_TRUE(probe(v()).notes.draft());
    selectRow(0);
    v().deleteNote(); // both notes with idA go
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(panel().notes().isEmpty());
    EXPECT_FALSE(probe(v()).notes.draft());
    EXPECT_TRUE(panel().note->text().isEmpty());
}

TEST_F(Workflow, StoreFailuresKeepTheListAndTheDraft)
{
    openPaused();
    QDir().mkpath(temp.path() + "/store");
    ASSERT_TRUE(testsupport::writeAll(temp.path() + "/store/Ostrivan", "a file where a directory should be"));
    v().markTime();
    panel().note->setText("will not save");
    v().saveNote();
    EXPECT_EQ(status(), noteSaveFailedPrefix + "Not a directory");
    EXPECT_TRUE(panel().notes().isEmpty());
    EXPECT_TRUE(probe(v()).notes.draft());
    EXPECT_EQ(panel().note->text(), "will not save");

    showNotes({{idA, 1, "kept"}});
    selectRow(0);
    h->answerAlert({0, -1});
    v().deleteNote();
    EXPECT_EQ(status(), noteDeleteFailedPrefix + "Not a directory");
    EXPECT_EQ(panel().notes().size(), 1);
}

TEST_F(Workflow, UnreadableNotesAreReadOnlyButJumpable)
{
    probe(v()).notes.store.save({}, media); // makes the directory
    const QByteArray garbage = "[{\"id\":\"x\"";
    ASSERT_TRUE(testsupport::writeAll(probe(v()).notes.store.noteFile(media), garbage));
    v().openMedia(media);
    EXPECT_FALSE(probe(v()).notes.writable());
    EXPECT_EQ(status(), notesUnreadableMessage);
    EXPECT_EQ(panel().draft->text(), "Open a file to start reviewing.");
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return h->playerState() == PlayerState::Playing; }));
    ViewerHarness::runTicks(2);
    EXPECT_FALSE(panel().mark->isEnabled());

    // Even called directly, nothing changes the file.
    showNotes({{idA, 2500, "in memory only"}});
    selectRow(0);
    probe(v()).notes.setDraft(NoteDraft{100, std::nullopt});
    panel().note->setText("text");
    v().saveNote();
    v().editNote();
    h->answerAlert({0, -1});
    v().deleteNote();
    EXPECT_TRUE(h->asked().alerts.isEmpty());
    EXPECT_EQ(testsupport::readAll(probe(v()).notes.store.noteFile(media)), garbage);

    v().jumpToNote();
    EXPECT_TRUE(ViewerHarness::waitFor(
        [&] { return h->playerState() == PlayerState::Paused && std::abs(h->playerTime() - 2500) < 300; }));
}

TEST_F(Workflow, AudacityExportNamesRefusalsAndNoScratchLeft)
{
    openPaused();
    showNotes({{idA, 1500, "a\tb\n\nc"}, {idB, 3723004, "é / 😀"}});
    const QString out = temp.path() + "/exports";
    QDir().mkpath(out);
    h->answerSave(out + "/labels.txt");
    panel().exportNotes->setCurrentIndex(2);
    v().exportNotes();
    EXPECT_EQ(panel().exportNotes->currentIndex(), 0);
    ASSERT_EQ(h->asked().savePanels.size(), 1);
    EXPECT_EQ(h->asked().savePanels[0].proposedName, "interview.final-labels.txt");
    EXPECT_EQ(status(), audacityExportedMessage);
    EXPECT_EQ(testsupport::readAll(out + "/labels.txt"),
              QByteArray("1.500\t1.500\ta b c\n3723.004\t3723.004\t\xC3\xA9 / \xF0\x9F\x98\x80\n"));

    // The name exists now: the export is refused and the file stays as it was.
    const QByteArray before = testsupport::readAll(out + "/labels.txt");
    showNotes({{idA, 1, "different"}});
    panel().exportNotes->setCurrentIndex(2);
    v().exportNotes();
    EXPECT_EQ(status(), exportFailedMessage);
    EXPECT_EQ(testsupport::readAll(out + "/labels.txt"), before);
    EXPECT_TRUE(testsupport::scratchEntries(out).isEmpty());

    // "Export Notes…" itself does nothing; a cancelled panel says nothing.
    panel().exportNotes->setCurrentIndex(0);
    v().exportNotes();
    EXPECT_EQ(h->asked().savePanels.size(), 2);
    h->answerSave(std::nullopt);
    panel().setStatus("unchanged");
    panel().exportNotes->setCurrentIndex(2);
    v().exportNotes();
    EXPECT_EQ(status(), "unchanged");
}

TEST_F(Workflow, KdenliveExportAsksTheRateFirst)
{
    openPaused();
    showNotes({{idA, 10000, "x/y"}});
    const QString out = temp.path() + "/markers.json";
    h->answerSave(out);

    h->answerAlert({1, 0}); // Cancel
    panel().exportNotes->setCurrentIndex(1);
    v().exportNotes();
    ASSERT_EQ(h->asked().alerts.size(), 1);
    const AlertRequest &alert = h->asked().alerts[0];
    EXPECT_EQ(alert.message, "Match the Kdenlive frame rate");
    EXPECT_EQ(alert.informative, "Choose the frame rate used by the destination project.");
    EXPECT_EQ(alert.buttons, (QStringList{"Continue", "Cancel"}));
    // The video's own 25 fps first and chosen.
    EXPECT_EQ(alert.choices, (QStringList{"25 (this file)", "23.976", "24", "25", "29.97", "30", "50", "59.94", "60"}));
    EXPECT_EQ(alert.selectedChoice, 0);
    EXPECT_TRUE(h->asked().savePanels.isEmpty());

    h->answerAlert({0, 1}); // Continue at 23.976
    panel().exportNotes->setCurrentIndex(1);
    v().exportNotes();
    ASSERT_EQ(h->asked().savePanels.size(), 1);
    EXPECT_EQ(h->asked().savePanels[0].proposedName, "interview.final-markers.json");
    EXPECT_EQ(status(), kdenliveExportedMessage);
    EXPECT_EQ(testsupport::readAll(out), QByteArray("[\n  {\n    \"comment\" : \"x/y\",\n    \"duration\" : 0,\n"
                                                    "    \"pos\" : 240,\n    \"type\" : 0\n  }\n]"));

    // Out of range: the message, and no save panel.
    showNotes({{idA, 40000000000, "far"}}); // only an in-memory list can hold it
    h->answerAlert({0, 8}); // 60
    panel().exportNotes->setCurrentIndex(1);
    v().exportNotes();
    EXPECT_EQ(status(), "A note is outside the editor’s supported frame range.");
    EXPECT_EQ(h->asked().savePanels.size(), 1);
}

// Another window (here another store writing the same file) adds and deletes notes: this one shows them at the
// next tick with its draft kept, and editing or deleting the note gone elsewhere says so without bringing it
// back; the edited text stays as a new note to add.
TEST_F(Workflow, AnotherWindowsChangesAreShownAndNeverUndone)
{
    openPaused();
    const ReviewStore otherWindow{probe(v()).notes.store.root};
    storeNotes({{idA, 1000, "mine"}});
    v().markTime();
    panel().note->setText("half-written");
    otherWindow.update(media, [](ReviewNotes n) { return withNoteAdded(std::move(n), {idB, 2000, "theirs"}); });
    ASSERT_TRUE(ViewerHarness::waitFor([&] { return panel().notes().size() == 2; }));
    EXPECT_EQ(panel().note->text(), "half-written");
    ASSERT_TRUE(probe(v()).notes.draft());
    v().saveNote();
    EXPECT_EQ(stored().size(), 3);

    selectRow(int(std::find_if(panel().notes().cbegin(), panel().notes().cend(), [](const ReviewNote &n) { return n.id == idA; })
                  - panel().notes().cbegin()));
    v().editNote();
    ASSERT_EQ(probe(v()).notes.draft()->id, idA);
    panel().note->setText("mine, edited");
    otherWindow.update(media, [](ReviewNotes n) { return withoutNote(std::move(n), idA); });
    v().saveNote();
    EXPECT_EQ(status(), noteDeletedElsewhereMessage);
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(panel().notes(), stored());
    EXPECT_EQ(panel().note->text(), "mine, edited");
    EXPECT_EQ(panel().save->text(), "Add");
    v().saveNote(); // the reviewer keeps the text as a new note
    EXPECT_EQ(status(), noteSavedMessage);
    EXPECT_EQ(stored().size(), 3);

    showNotes(panel().notes() + ReviewNotes{{QUuid::createUuid(), 5000, "already gone"}});
    selectRow(int(panel().notes().size()) - 1);
    h->answerAlert({0, -1});
    v().deleteNote();
    EXPECT_EQ(status(), noteDeletedElsewhereMessage);
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(panel().notes(), stored());
}

// Notes from an older release gain a fingerprint when their file is opened; the file renamed opens with a copy
// of them and says where they came from, and a note added there stays with the new name.
TEST_F(Workflow, RenamedFileOpensWithItsNotes)
{
    ReviewStore &store = probe(v()).notes.store;
    store.save({}, media); // makes the directory
    const QByteArray bytes = encodeNotes({{idA, 1000, "kept"}});
    ASSERT_TRUE(testsupport::writeAll(store.noteFile(media), bytes));
    QFile::remove(store.fingerprintFile(media));
    openPaused();
    EXPECT_TRUE(QFile::exists(store.fingerprintFile(media)));

    const QString earlier = media;
    media = temp.filePath("interview.v2.mov");
    ASSERT_TRUE(QFile::rename(earlier, media));
    openPaused();
    EXPECT_EQ(status(), "Notes found for this file under its earlier name “" + QFileInfo(earlier).absoluteFilePath() + "”.");
    EXPECT_EQ(panel().notes(), decodeNotes(bytes));
    v().markTime();
    panel().note->setText("after the rename");
    v().saveNote();
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(testsupport::readAll(store.noteFile(earlier)), bytes);
}

// A pasted note beyond the field's old 32,767-character cut is saved whole; past the stated limit the reviewer
// is told and nothing is written.
TEST_F(Workflow, LongNotesAreSavedWholeOrRefusedBeforeSaving)
{
    openPaused();
    const struct {
        qsizetype length;
        bool saved;
    } cases[] = {{40000, true}, {maxNoteLength + 1, false}};
    for (const auto &c : cases) {
        v().markTime();
        panel().note->setText(QString(int(c.length), QLatin1Char('x')));
        const ReviewNotes before = probe(v()).notes.store.load(media);
        v().saveNote();
        if (c.saved) {
            EXPECT_EQ(status(), noteSavedMessage);
            ASSERT_EQ(stored().size(), before.size() + 1);
            EXPECT_EQ(stored().last().text.size(), c.length);
        } else {
            EXPECT_EQ(status(), noteTooLongMessage);
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(panel().note->text().size(), c.length) << "the draft keeps the text";
        }
    }
}

TEST_F(Workflow, RangesTicksAndAuthorsFromMarkToFile)
{
    openPaused();
    const auto showFrameAt = [&](qint64 ms) {
        v().seekToTime(ms);
        ASSERT_TRUE(ViewerHarness::waitFor([&] { return probe(v()).transport.heldTime() == probe(v()).transport.frameTarget(ms); }));
    };
    const qint64 in = probe(v()).transport.frameTarget(1000);
    const qint64 out = probe(v()).transport.frameTarget(2000);
    // Each row: where the playhead goes, the command, then the draft's in and out and the status line.
    const struct {
        qint64 at;
        CommandId command;
        std::optional<qint64> draftIn, draftOut;
        QString status;
    } steps[] = {
        {2000, CommandId::MarkOut, std::nullopt, std::nullopt, noInPointMessage},
        {1000, CommandId::MarkIn, in, std::nullopt, QString()},
        {500, CommandId::MarkOut, in, std::nullopt, outBeforeInMessage},
        {2000, CommandId::MarkOut, in, out, QString()},
        {2500, CommandId::MarkIn, in, out, outBeforeInMessage},
    };
    for (const auto &step : steps) {
        v().setStatus({});
        ASSERT_NO_FATAL_FAILURE(showFrameAt(step.at));
        v().runCommand(step.command);
        const auto &draft = probe(v()).notes.draft();
        EXPECT_EQ(draft ? std::optional(draft->time) : std::nullopt, step.draftIn) << step.at;
        EXPECT_EQ(draft ? draft->end : std::nullopt, step.draftOut) << step.at;
        EXPECT_EQ(status(), step.status) << step.at;
    }
    EXPECT_TRUE(panel().draft->text().contains(" – ")) << panel().draft->text().toStdString();

    // Saved: the range, the reviewer's name, the table and a bar on the slider.
    panel().note->setText("Whole shot is soft");
    v().saveNote();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0].end, out);
    EXPECT_EQ(stored()[0].author, "Test Reviewer");
    EXPECT_EQ(panel().notesTable->model()->index(0, 0).data().toString(), noteSpanText(in, out));
    ViewerHarness::runTicks(2);
    const auto &marks = static_cast<NoteSlider *>(probe(v()).seek)->marks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_TRUE(marks[0].endFraction.has_value());

    // Ticked off in another window while this one edits the text: both changes stay.
    const QUuid id = stored()[0].id;
    v().editNote();
    probe(v()).notes.store.update(media, [&](ReviewNotes notes) { return withNoteDone(std::move(notes), id, true); });
    panel().note->setText("Whole shot is soft, all of it");
    v().saveNote();
    EXPECT_TRUE(stored()[0].done);
    EXPECT_EQ(stored()[0].text, "Whole shot is soft, all of it");
    EXPECT_EQ(panel().openCount->text(), "0 open of 1");
    panel().showDone->setChecked(false);
    EXPECT_EQ(panel().notesTable->model()->rowCount(), 0) << "done notes hidden";
    panel().showDone->setChecked(true);
    panel().notesTable->selectRow(0);
    v().runCommand(CommandId::ToggleDone);
    EXPECT_FALSE(stored()[0].done);

    // The name is asked once, with the first note saved without one.
    forgetReviewerName();
    h->answerText(QStringLiteral("  Ana  Q "));
    v().markTime();
    panel().note->setText("Second");
    v().saveNote();
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(h->asked().textPrompts.last().title, "Reviewer Name");
    const ReviewNotes two = stored();
    EXPECT_TRUE(std::any_of(two.begin(), two.end(), [](const ReviewNote &n) { return n.author == "Ana Q"; }));
    const auto asked = h->asked().textPrompts.size();
    v().markTime();
    panel().note->setText("Third");
    v().saveNote();
    EXPECT_EQ(h->asked().textPrompts.size(), asked);
}

// Undo takes this window's changes back newest first, each on the file as it is then, and Redo makes them
// again; a change another window made meanwhile stays.
TEST_F(Workflow, UndoAndRedoWalkBackThroughTheChangesOnTheFileAsItIs)
{
    openPaused();
    storeNotes({{idA, 1000, "first"}, {idB, 2000, "second"}});
    const auto edit = [&](const QUuid &id, const QString &text) {
        panel().selectNote(id);
        v().editNote();
        panel().note->setText(text);
        v().saveNote();
    };
    std::vector<ReviewNotes> states{stored()};
    int round = 0;
    const std::function<void()> changes[] = {
        [&] { edit(idA, QString("first, take %1").arg(round)); },
        [&] { panel().selectNote(idA); v().runCommand(CommandId::ToggleDone); },
        [&] { panel().selectNote(idB); v().runCommand(CommandId::ToggleDone); },
        [&] { v().markTime(); panel().note->setText("third"); v().saveNote(); },
        [&] { h->answerAlert({0, -1}); 
            const ReviewNotes &n = panel().notes();
            panel().selectNote(std::find_if(n.begin(), n.end(), [](const ReviewNote &x) { return x.text == "third"; })->id);
            v().deleteNote();
        },
    };
    for (; round < 3; ++round) // fifteen changes, all kept
        for (const auto &change : changes) {
            change();
            ASSERT_NE(stored(), states.back()) << "round " << round;
            states.push_back(stored());
        }
    for (auto i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(v().controlInputs().noteUndoable) << i;
        v().runCommand(CommandId::UndoNoteChange);
        ASSERT_EQ(stored(), states[i - 1]) << i;
        EXPECT_EQ(panel().notes(), stored());
    }
    EXPECT_FALSE(v().controlInputs().noteUndoable);
    for (std::size_t i = 1; i < states.size(); ++i) {
        v().runCommand(CommandId::RedoNoteChange);
        ASSERT_EQ(stored(), states[i]) << i;
    }

    // Another window opens again the note this one edited: undoing the edit takes back the text only.
    const ReviewStore otherWindow{probe(v()).notes.store.root};
    ASSERT_TRUE(probe(v()).notes.find(idA)->done);
    edit(idA, "mine");
    otherWindow.update(media, [](ReviewNotes n) { return withNoteDone(std::move(n), idA, false); });
    v().runCommand(CommandId::UndoNoteChange);
    EXPECT_EQ(probe(v()).notes.find(idA)->text, "first, take 2");
    EXPECT_FALSE(probe(v()).notes.find(idA)->done);
    EXPECT_EQ(status(), noteUndonePrefix + noteEditChange + ".");

    // A change whose note is gone elsewhere cannot be undone; it says so and leaves the file as it is.
    edit(idA, "mine again");
    otherWindow.update(media, [](ReviewNotes n) { return withoutNote(std::move(n), idA); });
    const ReviewNotes gone = stored();
    v().runCommand(CommandId::UndoNoteChange);
    EXPECT_EQ(status(), noteDeletedElsewhereMessage);
    EXPECT_EQ(stored(), gone);
    EXPECT_EQ(panel().notes(), gone);

    // Another file's changes are not these.
    v().openMedia(media);
    EXPECT_FALSE(v().controlInputs().noteUndoable);
}
