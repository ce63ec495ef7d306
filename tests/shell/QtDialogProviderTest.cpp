// The real dialogs behind the seam: window-modal, answered once, with what the caller asked for.
#include "shell/QtDialogProvider.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Polls the top-level widgets for up to 5 s, since the dialogs are shown without blocking. Returns
// the last visible match, or null when none appeared in time.
template <typename T> T *openDialog()
{
    T *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
                found = d;
        return found != nullptr;
    }, 5000);
    return found;
}

} // namespace

TEST(QtDialogProvider, FrameRateAlertOffersItsChoicesAndReportsTheAnswer)
{
    QWidget window;
    // The parent is shown so a window-modal dialog has a window to attach to.
    window.show();
    QtDialogProvider dialogs;
    AlertRequest request;
    request.message = "Match the Kdenlive frame rate";
    request.informative = "Choose the frame rate used by the destination project.";
    request.buttons = {"Continue", "Cancel"};
    request.choices = {"23.976", "24", "25"};
    // Choice 1 is "24", which must be preselected in the list.
    request.selectedChoice = 1;
    std::vector<AlertAnswer> answers;
    // Answers are collected into a vector, so a second answer would be seen.
    dialogs.showAlert(&window, request, [&](AlertAnswer a) { answers.push_back(a); });

    QMessageBox *box = openDialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), request.message);
    EXPECT_EQ(box->informativeText(), request.informative);
    auto *list = box->findChild<QComboBox *>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), QSize(160, 26));
    EXPECT_EQ(list->currentText(), QString("24"));
    // Picks "25" before confirming, so the answer must report choice 2.
    list->setCurrentIndex(2);
    QPushButton *proceed = nullptr;
    for (QAbstractButton *b : box->buttons())
        if (b->text() == "Continue")
            proceed = qobject_cast<QPushButton *>(b);
    ASSERT_NE(proceed, nullptr);
    // Continue, the first button, is the default.
    EXPECT_EQ(box->defaultButton(), proceed);
    proceed->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 2000));
    ASSERT_EQ(answers.size(), 1u);
    // The button is reported by its position in request.buttons.
    EXPECT_EQ(answers[0].button, 0);
    EXPECT_EQ(answers[0].choice, 2);
}

TEST(QtDialogProvider, AlertFieldIsNamedAndItsTextComesBack)
{
    QWidget window;
    window.show();
    QtDialogProvider dialogs;
    AlertRequest request;
    request.message = "Match the Resolve timeline";
    request.buttons = {"Continue", "Cancel"};
    request.choices = {"24", "25"};
    request.fieldLabel = "Timeline start";
    request.fieldText = "01:00:00:00";
    std::vector<AlertAnswer> answers;
    dialogs.showAlert(&window, request, [&](AlertAnswer a) { answers.push_back(a); });
    QMessageBox *box = openDialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    // A field label makes the box carry a line edit named by it for accessibility.
    auto *field = box->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->accessibleName(), QString("Timeline start"));
    EXPECT_EQ(field->text(), QString("01:00:00:00"));
    field->setText("00:59:58:00");
    for (QAbstractButton *b : box->buttons())
        if (b->text() == "Continue")
            b->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 2000));
    EXPECT_EQ(answers[0].button, 0);
    // The edited text comes back, not the text the field started with.
    EXPECT_EQ(answers[0].fieldText, QString("00:59:58:00"));
}

TEST(QtDialogProvider, AlertClosedWithEscapeIsNotTheFirstButton)
{
    QWidget window;
    window.show();
    QtDialogProvider dialogs;
    AlertRequest request;
    request.message = "Delete this review note?";
    request.informative = "the note";
    request.buttons = {"Delete", "Cancel"};
    std::vector<AlertAnswer> answers;
    dialogs.showAlert(&window, request, [&](AlertAnswer a) { answers.push_back(a); });
    QMessageBox *box = openDialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    // Without choices or a field label, the box has no list and no line edit.
    EXPECT_EQ(box->findChild<QComboBox *>(), nullptr);
    EXPECT_EQ(box->findChild<QLineEdit *>(), nullptr);
    // Escape must not count as the first button, here Delete.
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 2000));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].button, 0);
}

