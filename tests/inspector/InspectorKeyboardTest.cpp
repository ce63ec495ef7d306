// The inspector driven by real key events on the launched window: the Tab walk, the keys of the tables and
// the note field, and the notes filter.
#include "inspector/ControlRules.h"
#include "inspector/ReviewTableModels.h"
#include "playback/VideoSurface.h"
#include "notes/NoteMessages.h"
#include "support/ViewerFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

QUuid id(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

struct Keyboard : OpenVideo {
    void SetUp() override
    {
        OpenVideo::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        probe(v()).window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(probe(v()).window));
    }

    static QWidget *focused() { return QApplication::focusWidget(); }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // The widgets the focus visits from the open button until it comes back, pressing Tab (or Shift+Tab).
    QList<QWidget *> walk(bool forward)
    {
        probe(v()).openButton->setFocus(Qt::TabFocusReason);
        QList<QWidget *> seen{focused()};
        for (int i = 0; i < 60; ++i) {
            press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            if (focused() == seen.first())
                return seen;
            seen << focused();
        }
        ADD_FAILURE() << "the focus never came back to the open button";
        return seen;
    }
    // The ids of the notes the table shows, top to bottom.
    QList<QUuid> shownIds()
    {
        QList<QUuid> ids;
        for (int row = 0; row < panel().notesTable->model()->rowCount(); ++row) {
            panel().notesTable->selectRow(row);
            ids << v().selectedNote()->id;
        }
        panel().notesTable->clearSelection();
        return ids;
    }
};

bool inOrder(const QList<QWidget *> &walked, const QList<QWidget *> &expected)
{
    qsizetype at = 0;
    for (QWidget *w : walked)
        if (at < expected.size() && w == expected[at])
            ++at;
    return at == expected.size();
}

} // namespace

TEST_F(Keyboard, TabReachesEveryControlInReadingOrderAndLeavesTheTables)
{
    storeNotes({{id(1), 1000, "one"}, {id(2), 2000, "two"}});
    // "Export SRT…" takes part once there are captions
    probe(v()).speech.setResult(SpeechResult{{}, {SpeechClip{500, 1500, "hello"}}});
    v().markTime(); // the note field and Add take part only while a draft is open
    panel().notesTable->selectRow(0);
    panel().clipsTable->selectRow(0);
    v().refreshControls();
    const ViewerProbe p = probe(v());
    ReviewPanel &r = panel();
    const QList<QWidget *> window{p.openButton, p.toggle, p.seek, r.tabs};
    const struct {
        int tab;
        QList<QWidget *> controls;
    } sections[] = {
        {0, {r.mark, r.note, r.save, r.noteFilter, r.notesTable, r.jump, r.edit, r.remove, r.exportNotes}},
        {1, {r.effect, r.previewEffect, r.exportEffect}},
        {2, {r.language, r.transcribe, r.saveSRT, r.clipsTable, r.previewClip, r.exportClip}},
    };
    for (const auto &section : sections) {
        r.tabs->setCurrentIndex(section.tab);
        const QList<QWidget *> expected = window + section.controls;
        QList<QWidget *> backwards = expected;
        std::reverse(backwards.begin() + 1, backwards.end());
        const QList<QWidget *> forward = walk(true);
        EXPECT_TRUE(inOrder(forward, expected)) << "tab " << section.tab;
        EXPECT_TRUE(inOrder(walk(false), backwards)) << "tab " << section.tab;
        // Every widget the walk reaches can be named by a screen reader.
        for (QWidget *w : forward)
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    }

    // One Tab leaves a table for the control after it, Shift+Tab comes back and goes on before it.
    const struct {
        int tab;
        QTableView *table;
        QWidget *before;
        QWidget *after;
    } tables[] = {{0, r.notesTable, r.showDone, r.jump}, {2, r.clipsTable, r.saveSRT, r.previewClip}};
    for (const auto &t : tables) {
        r.tabs->setCurrentIndex(t.tab);
        t.table->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), t.after) << t.table->accessibleName().toStdString();
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), t.table);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), t.before);
    }
}

