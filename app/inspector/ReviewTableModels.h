#pragma once

#include "notes/ReviewNote.h"
#include "speech/SpeechResult.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

// The rows of the two inspector tables. Each model reads its list where the panel keeps it; the owner
// replaces the list whole and then calls reload().
class TimedRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TimedRowsModel(QString timeTitle, QString textTitle, QObject *parent);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void reload();

    enum Column { TimeColumn = 0, TextColumn = 1 };
    // The text column's whole text, line breaks included (the cell shows it on one line).
    static constexpr int FullTextRole = Qt::UserRole;

protected:
    // Time and text of a row that exists.
    virtual qint64 rowTime(int row) const = 0;
    virtual QString rowText(int row) const = 0;
    virtual QString rowTimeText(int row) const;
    // The text as its cell shows it, on one line.
    virtual QString rowShownText(int row) const;

private:
    QString timeTitle;
    QString textTitle;
};

// The notes, with who wrote each and a tick for the done ones after the time and the text.
class NotesTableModel final : public TimedRowsModel {
    Q_OBJECT
public:
    enum NotesColumn { AuthorColumn = 2, DoneColumn = 3 };

    NotesTableModel(const ReviewNotes &notes, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Ticking the box asks the owner to change the note; the list changes only when the owner has saved it.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    std::function<void(int row)> toggleDone;

protected:
    qint64 rowTime(int row) const override { return notes.at(row).time; }
    QString rowText(int row) const override { return notes.at(row).text; }
    QString rowTimeText(int row) const override;
    // A note of several lines shows its first; the tooltip has them all.
    QString rowShownText(int row) const override;

private:
    const ReviewNotes &notes;
};

class ClipsTableModel final : public TimedRowsModel {
    Q_OBJECT
public:
    ClipsTableModel(const QList<SpeechClip> &clips, QObject *parent);
    int rowCount(const QModelIndex &parent = {}) const override;

protected:
    qint64 rowTime(int row) const override { return clips.at(row).start; }
    QString rowText(int row) const override { return clips.at(row).text; }

private:
    const QList<SpeechClip> &clips;
};

// The notes table's rows narrowed to the notes containing the filter's words. Rows of the view map to entries
// of the panel's notes through mapToSource; the list itself is never filtered.
class NotesFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setFilterText(const QString &filter);
    void setShowsDone(bool shown);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList words;
    bool doneShown = true;
};

// Shows a row's tooltip as wrapping rich text, so a long note reads as a paragraph rather than one line
// running off the screen; the model's tooltip stays the plain text.
class WrappingToolTipDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
