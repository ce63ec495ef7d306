#pragma once

#include "notes/NotesModel.h"
#include "speech/SpeechModel.h"

#include <QList>
#include <QWidget>
#include <functional>

class BusySpinner;
class QCheckBox;
class ClipsTableModel;
class NotesFilterModel;
class NotesTableModel;
class NoteField;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTableView;

// The inspector on the right of the window: notes, effects and speech sections with a footer.
// Its tables show the notes and speech models, and it keeps no list of its own; the Viewer wires the controls
// and decides their states.
class ReviewPanel : public QWidget {
    Q_OBJECT

public:
    ReviewPanel(NotesModel &notesData, SpeechModel &speechData, QWidget *parent = nullptr);
    ~ReviewPanel() override;

    QTabBar *tabs = nullptr;
    NoteField *note = nullptr;
    QPushButton *mark = nullptr;
    QPushButton *save = nullptr;
    QPushButton *jump = nullptr;
    QPushButton *edit = nullptr;
    QPushButton *remove = nullptr;
    QComboBox *exportNotes = nullptr;
    QLabel *draft = nullptr;
    QLineEdit *noteFilter = nullptr; // narrows the notes table's rows, never the list
    QCheckBox *showDone = nullptr;   // done notes listed or not
    QLabel *openCount = nullptr;     // "N open of M"
    QTableView *notesTable = nullptr;
    QComboBox *effect = nullptr;
    QLabel *effectDetails = nullptr;
    QPushButton *previewEffect = nullptr;
    QPushButton *exportEffect = nullptr;
    QPushButton *original = nullptr;
    QComboBox *language = nullptr;
    QPushButton *transcribe = nullptr;
    QPushButton *saveSRT = nullptr;
    QTableView *clipsTable = nullptr;
    QPushButton *previewClip = nullptr;
    QPushButton *exportClip = nullptr;
    QLabel *status = nullptr;
    QPushButton *cancel = nullptr;
    BusySpinner *spinner = nullptr;
    QProgressBar *progress = nullptr; // beside the spinner while a job's share done can be estimated
    std::function<void()> selectionChanged;
    // The reviewer ticked a note's box: the owner changes it (NotesTableModel::toggleDone).
    std::function<void(const ReviewNote &)> toggleDone;
    QList<QWidget *> sections;

    // The lists the tables show, as the models hold them.
    const ReviewNotes &notes() const { return notesData.notes(); }
    const QList<SpeechClip> &clips() const { return speechData.clips(); }
    // The notes() entry and the clip selected in their tables, if any.
    std::optional<ReviewNote> selectedNote() const;
    std::optional<SpeechClip> selectedClip() const;

    // Shows the section of the selected tab and hides the others.
    void changeTab();
    // Selected row of a table, or -1.
    static int selectedRow(const QTableView *table);
    // The entry of notes() selected in the (possibly filtered) notes table, or -1.
    int selectedNoteIndex() const;
    // Selects and shows the notes() entry at `index`, clearing the filter when it hides that note.
    void selectNote(int index);
    void selectNote(const QUuid &id);
    // The status line: text and tooltip alike.
    void setStatus(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildNotesSection();
    QWidget *buildEffectsSection();
    QWidget *buildSpeechSection();
    QWidget *buildFooter();
    QTableView *makeTable(QAbstractItemModel *model, const QString &accessibleName);
    void setTabOrder();
    void showNotes();
    void showDraft();

    NotesModel &notesData;
    std::optional<QUuid> keptSelection; // the selected note's id while the list is replaced
    SpeechModel &speechData;
    NotesTableModel *notesModel = nullptr;
    NotesFilterModel *notesFilter = nullptr;
    ClipsTableModel *clipsModel = nullptr;
};

// Wrapping label of the inspector: 12 px, muted colour, at most `lines` lines.
QLabel *makeWrappingLabel(const QString &text, int lines, QWidget *parent = nullptr);
