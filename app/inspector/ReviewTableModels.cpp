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
        return timeColumn ? formatNoteTime(rowTime(index.row())) : lineBreaksAsSpaces(rowText(index.row()));
    case Qt::ToolTipRole:
        return timeColumn ? formatNoteTime(rowTime(index.row())) : rowText(index.row());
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

void TimedRowsModel::reload()
{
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
    words = searchWords(filter);
    invalidateRowsFilter();
}

bool NotesFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex text = sourceModel()->index(sourceRow, TimedRowsModel::TextColumn, sourceParent);
    return containsSearchWords(text.data(TimedRowsModel::FullTextRole).toString(), words);
}

bool WrappingToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                        const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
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
