/*
 * Tests for ReviewPanel, built through a small Panel fixture that owns a NotesModel and a
 * SpeechModel and constructs the panel over them, so rows reach the tables only by feeding those
 * models. The tests check the starting layout and visibility, control texts and accessible names,
 * tab switching, cell formatting and tooltips, the selection callback, the status footer, and how
 * a multi-line note's tooltip wraps. Tests that ask isVisible or geometry call show() first,
 * because a widget is never visible before its window is shown and its layout has not run until
 * then.
 */
#include "inspector/BusySpinner.h"
#include "inspector/NoteField.h"
#include "inspector/ReviewPanel.h"
#include "inspector/ReviewTableModels.h"
#include "notes/NoteMessages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Reads the item texts in index order so a whole list of choices can be compared in one
// expectation.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Asks the view's model, not the painted widget, so the result is the model's full text for the
// role (display by default, tooltip on request) before the view elides it.
QString cell(QTableView *table, int row, int column, int role = Qt::DisplayRole)
{
    return table->model()->data(table->model()->index(row, column), role).toString();
}

// A panel over models of its own, as the window builds it.
struct Panel {
    NotesModel notes;
    SpeechModel speech;
    // Declared after the two models so they are already constructed when the panel's initializer
    // takes them.
    ReviewPanel panel{notes, speech};
    void setNotes(ReviewNotes list) { notes.setNotes(std::move(list)); }
    // The clips go in as the second member of a SpeechResult whose first member is left empty.
    void setClips(QList<SpeechClip> clips) { speech.setResult(SpeechResult{{}, std::move(clips)}); }
};

} // namespace

TEST(ReviewPanel, StartsOnTheNotesSectionWithEmptyTables)
{
    Panel models;
    ReviewPanel &panel = models.panel;
    // The width and height give the sections a real geometry once shown, so the visibility checks
    // below refer to a laid-out window.
    panel.resize(356, 600);
    panel.show();
    EXPECT_EQ(panel.tabs->count(), 3);
    EXPECT_EQ(panel.tabs->tabText(0), QString("Notes"));
    EXPECT_EQ(panel.tabs->tabText(1), QString("Effects"));
    EXPECT_EQ(panel.tabs->tabText(2), QString("Speech"));
    EXPECT_EQ(panel.tabs->currentIndex(), 0);
    ASSERT_EQ(panel.sections.size(), 3);
    EXPECT_TRUE(panel.sections[0]->isVisible());
    EXPECT_FALSE(panel.sections[1]->isVisible());
    EXPECT_FALSE(panel.sections[2]->isVisible());
    // Before any file is opened, the draft line holds this prompt in place of a note.
    EXPECT_EQ(panel.draft->text(), QString("Open a file to start reviewing."));
    EXPECT_EQ(panel.notesTable->model()->rowCount(), 0);
    EXPECT_EQ(panel.clipsTable->model()->rowCount(), 0);
    EXPECT_TRUE(panel.original->isHidden());
    EXPECT_TRUE(panel.cancel->isHidden());
    EXPECT_TRUE(panel.spinner->isHidden());
    // The spinner keeps a fixed 16 by 16 size even while it is hidden, so showing it later does
    // not shift the footer.
    EXPECT_EQ(panel.spinner->size(), QSize(16, 16));
    EXPECT_TRUE(panel.status->text().isEmpty());
}

