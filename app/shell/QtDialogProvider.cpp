/*
 * Qt implementations of the dialog requests. Each builds a dialog that deletes itself on close and
 * opens it window-modal with open(), so the caller continues at once. The result comes later
 * through the done callback when the finished signal fires. Each callback is connected with the
 * dialog as its context, so it runs while the dialog still exists and reads its state then. An
 * empty done function is tolerated, and the dialog still closes.
 */
#include "shell/QtDialogProvider.h"
#include "shell/MediaFilter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Opens the panel window-modally; `done` gets the one chosen file, or nothing on any other ending.
void openForOneFile(QFileDialog *panel, std::function<void(std::optional<QString>)> done)
{
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, done = std::move(done)](int result) {
        const QStringList chosen = panel->selectedFiles();
        if (!done)
            return;
        // A cancelled panel, or any selection other than exactly one file, gives nothing.
        if (result == QDialog::Accepted && chosen.size() == 1)
            done(chosen.first());
        else
            done(std::nullopt);
    });
    panel->open();
}
} // namespace

void QtDialogProvider::chooseOpenFile(QWidget *window, std::function<void(std::optional<QString>)> done)
{
    auto *panel = new QFileDialog(window); // deletes itself when closed
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setNameFilters(mediaNameFilters());
    openForOneFile(panel, std::move(done));
}

void QtDialogProvider::chooseSaveFile(QWidget *window, const SaveRequest &request,
                                      std::function<void(std::optional<QString>)> done)
{
    auto *panel = new QFileDialog(window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    // Each optional setting is applied only when given; otherwise Qt's defaults stay.
    if (!request.nameFilter.isEmpty())
        panel->setNameFilter(request.nameFilter);
    if (!request.defaultSuffix.isEmpty())
        panel->setDefaultSuffix(request.defaultSuffix);
    if (!request.directory.isEmpty())
        panel->setDirectory(request.directory);
    panel->selectFile(request.proposedName);
    openForOneFile(panel, std::move(done));
}

void QtDialogProvider::showAlert(QWidget *window, const AlertRequest &request, std::function<void(AlertAnswer)> done)
{
    auto *box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setText(request.message);
    box->setInformativeText(request.informative);
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < request.buttons.size(); ++i) {
        // With three buttons, index 2 gets RejectRole and indexes 0 and 1 get AcceptRole. A single
        // button gets AcceptRole.
        const bool last = i > 0 && i == request.buttons.size() - 1 && request.buttons.size() > 1;
        QPushButton *button = box->addButton(request.buttons[i], last ? QMessageBox::RejectRole
                                                                      : QMessageBox::AcceptRole);
        // The first button is the default, so Return answers with it.
        if (i == 0)
            box->setDefaultButton(button);
        buttons.append(button);
    }
    QComboBox *list = nullptr;
    if (!request.choices.isEmpty()) {
        list = new QComboBox(box);
        list->addItems(request.choices);
        list->setCurrentIndex(request.selectedChoice);
        list->setFixedSize(160, 26);
        list->setAccessibleName(request.message);
        // The list goes in a new row below the text, from column 1 to the last column. If the
        // box's layout is not a grid, the list is created but never placed.
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
            grid->addWidget(list, grid->rowCount(), 1, 1, grid->columnCount() - 1, Qt::AlignLeft);
    }
    QLineEdit *field = nullptr;
    if (!request.fieldLabel.isEmpty()) {
        field = new QLineEdit(request.fieldText, box);
        field->setAccessibleName(request.fieldLabel);
        auto *label = new QLabel(request.fieldLabel, box);
        label->setBuddy(field);
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
            // Label and field take two new rows, with the label above the field.
            const int row = grid->rowCount();
            grid->addWidget(label, row, 1, Qt::AlignLeft);
            grid->addWidget(field, row + 1, 1, 1, grid->columnCount() - 1);
        }
    }
    // The captured widgets are children of the box, so they are still alive while finished is
    // delivered.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, list, field, done = std::move(done)](int) {
        if (!done)
            return;
        AlertAnswer answer;
        // The clicked button's index in request order, or -1 when clickedButton is none of them.
        answer.button = int(buttons.indexOf(box->clickedButton()));
        answer.choice = list ? list->currentIndex() : -1;
        answer.fieldText = field ? field->text() : QString();
        done(answer);
    });
    box->open();
}

void QtDialogProvider::askText(QWidget *window, const TextRequest &request,
                               std::function<void(std::optional<QString>)> done)
{
    auto *prompt = new QInputDialog(window);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowModality(Qt::WindowModal);
    prompt->setWindowTitle(request.title);
    prompt->setLabelText(request.label);
    prompt->setTextValue(request.text);
    // Any ending other than acceptance gives nothing. An accepted answer is passed on as typed,
    // even when it is empty.
    QObject::connect(prompt, &QInputDialog::finished, prompt, [prompt, done = std::move(done)](int result) {
        if (done)
            done(result == QDialog::Accepted ? std::optional<QString>(prompt->textValue()) : std::nullopt);
    });
    prompt->open();
}
