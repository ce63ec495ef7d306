/*
 * Builds the review inspector: a tab bar over three stacked sections (notes, effects, speech) and
 * a footer with status, progress and job buttons. The notes table shows NotesFilterModel, which
 * sits in front of NotesTableModel, so every table row must be mapped to a source row before it
 * can index notes(). When the notes list is about to be replaced, the selected note's id goes into
 * keptSelection, and showNotes reloads the table models and reselects that note by id. The widgets
 * are public so the owner can wire them, and selectionChanged tells it when the table selection,
 * the filter text or the done checkbox changes.
 */
#include "inspector/ReviewPanel.h"
#include "common/Colours.h"

#include "effects/MediaEffect.h"
#include "inspector/BusySpinner.h"
#include "inspector/KeyActions.h"
#include "inspector/LabelledPopUp.h"
#include "inspector/NoteField.h"
#include "inspector/ReviewTableModels.h"
#include "notes/NoteExportFormats.h"
#include "notes/NoteText.h"
#include "speech/SpeechLanguages.h"
#include "common/TimeForms.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Sets pixel size and weight on the label's own font, so the other font attributes stay as the
// style gives them.
QLabel *sectionTitle(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// The accessible name starts equal to the title; showDraft later changes Add's text and name
// together so they stay equal.
QPushButton *button(const QString &title)
{
    auto *b = new QPushButton(title);
    b->setAccessibleName(title);
    return b;
}

// announceByLabel has to run before addItems, as LabelledPopUp requires. Export Notes passes
// false, so its title item is what Qt's own interface announces.
QComboBox *popUp(const QStringList &items, const QString &accessibleName, bool announcedByLabel = true)
{
    auto *box = new QComboBox;
    if (announcedByLabel)
        announceByLabel(box);
    box->addItems(items);
    box->setAccessibleName(accessibleName);
    return box;
}

// The titles of a catalogue's entries, in its order.
template <typename Catalogue>
QStringList titlesOf(const Catalogue &entries)
{
    QStringList titles;
    for (const auto &entry : entries)
        titles << entry.title;
    return titles;
}

// Sections fill their owner edge to edge, with the same 10 px spacing as the root layout.
QVBoxLayout *stack(QWidget *owner)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return layout;
}

// The trailing stretch packs the widgets to the left. Pass false when the last widget should take
// the spare width, as the note field does beside Add and the open count does beside its checkbox.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets, bool spacer = true)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(6);
    for (QWidget *w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    if (spacer)
        layout->addStretch(1);
    return layout;
}

} // namespace

// The height cap is `lines` line spacings plus 2 px: at a 15 px spacing, 3 lines give 47 px. The
// Ignored horizontal policy lets the label narrow below its unwrapped width, so long text wraps
// instead of widening the inspector.
QLabel *makeWrappingLabel(const QString &text, int lines, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colours::sectionText);
    label->setPalette(p);
    label->setMaximumHeight(QFontMetrics(font).lineSpacing() * lines + 2);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