TEST_F(Keyboard, ReturnDeleteF2AndEscapeActWhereTheFocusIs)
{
    const ReviewNotes notes{{id(1), 1000, "alpha"}, {id(2), 2500, "beta"}, {id(3), 3000, "gamma"}};
    storeNotes(notes);
    panel().notesTable->setFocus();
    panel().notesTable->selectRow(1);

    press(Qt::Key_Return);
    EXPECT_TRUE(ViewerHarness::waitFor(
        [&] { return h->playerState() == PlayerState::Paused && std::abs(h->playerTime() - 2500) < 300; }))
        << "Return jumps to the selected note";

    press(Qt::Key_F2);
    ASSERT_TRUE(probe(v()).notes.draft());
    EXPECT_EQ(probe(v()).notes.draft()->id, id(2));
    EXPECT_EQ(panel().note->text(), "beta");
    EXPECT_EQ(focused(), panel().note);
    QTest::keyClicks(panel().note, " changed");
    press(Qt::Key_Escape);
    EXPECT_FALSE(probe(v()).notes.draft()) << "Escape closes the edit";
    EXPECT_TRUE(panel().note->text().isEmpty());
    EXPECT_EQ(panel().save->text(), "Add");
    EXPECT_EQ(stored(), notes) << "and keeps the saved notes";
    EXPECT_EQ(panel().notes(), notes);
    EXPECT_EQ(focused(), panel().notesTable);

    // Delete and Backspace both ask first; only "Delete" in the alert deletes.
    h->answerAlert({1, -1});
    press(Qt::Key_Delete);
    ASSERT_EQ(h->asked().alerts.size(), 1);
    EXPECT_EQ(h->asked().alerts.last().informative, "beta");
    EXPECT_EQ(stored(), notes);
    h->answerAlert({0, -1});
    press(Qt::Key_Backspace);
    ASSERT_EQ(h->asked().alerts.size(), 2);
    EXPECT_EQ(stored(), (ReviewNotes{notes[0], notes[2]}));
    EXPECT_EQ(status(), noteDeletedMessage);

    // Return in the clips table previews the selected clip (or says why it cannot).
    probe(v()).speech.setResult(SpeechResult{{}, {SpeechClip{500, 1500, "hello"}}});
    panel().tabs->setCurrentIndex(2);
    panel().clipsTable->setFocus();
    panel().clipsTable->selectRow(0);
    panel().setStatus(QString());
    press(Qt::Key_Return);
    EXPECT_TRUE(probe(v()).jobs.current() || !status().isEmpty()) << "Return did not reach previewClip";
    v().cancelJob();
    EXPECT_TRUE(h->waitForIdle(10000));
}

TEST_F(Keyboard, FilterNarrowsTheTableWhileActionsAndTheStoreSeeEveryNote)
{
    const ReviewNotes notes{{id(1), 1000, "Café au lait"},
                            {id(2), 2000, "Second take\nlooks ÉCOLE"},
                            {id(3), 3000, "cafe noir"},
                            {id(4), 4000, "nothing here"}};
    storeNotes(notes);
    const struct {
        const char *typed;
        QList<QUuid> shown;
    } filters[] = {
        {"CAFE", {id(1), id(3)}},
        {"ecole second", {id(2)}},
        {"  noir   CAFÉ ", {id(3)}},
        {"tea", {}},
        {"", {id(1), id(2), id(3), id(4)}},
    };
    for (const auto &f : filters) {
        panel().noteFilter->clear();
        QTest::keyClicks(panel().noteFilter, QString::fromUtf8(f.typed));
        EXPECT_EQ(shownIds(), f.shown) << f.typed;
    }
    // The multi-line note's row shows its first line; edited and saved as it is, it keeps its line break exactly.
    EXPECT_EQ(panel().notesTable->model()->index(1, 1).data().toString(), QString::fromUtf8("Second take …"));
    panel().notesTable->setFocus();
    panel().notesTable->selectRow(1);
    press(Qt::Key_F2);
    press(Qt::Key_Return);
    EXPECT_EQ(status(), noteSavedMessage);
    EXPECT_EQ(stored(), notes);

    // Edit the second row of the filtered view: it is "cafe noir", not the list's second note.
    QTest::keyClicks(panel().noteFilter, "cafe");
    panel().notesTable->setFocus();
    panel().notesTable->selectRow(1);
    EXPECT_EQ(v().controlInputs().noteCount, 4) << "the rules count every note";
    press(Qt::Key_F2);
    EXPECT_EQ(panel().note->text(), "cafe noir");
    panel().note->setText("cafe crème");
    press(Qt::Key_Return);
    EXPECT_EQ(status(), noteSavedMessage);
    ASSERT_EQ(stored().size(), 4);
    EXPECT_EQ(stored()[2].text, QString::fromUtf8("cafe crème"));
    EXPECT_EQ(stored()[1].text, "Second take\nlooks ÉCOLE") << "other notes, line breaks and all, stay";
    EXPECT_EQ(v().selectedNote()->id, id(3)) << "the saved note stays selected in the filtered view";

    // Delete the first row of the filtered view.
    panel().notesTable->setFocus();
    panel().notesTable->selectRow(0);
    h->answerAlert({0, -1});
    press(Qt::Key_Delete);
    EXPECT_EQ(h->asked().alerts.last().informative, QString::fromUtf8("Café au lait"));
    ASSERT_EQ(stored().size(), 3);
    EXPECT_EQ(stored()[0].id, id(2));
    EXPECT_EQ(shownIds(), QList<QUuid>{id(3)});

    // A new note the filter would hide clears the filter, so the saved note shows selected.
    v().markTime();
    QTest::keyClicks(panel().note, "zebra crossing");
    press(Qt::Key_Return);
    EXPECT_TRUE(panel().noteFilter->text().isEmpty());
    EXPECT_EQ(panel().notesTable->model()->rowCount(), 4);
    ASSERT_TRUE(v().selectedNote());
    EXPECT_EQ(v().selectedNote()->text, "zebra crossing");
}

