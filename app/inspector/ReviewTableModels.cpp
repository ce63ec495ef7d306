/*
 * Table models and helpers for the inspector's notes and clips tables. TimedRowsModel provides a
 * time column and a text column and builds their cells from subclass calls (rowCount, rowTime,
 * rowText and the overridable rowTimeText and rowShownText). NotesTableModel adds author and done
 * columns, and ClipsTableModel shows speech clips. Neither model changes its list: after the owner
 * changes it, reload resets the model so views query every cell again. NotesFilterModel hides done
 * notes and notes without the search words, and WrappingToolTipDelegate shows cell tooltips as
 * wrapping rich text.
 */
#include "inspector/ReviewTableModels.h"
#include "common/Colours.h"

#include "notes/NoteFilter.h"
#include "notes/NoteText.h"
#include "common/TimeForms.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace {

QFont timeFont()
{
    // The system fixed-width font keeps digits in line from row to row.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

QFont textFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

TimedRowsModel::TimedRowsModel(QString timeTitle, QString textTitle, QObject *parent)
    : QAbstractTableModel(parent), timeTitle(std::move(timeTitle)), textTitle(std::move(textTitle))
{
}

int TimedRowsModel::columnCount(const QModelIndex &parent) const
{
    // Flat table: an item has no children. NotesTableModel raises the count to 4.
    return parent.isValid() ? 0 : 2;
}

QVariant TimedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == TimeColumn ? timeTitle : textTitle;
}

QVariant TimedRowsModel::data(const QModelIndex &index, int role) const
{
    // A row the list no longer has (asked for between a replacement and the reload) has no cell.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const bool timeColumn = index.column() == TimeColumn;
    switch (role) {
    case Qt::DisplayRole:
        // The cell shows a single-line form of the text; the tooltip and FullTextRole give the
        // whole text.
        return timeColumn ? rowTimeText(index.row()) : rowShownText(index.row());
    case Qt::ToolTipRole:
        return timeColumn ? rowTimeText(index.row()) : rowText(index.row());
    case FullTextRole:
        return rowText(index.row());
    case Qt::FontRole:
        return timeColumn ? timeFont() : textFont();
    case Qt::ForegroundRole:
        if (timeColumn)
            return colours::timeText;
        return {};
    default:
        return {};
    }
}

QString TimedRowsModel::rowTimeText(int row) const
{
    return formatNoteTime(rowTime(row));
}

QString TimedRowsModel::rowShownText(int row) const
{
    return lineBreaksAsSpaces(rowText(row));
}

void TimedRowsModel::reload()
{
    // Nothing happens between begin and end because the list has already changed. The reset also
    // clears the views' selection, which is why ReviewPanel keeps the selected id across it.
    beginResetModel();
    endResetModel();
}

NotesTableModel::NotesTableModel(const ReviewNotes &notes, QObject *parent)
    : TimedRowsModel(QStringLiteral("Time"), QStringLiteral("Note"), parent), notes(notes)
{
}

int NotesTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(notes.size());
}

int NotesTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QString NotesTableModel::rowTimeText(int row) const
{
    const ReviewNote &note = notes.at(row);
    // A note with an end shows its span, not a single time.
    return noteSpanText(note.time, note.end);
}

QString NotesTableModel::rowShownText(int row) const
{
    // The cell shows only the note's first line.
    return firstLineOf(notes.at(row).text);
}

QVariant NotesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= AuthorColumn)
        return section == AuthorColumn ? QStringLiteral("By") : QStringLiteral("Done");
    return TimedRowsModel::headerData(section, orientation, role);
}

QVariant NotesTableModel::data(const QModelIndex &index, int role) const
{
    // Rows out of range and the time and text columns go to the base class, which returns nothing
    // for missing rows.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || index.column() < AuthorColumn)
        return TimedRowsModel::data(index, role);
    const ReviewNote &note = notes.at(index.row());
    if (index.column() == AuthorColumn) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return note.author;
        if (role == Qt::FontRole)
            return textFont();
        return {};
    }
    switch (role) {
    // The done column is a checkbox only; its tooltip and accessible text say Done or Open.
    case Qt::CheckStateRole: return note.done ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return note.done ? QStringLiteral("Done") : QStringLiteral("Open");
    default: return {};
    }
}

Qt::ItemFlags NotesTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = TimedRowsModel::flags(index);
    // The box is checkable only while a toggleDone handler exists, and setData then has someone to
    // pass the click to.
    if (index.column() == DoneColumn && toggleDone)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool NotesTableModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    // The new value is ignored: a click toggles through the owner, and the box shows the change
    // only after the list is updated and reloaded.
    if (role != Qt::CheckStateRole || index.column() != DoneColumn || !toggleDone || index.row() >= rowCount())
        return false;
    toggleDone(index.row());
    return true;
}

ClipsTableModel::ClipsTableModel(const QList<SpeechClip> &clips, QObject *parent)
    : TimedRowsModel(QStringLiteral("Starts"), QStringLiteral("Transcript"), parent), clips(clips)
{
}

int ClipsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(clips.size());
}

void NotesFilterModel::setFilterText(const QString &filter)
{
    // Words are parsed once here, not for every row.
    words = searchWords(filter);
    invalidateRowsFilter();
}

void NotesFilterModel::setShowsDone(bool shown)
{
    doneShown = shown;
    invalidateRowsFilter();
}

bool NotesFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Done state is read through the source model's check state, the same value the table shows.
    if (!doneShown
        && sourceModel()->index(sourceRow, NotesTableModel::DoneColumn, sourceParent).data(Qt::CheckStateRole) == Qt::Checked)
        return false;
    const QModelIndex text = sourceModel()->index(sourceRow, TimedRowsModel::TextColumn, sourceParent);
    // Matches the full text, so words beyond the first line, which the cell hides, still count.
    return containsSearchWords(text.data(TimedRowsModel::FullTextRole).toString(), words);
}

bool WrappingToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                        const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
        // An empty tooltip hides any tooltip still showing and takes the event, so no default
        // tooltip appears.
        QToolTip::hideText();
        return true;
    }
    // Rich text makes the tooltip wrap at a readable width; pre-wrap keeps the note's own line breaks.
    QToolTip::showText(event->globalPos(),
                       QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped()
                           + QStringLiteral("</p>"),
                       view, option.rect);
    return true;
}
