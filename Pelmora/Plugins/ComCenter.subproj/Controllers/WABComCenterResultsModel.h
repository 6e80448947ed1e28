#pragma once

#include <QDateTime>

#include "WABComCenterReadState.h"

#include "platform/foundation/Predicate.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

#include <functional>

class WCMKCoreRecord;
namespace platform {
class ManagedObject;
}

// The communication records of a list of the communication center, filtered
// by a predicate over their values and sorted by date, newest first.
//
// Columns: "direction", "readStatus", "summary", "date", "sender",
// "recipients" and "hasNote". What the rows need of the record (its values
// for the filter, the read state of its message file) is read once and kept
// until invalidate() is called (the store changed).
class WABComCenterResultsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Direction, ReadStatus, Summary, Date, Sender, Recipients, HasNote, ColumnCount };
    enum Role {
        RecordRole = Qt::UserRole + 1, // QObject * of the record
        CategoryColorRole,             // QColor of the primary category; invalid for none
        ReadStateRole,                 // int of WABComCenterReadState::State; e-mails only
        DirectionRole,                 // 0 incoming, 1 outgoing
        DateRole,                      // QDateTime
        SecondLineRole,                // the summary's second line
        OpenableRole,                  // bool: the summary cell shows its action button
        // bool, in a list of expandable rows only (invalid otherwise): the
        // row is expanded to three lines, the summary's third line shown.
        ExpandedRole,
        ThirdLineRole, // the summary's third line
    };

    explicit WABComCenterResultsModel(QObject *parent = nullptr);
    ~WABComCenterResultsModel() override;

    static QStringList columnIdentifiers();
    static int columnForIdentifier(const QString &identifier);

    // The colour of a category by unique id; invalid for none or the "none" category.
    using CategoryColors = std::function<QColor(const QString &categoryId)>;
    void setCategoryColors(CategoryColors colors);
    // The list class named in drags ("WABComCenterResult").
    void setListName(const QString &name) { m_listName = name; }

    void setRecords(const QList<platform::ManagedObject *> &records);
    // An invalid predicate shows every record.
    void setFilterPredicate(const platform::Predicate &predicate);
    // The search words, tested against each record's searchable text folded
    // once (the same test as "flatStringRepresentation CONTAINS[cd] word").
    // The column the records are sorted on and the order; the date, newest
    // first, by default. Rows of equal keys stay newest first.
    void setSortColumn(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    struct Search
    {
        QStringList words;
        bool allWords = false;
        bool caseSensitive = false;
        // A search of spaces only: an empty word, which no record contains.
        bool matchesNothing = false;
    };
    void setSearch(const Search &search);
    // Only records dated within [start, end]; invalid dates: no date test.
    void setDateRange(const QDateTime &start, const QDateTime &end);
    platform::Predicate filterPredicate() const { return m_filter; }
    // Drops the kept values (the records changed) and arranges again.
    void invalidate();
    // Takes a record out at once (it is being deleted).
    void removeRecord(platform::ManagedObject *record);
    // Adds a record when the content is the same list plus this one.
    void addRecord(platform::ManagedObject *record);

    // Rows of one line that expand to three (a contact's communications):
    // expansion belongs to a record while it is listed.
    void setRowsExpandable(bool expandable) { m_expandable = expandable; }
    bool rowsExpandable() const { return m_expandable; }
    void setExpanded(const platform::ManagedObject *record, bool expanded);
    bool isExpanded(const platform::ManagedObject *record) const { return m_expanded.contains(record); }
    // The rows of the expanded records, in no order.
    QList<int> expandedRows() const;

    int contentCount() const { return int(m_content.size()); }
    // Changes each time the shown records (or what is kept of them) change,
    // so that what is worked out from all of them can be kept meanwhile.
    quint64 arrangement() const { return m_arrangement; }
    WCMKCoreRecord *recordAt(int row) const;
    int rowOfRecord(const platform::ManagedObject *record) const;
    QList<platform::ManagedObject *> arrangedRecords() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    // How a light category colour is made readable as text: 40 % toward
    // black when its white level is above 0.6; black text for no colour.
    // The row tint is the colour brought toward white by the brightness.
    static QColor textColorForCategory(const QColor &color);
    static QColor tintForCategory(const QColor &color, double brightness);

private:
    struct Cached;
    const Cached &cached(WCMKCoreRecord *record) const;
    // Filters and sorts the content; the rows given (when any) are those
    // expanded afterwards, whichever records they then show.
    void arrange(const QList<int> &expandedRows = {});

    QList<QPointer<WCMKCoreRecord>> m_content;
    QList<WCMKCoreRecord *> m_arranged;
    quint64 m_arrangement = 0;
    platform::Predicate m_filter;
    Search m_search;
    QDateTime m_start;
    QDateTime m_end;
    CategoryColors m_categoryColors;
    int m_sortColumn = Date;
    bool m_sortAscending = false;
    QString m_listName = QStringLiteral("WABComCenterResult");
    mutable QHash<const WCMKCoreRecord *, std::shared_ptr<Cached>> m_cache;
    bool m_expandable = false;
    QSet<const platform::ManagedObject *> m_expanded;
};