// After a note is saved or closed the keys go back where the reviewer was, never on to the filter; the filter
// gives up the keys it has no use for, keeps its own Ctrl+Z, and Escape empties it.
TEST_F(Keyboard, ANoteGivesTheKeysBackAndTheFilterKeepsOnlyWhatItNeeds)
{
    storeNotes({{id(1), 1000, "one"}});
    ReviewPanel &r = panel();
    QWidget *video = probe(v()).surface;
    enum Finish { ReturnKey, ClickAdd, EscapeKey };
    const struct {
        bool fromTable;
        Finish finish;
        QWidget *back;
    } cases[] = {{false, ReturnKey, video}, {false, ClickAdd, video}, {false, EscapeKey, video},
                 {true, ReturnKey, r.notesTable}, {true, ClickAdd, r.notesTable}, {true, EscapeKey, r.notesTable}};
    for (const auto &c : cases) {
        if (c.fromTable) {
            r.notesTable->setFocus();
            r.selectNote(id(1));
            press(Qt::Key_F2);
        } else {
            video->setFocus();
            press(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        }
        ASSERT_EQ(focused(), r.note) << c.fromTable << c.finish;
        QTest::keyClicks(r.note, "x");
        if (c.finish == ClickAdd)
            QTest::mouseClick(r.save, Qt::LeftButton);
        else
            press(c.finish == ReturnKey ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(probe(v()).notes.draft());
        EXPECT_EQ(focused(), c.back) << c.fromTable << c.finish;
    }
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(probe(v()).notes.find(id(1))->text, "onexx");

    // Shift+Return starts a line the reviewer sees; the table shows the first.
    video->setFocus();
    v().markTime();
    const int oneLine = r.note->height();
    QTest::keyClicks(r.note, "Flicker");
    press(Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(r.note, "top left");
    EXPECT_GT(r.note->height(), oneLine);
    press(Qt::Key_Return);
    const ReviewNotes notes = stored();
    const auto saved = std::find_if(notes.begin(), notes.end(), [](const ReviewNote &n) { return n.text == "Flicker\ntop left"; });
    ASSERT_NE(saved, notes.end());
    ASSERT_TRUE(v().selectedNote());
    EXPECT_EQ(v().selectedNote()->id, saved->id);
    const QModelIndex row = r.notesTable->selectionModel()->selectedRows(TimedRowsModel::TextColumn).first();
    EXPECT_EQ(row.data().toString(), QString::fromUtf8("Flicker …"));

    // The empty filter passes the cursor keys on; letters it types, I and O included.
    r.noteFilter->setFocus();
    const auto held = probe(v()).transport.heldTime();
    press(Qt::Key_Right);
    EXPECT_TRUE(ViewerHarness::waitFor([&] { return probe(v()).transport.heldTime() != held; })) << "Right steps a frame";
    QTest::keyClicks(r.noteFilter, "io");
    EXPECT_EQ(r.noteFilter->text(), "io");
    EXPECT_FALSE(probe(v()).notes.draft());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(r.noteFilter->text(), "io") << "Ctrl+Z undoes the typing";
    EXPECT_EQ(stored(), notes) << "and no note change";
    QTest::keyClicks(r.noteFilter, "zz");
    press(Qt::Key_Escape);
    EXPECT_TRUE(r.noteFilter->text().isEmpty());
    EXPECT_EQ(r.notesTable->model()->rowCount(), 4);

    // In the table Ctrl+Z takes the last note change back.
    r.notesTable->setFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(status(), noteUndonePrefix + noteAddChange + ".");
}