ReviewPanel::ReviewPanel(NotesModel &notesData, SpeechModel &speechData, QWidget *parent)
    : QWidget(parent), notesData(notesData), speechData(speechData)
{
    setAccessibleName(QStringLiteral("Ostrivan review inspector"));
    // The filter is set up with notesModel as its source, and the table shows the filter, so table
    // rows are filter rows.
    notesModel = new NotesTableModel(notesData.notes(), this);
    notesFilter = new NotesFilterModel(this);
    notesFilter->setSourceModel(notesModel);
    clipsModel = new ClipsTableModel(speechData.clips(), this);
    // This has to run before the list changes: the reload resets the model and drops the
    // selection, and afterwards selectedNote would read the new list.
    connect(&notesData, &NotesModel::notesAboutToChange, this, [this] {
        const std::optional<ReviewNote> selected = selectedNote();
        keptSelection = selected ? std::optional(selected->id) : std::nullopt;
    });
    connect(&notesData, &NotesModel::notesChanged, this, &ReviewPanel::showNotes);
    connect(&notesData, &NotesModel::changed, this, &ReviewPanel::showDraft);
    connect(&speechData, &SpeechModel::changed, this, [this] { clipsModel->reload(); });

    tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Notes"));
    tabs->addTab(QStringLiteral("Effects"));
    tabs->addTab(QStringLiteral("Speech"));
    tabs->setExpanding(true);
    tabs->setDrawBase(false);
    tabs->setAccessibleName(QStringLiteral("Inspector section"));

    auto *container = new QWidget;
    auto *overlap = new QGridLayout(container);
    overlap->setContentsMargins(0, 0, 0, 0);
    // All sections share one grid cell; changeTab's visibility decides which one shows.
    sections = {buildNotesSection(), buildEffectsSection(), buildSpeechSection()};
    for (QWidget *section : sections)
        overlap->addWidget(section, 0, 0);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 14, 15, 12);
    root->setSpacing(10);
    root->addWidget(tabs);
    root->addWidget(container, 1);
    root->addWidget(buildFooter());

    connect(tabs, &QTabBar::currentChanged, this, [this](int) { changeTab(); });
    // setCurrentIndex(0) emits nothing when index 0 is already current, so changeTab is called
    // directly to hide the other two sections.
    tabs->setCurrentIndex(0);
    changeTab();
    // The chain names widgets from every section and the footer, so it can only be built after all
    // of them exist.
    setTabOrder();
    // These footer controls start hidden; the owner shows them as a job needs them.
    cancel->hide();
    original->hide();
    spinner->hide();
    progress->hide();
}

ReviewPanel::~ReviewPanel() = default;

QWidget *ReviewPanel::buildNotesSection()
{
    auto *section = new QWidget;
    note = new NoteField;
    note->setPlaceholderText(QStringLiteral("Add a note at the marked time"));
    note->setAccessibleName(QStringLiteral("Review note text"));
    note->setToolTip(QStringLiteral("Return adds the note; Shift+Return starts a new line."));
    QFont noteFont = note->font();
    noteFont.setPixelSize(13);
    note->setFont(noteFont);
    mark = button(QStringLiteral("Mark Time"));
    save = button(QStringLiteral("Add"));
    save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    jump = button(QStringLiteral("Jump"));
    edit = button(QStringLiteral("Edit"));
    remove = button(QStringLiteral("Delete"));
    // Only the Active and Inactive groups get the warning colour, so the style's Disabled colour
    // still marks a disabled Delete.
    QPalette orange = remove->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        orange.setColor(group, QPalette::ButtonText, colours::warning);
    remove->setPalette(orange);
    exportNotes = popUp({QStringLiteral("Export Notes…")}, QStringLiteral("Export Notes…"), false);
    // Each format's item carries its index in the catalogue; the title item carries none.
    for (int i = 0; i < noteExportFormats().size(); ++i)
        exportNotes->addItem(noteExportFormats()[i].title, i);
    draft = makeWrappingLabel(QStringLiteral("Open a file to start reviewing."), 3);
    noteFilter = new QLineEdit;
    noteFilter->setPlaceholderText(QStringLiteral("Filter notes"));
    noteFilter->setAccessibleName(QStringLiteral("Filter notes"));
    noteFilter->setClearButtonEnabled(true);
    // The clear button exists only after setClearButtonEnabled, so it can be named only after that
    // call.
    for (QAbstractButton *clear : noteFilter->findChildren<QAbstractButton *>())
        clear->setAccessibleName(QStringLiteral("Clear filter"));
    notesTable = makeTable(notesFilter, QStringLiteral("Saved review notes"));
    // The time column widens for ranges; the text takes what is left.
    QHeaderView *header = notesTable->horizontalHeader();
    // makeTable stretches the last column, which here is Done, so the text column stretches
    // instead.
    header->setStretchLastSection(false);
    // makeTable's 77 px minimum would make the Author and Done columns too wide; this lowers it
    // for the notes table.
    header->setMinimumSectionSize(24);
    header->setSectionResizeMode(TimedRowsModel::TextColumn, QHeaderView::Stretch);
    // The note's text matters most: the author keeps a narrow column, elided (the tooltip has the whole name).
    header->setSectionResizeMode(NotesTableModel::AuthorColumn, QHeaderView::Fixed);
    header->resizeSection(NotesTableModel::AuthorColumn, 64);
    header->setSectionResizeMode(NotesTableModel::DoneColumn, QHeaderView::ResizeToContents);
    // The row is a source row, which is the same as the notes() index. The bounds check skips a
    // row the list no longer has.
    notesModel->toggleDone = [this](int row) {
        if (toggleDone && row < notes().size())
            toggleDone(notes().at(row));
    };
    // Escape empties the filter, so every note shows again.
    KeyActions::on(noteFilter)->bind(Qt::Key_Escape, [this] { noteFilter->clear(); });
    // A new filter can hide the selected row or move it, so the owner is told to refresh whatever
    // depends on the selection.
    connect(noteFilter, &QLineEdit::textChanged, this, [this](const QString &text) {
        notesFilter->setFilterText(text);
        if (selectionChanged)
            selectionChanged();
    });
    showDone = new QCheckBox(QStringLiteral("Show done notes"));
    showDone->setChecked(true);
    showDone->setAccessibleName(showDone->text());
    connect(showDone, &QCheckBox::toggled, this, [this](bool shown) {
        notesFilter->setShowsDone(shown);
        if (selectionChanged)
            selectionChanged();
    });
    // Empty until showNotes fills it; one line is enough for the count.
    openCount = makeWrappingLabel(QString(), 1);

    auto *layout = stack(section);
    layout->addWidget(sectionTitle(QStringLiteral("Review notes")));
    layout->addWidget(draft);
    layout->addLayout(row({mark}));
    // Add stays beside the note's first line as the field grows.
    auto *writing = row({note, save}, false);
    writing->setAlignment(save, Qt::AlignTop);
    layout->addLayout(writing);
    layout->addWidget(noteFilter);
    layout->addLayout(row({showDone, openCount}, false));
    layout->addWidget(notesTable, 1);
    layout->addLayout(row({jump, edit, remove}));
    layout->addWidget(exportNotes);
    return section;
}