TEST(QtDialogProvider, OpenPanelGivesTheChosenFileOrNothing)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/clip one.mov";
    ASSERT_TRUE(testsupport::writeAll(file, "x"));
    QWidget window;
    window.show();
    QtDialogProvider dialogs;

    std::vector<std::optional<QString>> answers;
    dialogs.chooseOpenFile(&window, [&](std::optional<QString> p) { answers.push_back(p); });
    QFileDialog *panel = openDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    // Two filters: media files first and selected by default, then all files.
    ASSERT_EQ(panel->nameFilters().size(), 2);
    EXPECT_TRUE(panel->nameFilters()[0].contains("*.mov")) << "media files are offered first";
    EXPECT_EQ(panel->selectedNameFilter(), panel->nameFilters()[0]);
    EXPECT_EQ(panel->nameFilters()[1], QString("All files (*)"));
    panel->setDirectory(dir.path());
    panel->selectFile(file);
    static_cast<QDialog *>(panel)->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 2000));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], file);

    // The same provider opens a second panel; rejecting it gives no path.
    dialogs.chooseOpenFile(&window, [&](std::optional<QString> p) { answers.push_back(p); });
    panel = openDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    panel->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 2000));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]);
}

TEST(QtDialogProvider, TextPromptGivesTheTextOrNothing)
{
    QWidget window;
    window.show();
    QtDialogProvider dialogs;
    std::vector<std::optional<QString>> answers;
    // The request carries the title, the label and the starting text.
    dialogs.askText(&window, TextRequest{"Go to Time", "Timecode:", "00:00:01:00"},
                    [&](std::optional<QString> t) { answers.push_back(t); });
    QInputDialog *prompt = openDialog<QInputDialog>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowModality(), Qt::WindowModal);
    EXPECT_EQ(prompt->labelText(), QString("Timecode:"));
    EXPECT_EQ(prompt->textValue(), QString("00:00:01:00"));
    // The text comes back exactly as typed; "#120" is not parsed.
    prompt->setTextValue("#120");
    prompt->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, 2000));
    EXPECT_EQ(answers[0], QString("#120"));
    // Rejecting gives no value, even when the starting text was empty.
    dialogs.askText(&window, TextRequest{"Go to Time", "Timecode:", ""}, [&](std::optional<QString> t) { answers.push_back(t); });
    prompt = openDialog<QInputDialog>();
    ASSERT_NE(prompt, nullptr);
    prompt->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 2000));
    EXPECT_FALSE(answers[1]);
}

TEST(QtDialogProvider, SavePanelProposesTheNameAndType)
{
    QTemporaryDir dir;
    QWidget window;
    window.show();
    QtDialogProvider dialogs;
    std::vector<std::optional<QString>> answers;
    // The request carries the proposed name, the filter, the suffix and the folder to open in.
    dialogs.chooseSaveFile(&window, SaveRequest{"interview.final.srt", "SubRip captions (*.srt)", "srt", dir.path()},
                           [&](std::optional<QString> p) { answers.push_back(p); });
    QFileDialog *panel = openDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    // The panel opens in the requested folder.
    EXPECT_EQ(panel->directory().absolutePath(), dir.path());
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->nameFilters(), QStringList{"SubRip captions (*.srt)"});
    EXPECT_EQ(panel->defaultSuffix(), QString("srt"));
    panel->setDirectory(dir.path());
    // Accepting with the proposed name returns its full path in that folder.
    panel->selectFile(dir.path() + "/interview.final.srt");
    static_cast<QDialog *>(panel)->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 2000));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], dir.path() + "/interview.final.srt");
}