TEST(ReviewPanel, ControlsCarryTheirTextsInOrder)
{
    Panel models;
    ReviewPanel &panel = models.panel;
    EXPECT_EQ(panel.mark->text(), QString("Mark Time"));
    EXPECT_EQ(panel.save->text(), QString("Add"));
    EXPECT_EQ(panel.jump->text(), QString("Jump"));
    EXPECT_EQ(panel.edit->text(), QString("Edit"));
    EXPECT_EQ(panel.remove->text(), QString("Delete"));
    EXPECT_EQ(panel.previewEffect->text(), QString("Preview 8s"));
    EXPECT_EQ(panel.exportEffect->text(), QString("Export Effect…"));
    EXPECT_EQ(panel.original->text(), QString("Original"));
    EXPECT_EQ(panel.transcribe->text(), QString("Analyze Speech"));
    EXPECT_EQ(panel.saveSRT->text(), QString("Export SRT…"));
    EXPECT_EQ(panel.previewClip->text(), QString("Preview Clip"));
    EXPECT_EQ(panel.exportClip->text(), QString("Export Clip…"));
    EXPECT_EQ(panel.cancel->text(), QString("Cancel Job"));
    EXPECT_EQ(panel.note->placeholderText(), QString("Add a note at the marked time"));
    EXPECT_EQ(panel.effectDetails->text(), QString("Black and white with a small lift in contrast."));
    EXPECT_EQ(items(panel.exportNotes),
              QStringList({"Export Notes…", "Kdenlive Markers (.json)", "Audacity Labels (.txt)", "CSV (.csv)",
                           "DaVinci Resolve Markers (.edl)", "Final Cut Pro Markers (.fcpxml)",
                           "Note Captions (.srt)", "Note Captions (.vtt)", "Review Report (.html)",
                           "Review Report (.pdf)"}));
    EXPECT_EQ(items(panel.effect), QStringList({"Monochrome", "Warm Shadows", "Sharpen Detail", "Level Dialogue",
                                                "Clean Background Noise"}));
    EXPECT_EQ(items(panel.language), QStringList({"Auto-detect", "English", "Hindi"}));

    // The panel itself carries an accessible name, and so do the controls that have no visible
    // text of their own.
    EXPECT_EQ(panel.accessibleName(), QString("Ostrivan review inspector"));
    EXPECT_EQ(panel.note->accessibleName(), QString("Review note text"));
    EXPECT_EQ(panel.effect->accessibleName(), QString("Local effect"));
    EXPECT_EQ(panel.language->accessibleName(), QString("Speech language"));
    EXPECT_EQ(panel.notesTable->accessibleName(), QString("Saved review notes"));
    EXPECT_EQ(panel.clipsTable->accessibleName(), QString("Suggested speech clips"));

    // Every control can be named by assistive technology (tables' own corner buttons aside).
    for (QWidget *w : panel.findChildren<QWidget *>()) {
        // Widgets parented directly to a table view, such as its corner button, are left out of
        // the check.
        if (qobject_cast<QTableView *>(w->parentWidget()))
            continue;
        // Only controls a user can act on are checked: buttons, pop-ups, line edits, tables and
        // the tab bar.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QTableView *>(w) || qobject_cast<QTabBar *>(w)) {
            const auto *button = qobject_cast<QAbstractButton *>(w);
            // A button passes with either an accessible name or visible text; any other checked
            // widget must have an accessible name.
            EXPECT_FALSE(w->accessibleName().isEmpty() && (!button || button->text().isEmpty()))
                << w->metaObject()->className();
        }
    }
}

TEST(ReviewPanel, TabsSwitchSectionsInPlace)
{
    Panel models;
    ReviewPanel &panel = models.panel;
    panel.resize(356, 600);
    panel.show();
    // Recorded before switching so the check below can show that the speech section takes exactly
    // the space the notes section had.
    const QRect notesPlace = panel.sections[0]->geometry();
    panel.tabs->setCurrentIndex(2);
    EXPECT_FALSE(panel.sections[0]->isVisible());
    EXPECT_FALSE(panel.sections[1]->isVisible());
    EXPECT_TRUE(panel.sections[2]->isVisible());
    EXPECT_EQ(panel.sections[2]->geometry(), notesPlace);
    EXPECT_TRUE(panel.status->isVisible()) << "the footer stays";
    // Selecting a tab programmatically and calling changeTab, as other actions do.
    panel.tabs->blockSignals(true);
    // With signals blocked, the index changes without reaching the panel's own tab handler, so the
    // section swap checked below can only come from the explicit changeTab call.
    panel.tabs->setCurrentIndex(1);
    panel.tabs->blockSignals(false);
    panel.changeTab();
    EXPECT_TRUE(panel.sections[1]->isVisible());
    EXPECT_FALSE(panel.sections[2]->isVisible());
}

TEST(ReviewPanel, TablesShowTimesTextsAndTooltips)
{
    Panel models;
    ReviewPanel &panel = models.panel;
    const QString longText = QString("A long remark about the colour grade ").repeated(8);
    // 3,723,004 ms is 62 min 3 s 4 ms and shows as 62:03.004, with minutes not folded into hours;
    // the note at -1 ms shows as 0:00.000.
    models.setNotes({ReviewNote{QUuid::createUuid(), 3'723'004, longText}, ReviewNote{QUuid::createUuid(), -1, "neg"}});
    ASSERT_EQ(panel.notesTable->model()->rowCount(), 2);
    EXPECT_EQ(cell(panel.notesTable, 0, 0), QString("62:03.004"));
    EXPECT_EQ(cell(panel.notesTable, 0, 1), longText);
    EXPECT_EQ(cell(panel.notesTable, 0, 1, Qt::ToolTipRole), longText);
    EXPECT_EQ(cell(panel.notesTable, 1, 0), QString("0:00.000"));
    // The model gives the full text while the view cuts it off at the right edge; the tooltip role
    // carries the whole note.
    EXPECT_EQ(panel.notesTable->textElideMode(), Qt::ElideRight);
    EXPECT_EQ(panel.notesTable->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Time"));
    EXPECT_EQ(panel.notesTable->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Note"));

    models.setClips({SpeechClip{61'005, 65'000, "hello there"}});
    EXPECT_EQ(cell(panel.clipsTable, 0, 0), QString("1:01.005"));
    EXPECT_EQ(cell(panel.clipsTable, 0, 1), QString("hello there"));
    EXPECT_EQ(panel.clipsTable->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Starts"));
    EXPECT_EQ(panel.clipsTable->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString("Transcript"));

    // The list shrank but the table was not reloaded yet: rows it no longer has give no cell.
    ReviewNotes shrinking = panel.notes();
    // The model is built over the list and the list is shortened afterwards, so row 1 is asked for
    // after it has gone; the model must answer with an invalid value rather than a cell.
    NotesTableModel model(shrinking, nullptr);
    shrinking.removeLast();
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::DisplayRole).isValid());
    // Feeding the shorter list through the notes model reloads the panel's table to one row.
    models.setNotes(shrinking);
    EXPECT_EQ(panel.notesTable->model()->rowCount(), 1);

    // The time column and row height are fixed sizes, set by the panel rather than left to the
    // style.
    EXPECT_EQ(panel.notesTable->horizontalHeader()->sectionSize(0), 77);
    EXPECT_EQ(panel.notesTable->verticalHeader()->defaultSectionSize(), 29);
    EXPECT_TRUE(panel.notesTable->alternatingRowColors());
}

TEST(ReviewPanel, SelectionInEitherTableRunsTheCallback)
{
    Panel models;
    ReviewPanel &panel = models.panel;
    int calls = 0;
    // Counts calls so each selection change below can be seen to run the callback exactly once.
    panel.selectionChanged = [&] { ++calls; };
    models.setNotes({ReviewNote{QUuid::createUuid(), 10, "a"}, ReviewNote{QUuid::createUuid(), 20, "b"}});
    models.setClips({SpeechClip{0, 1000, "x"}});

    panel.notesTable->selectRow(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReviewPanel::selectedRow(panel.notesTable), 1);
    panel.clipsTable->selectRow(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ReviewPanel::selectedRow(panel.clipsTable), 0);
    // Clearing a selection also runs the callback, and selectedRow then reports -1 for no
    // selection.
    panel.clipsTable->clearSelection();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ReviewPanel::selectedRow(panel.clipsTable), -1);
}