QWidget *ReviewPanel::buildEffectsSection()
{
    auto *section = new QWidget;
    // The pop-up starts on the catalogue's first item, so the details below show that item's
    // description; mediaEffects() must not be empty.
    effect = popUp(titlesOf(mediaEffects()), QStringLiteral("Local effect"));
    effectDetails = makeWrappingLabel(mediaEffects().front().description, 3);
    previewEffect = button(QStringLiteral("Preview 8s"));
    exportEffect = button(QStringLiteral("Export Effect…"));

    auto *layout = stack(section);
    layout->addWidget(sectionTitle(QStringLiteral("Local effects")));
    layout->addWidget(makeWrappingLabel(QStringLiteral("Preview on the current clip, then export a separate file."), 3));
    layout->addWidget(effect);
    layout->addWidget(effectDetails);
    layout->addLayout(row({previewEffect, exportEffect}));
    layout->addStretch(1);
    return section;
}

QWidget *ReviewPanel::buildSpeechSection()
{
    auto *section = new QWidget;
    language = popUp(titlesOf(speechLanguages()), QStringLiteral("Speech language"));
    transcribe = button(QStringLiteral("Analyze Speech"));
    saveSRT = button(QStringLiteral("Export SRT…"));
    clipsTable = makeTable(clipsModel, QStringLiteral("Suggested speech clips"));
    previewClip = button(QStringLiteral("Preview Clip"));
    exportClip = button(QStringLiteral("Export Clip…"));

    auto *layout = stack(section);
    layout->addWidget(sectionTitle(QStringLiteral("Captions and clips")));
    layout->addWidget(
        makeWrappingLabel(QStringLiteral("Analyze dialogue to create subtitles and suggest excerpts."), 3));
    layout->addWidget(language);
    layout->addLayout(row({transcribe, saveSRT}));
    layout->addWidget(clipsTable, 1);
    layout->addLayout(row({previewClip, exportClip}));
    return section;
}

QWidget *ReviewPanel::buildFooter()
{
    auto *footer = new QWidget;
    // Keeps the footer's height while its controls are hidden.
    footer->setMinimumHeight(24);
    spinner = new BusySpinner;
    progress = new QProgressBar;
    progress->setAccessibleName(QStringLiteral("Job progress"));
    progress->setRange(0, 100);
    status = makeWrappingLabel(QString(), 2);
    status->setAccessibleName(QStringLiteral("Status"));
    status->setAccessibleDescription(QStringLiteral("Status line"));
    original = button(QStringLiteral("Original"));
    cancel = button(QStringLiteral("Cancel Job"));
    // The bar spans the footer just above the spinner's row, so that the status keeps its two lines and the
    // time left fits.
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(progress);
    auto *layout = new QHBoxLayout;
    column->addLayout(layout);
    layout->setSpacing(6);
    layout->addWidget(spinner, 0, Qt::AlignVCenter);
    layout->addWidget(status, 1, Qt::AlignVCenter);
    layout->addWidget(original, 0, Qt::AlignVCenter);
    layout->addWidget(cancel, 0, Qt::AlignVCenter);
    return footer;
}

QTableView *ReviewPanel::makeTable(QAbstractItemModel *model, const QString &accessibleName)
{
    auto *table = new QTableView;
    table->setModel(model);
    // Cell tooltips wrap and keep the note's line breaks.
    table->setItemDelegate(new WrappingToolTipDelegate(table));
    // Tab leaves the table; arrows move between rows.
    table->setTabKeyNavigation(false);
    table->setAccessibleName(accessibleName);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single whole-row selection is what selectedRow relies on: it reads the first selected row
    // only.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed 29 px rows, with word wrap off and right elision, keep each entry on one line; the
    // tooltip has the rest.
    table->verticalHeader()->setDefaultSectionSize(29);
    QHeaderView *header = table->horizontalHeader();
    // The 77 px minimum and fixed 77 px time column fit a single time; showNotes widens the notes
    // table's column for ranges.
    header->setMinimumSectionSize(77);
    header->setSectionResizeMode(TimedRowsModel::TimeColumn, QHeaderView::Fixed);
    header->resizeSection(TimedRowsModel::TimeColumn, 77);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    table->setMinimumHeight(120);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // selectionModel() has to be read after setModel, because setModel replaces it.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectionChanged)
            selectionChanged();
    });
    return table;
}