TEST(ReviewPanel, StatusSetsTextAndTooltip)
{
    Panel models;
    ReviewPanel &panel = models.panel;
    // The tooltip mirrors the status text so a message cut off in the narrow footer can still be
    // read in full.
    panel.setStatus(noteSavedMessage);
    EXPECT_EQ(panel.status->text(), noteSavedMessage);
    EXPECT_EQ(panel.status->toolTip(), noteSavedMessage);
    // What a screen reader is given: the message itself, and the pop-ups by their labels.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel.status)->text(QAccessible::Name), noteSavedMessage);
    // Each pop-up with the accessible name and the value it starts on, which is the first item of
    // its list.
    const struct {
        QComboBox *popUp;
        const char *name;
        const char *value;
    } popUps[] = {{panel.effect, "Local effect", "Monochrome"}, {panel.language, "Speech language", "Auto-detect"}};
    for (const auto &p : popUps) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(p.popUp);
        EXPECT_EQ(a->role(), QAccessible::ComboBox);
        EXPECT_EQ(a->text(QAccessible::Name), QString(p.name));
        EXPECT_EQ(a->text(QAccessible::Value), QString(p.value));
    }
}

TEST(ReviewPanel, MultiLineNoteTakesOneRowAndItsTooltipWraps)
{
    Panel models;
    ReviewPanel &panel = models.panel;
    panel.resize(356, 600);
    panel.show();
    // Waiting for the window to be exposed gives visualRect and mapToGlobal real positions,
    // without which the tooltip would not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // A CRLF break after the first line and a tail long enough to need wrapping.
    const QString text = "First line of a pasted remark\r\nsecond line " + QString("and a long tail ").repeated(20);
    models.setNotes({ReviewNote{QUuid::createUuid(), 1000, text}});
    // The cell shows only the first line followed by an ellipsis, keeping the row one line tall;
    // the tooltip role keeps the full text with its break.
    EXPECT_EQ(cell(panel.notesTable, 0, 1), QString::fromUtf8("First line of a pasted remark …"));
    EXPECT_EQ(cell(panel.notesTable, 0, 1, Qt::ToolTipRole), text);

    const QRect rect = panel.notesTable->visualRect(panel.notesTable->model()->index(0, 1));
    // Sends the same help event the view would receive on hover, at the cell's centre in viewport
    // and global coordinates.
    QHelpEvent help(QEvent::ToolTip, rect.center(), panel.notesTable->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(panel.notesTable->viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("second line")) << QToolTip::text().toStdString();
    const auto tips = QApplication::topLevelWidgets();
    // The tooltip window is found among top-level widgets by its class name, QTipLabel, and must
    // be visible.
    const auto tip = std::find_if(tips.begin(), tips.end(), [](QWidget *w) { return w->inherits("QTipLabel") && w->isVisible(); });
    ASSERT_NE(tip, tips.end());
    EXPECT_LT((*tip)->width(), 700) << "the tooltip wraps rather than running off";
    // More than three line heights shows the long text broke over several lines instead of
    // widening the tip.
    EXPECT_GT((*tip)->height(), 3 * (*tip)->fontMetrics().lineSpacing());
    // Hidden here so the tooltip does not stay up into later tests.
    QToolTip::hideText();
}