void ReviewPanel::setTabOrder()
{
    // Reading order: tabs, then each section top to bottom, then the footer (hidden sections are skipped).
    const QList<QWidget *> chain{tabs,       mark,        note,          save,        noteFilter, showDone, notesTable,
                                 jump,       edit,        remove,        exportNotes, effect,     previewEffect,
                                 exportEffect, language,  transcribe,    saveSRT,     clipsTable, previewClip,
                                 exportClip, original,    cancel};
    // Links each widget to the next one, so Tab follows the list from the tabs to Cancel Job.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ReviewPanel::changeTab()
{
    const int chosen = tabs->currentIndex();
    // Exactly one section is visible: the one whose position in sections matches the tab index.
    for (int i = 0; i < sections.size(); ++i)
        sections[i]->setVisible(i == chosen);
}

void ReviewPanel::showNotes()
{
    // The selected note stays selected while it is listed, wherever the change came from.
    notesModel->reload();
    // exchange clears keptSelection, so a later reload with no notesAboutToChange does not
    // reselect a stale id. If the note has gone, selectNote(QUuid) does nothing.
    if (const std::optional<QUuid> id = std::exchange(keptSelection, std::nullopt))
        selectNote(*id);
    openCount->setText(notes().isEmpty() ? QString() : notesData.openCount());
    // Ranges need a wider time column than single times.
    notesTable->resizeColumnToContents(TimedRowsModel::TimeColumn);
    QHeaderView *header = notesTable->horizontalHeader();
    header->resizeSection(TimedRowsModel::TimeColumn, std::max(77, header->sectionSize(TimedRowsModel::TimeColumn)));
}

void ReviewPanel::showDraft()
{
    const std::optional<NoteDraft> &d = notesData.draft();
    // A draft with an id edits an existing note, so the button reads Save; without an id it reads
    // Add.
    const bool editing = d && d->id;
    const QString title = editing ? QStringLiteral("Save") : QStringLiteral("Add");
    save->setText(title);
    save->setAccessibleName(title);
    if (d) {
        QString text = (editing ? QStringLiteral("Editing note at ") : QStringLiteral("Note at ")) + noteSpanText(d->time, d->end);
        if (d->end) {
            const std::optional<EditRate> &rate = notesData.frameRate();
            // Without a frame rate the length is end minus start: 10000 to 12000 gives 2000. With
            // a 40 ms frame the out frame counts too and gives 2040.
            const qint64 frame = rate ? frameLengthMs(*rate) : 0; // the out frame is inside the range
            text += QStringLiteral(" (") + formatSeconds(*d->end - d->time + frame) + QStringLiteral(" s)");
        }
        draft->setText(text);
    }
    else
        draft->setText(notesData.media() && notesData.writable() ? QStringLiteral("Mark the playhead, then write a note.")
                                                                  : QStringLiteral("Open a file to start reviewing."));
}

std::optional<ReviewNote> ReviewPanel::selectedNote() const
{
    // The table may be filtered: its row maps to the entry of the whole list.
    const int row = selectedNoteIndex();
    if (row < 0 || row >= notes().size())
        return std::nullopt;
    return notes().at(row);
}

std::optional<SpeechClip> ReviewPanel::selectedClip() const
{
    // The clips table is unfiltered, so its row is the clips() index as it stands.
    const int row = selectedRow(clipsTable);
    if (row < 0 || row >= clips().size())
        return std::nullopt;
    return clips().at(row);
}

void ReviewPanel::selectNote(const QUuid &id)
{
    // find_if returns the end when no note has the id, giving row equal to size, so nothing is
    // selected.
    const auto row = std::find_if(notes().cbegin(), notes().cend(), [&](const ReviewNote &n) { return n.id == id; })
                     - notes().cbegin();
    if (row < notes().size())
        selectNote(int(row));
}

int ReviewPanel::selectedRow(const QTableView *table)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int ReviewPanel::selectedNoteIndex() const
{
    const int row = selectedRow(notesTable);
    if (row < 0)
        return -1;
    // The filter's row maps back to the notes model's row, which is the notes() index.
    return notesFilter->mapToSource(notesFilter->index(row, 0)).row();
}

void ReviewPanel::selectNote(int index)
{
    const QModelIndex source = notesModel->index(index, 0);
    if (!source.isValid())
        return;
    // The filter text is cleared first; if that already shows the note, the done checkbox is left
    // as it is.
    if (!notesFilter->mapFromSource(source).isValid())
        noteFilter->clear();
    // Mapped again after each change, because a filter change invalidates earlier mappings.
    if (!notesFilter->mapFromSource(source).isValid())
        showDone->setChecked(true);
    const QModelIndex shown = notesFilter->mapFromSource(source);
    notesTable->selectRow(shown.row());
    notesTable->scrollTo(shown);
}

void ReviewPanel::setStatus(const QString &text)
{
    status->setText(text);
    status->setToolTip(text);
    // A screen reader reads the message as the line's name and announces its change; a message repeated
    // (the same failure twice) is announced again.
    const QString name = text.isEmpty() ? QStringLiteral("Status") : text;
    // Setting the same name again would announce nothing, so a repeated message raises NameChanged
    // by hand.
    if (status->accessibleName() != name) {
        status->setAccessibleName(name);
    } else {
        QAccessibleEvent again(status, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&again);
    }
}

void ReviewPanel::paintEvent(QPaintEvent *)
{
    // Fills the whole widget with a 9 px rounded box in the inspector colour, with no outline.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::inspectorBox);
    painter.drawRoundedRect(rect(), 9, 9);
}
