#include "WABComCenterResultsModel.h"

#include "WFKColorAdditions.h"

#include "WTKListSupport.h"

#include "WABComCenterRecordValues.h"

#include "WCMKCoreEmail.h"
#include "WCMKCoreRecord.h"
#include "WCMKLinkDrop.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/ValueComparison.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/ui/PasteboardTypes.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <algorithm>
#include <limits>

namespace {

const char *const kIdentifiers[] = {"direction", "readStatus", "summary", "date", "sender", "recipients", "hasNote"};

using platform::defaults;

} // namespace

struct WABComCenterResultsModel::Cached
{
    QVariantMap values;
    QDateTime date;
    // The date as milliseconds since the epoch (lowest for none): comparing
    // local date-times converts them each time, which sorting cannot afford.
    qint64 msecs = std::numeric_limits<qint64>::min();
    QString flat;
    mutable std::optional<QString> folded; // case and accents folded, made on first search
    std::optional<WABComCenterReadState::State> readState;
};

WABComCenterResultsModel::WABComCenterResultsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

WABComCenterResultsModel::~WABComCenterResultsModel() = default;

QStringList WABComCenterResultsModel::columnIdentifiers()
{
    QStringList identifiers;
    for (const char *identifier : kIdentifiers)
        identifiers << QString::fromLatin1(identifier);
    return identifiers;
}

int WABComCenterResultsModel::columnForIdentifier(const QString &identifier)
{
    return int(columnIdentifiers().indexOf(identifier));
}

void WABComCenterResultsModel::setCategoryColors(CategoryColors colors)
{
    m_categoryColors = std::move(colors);
    if (!m_arranged.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void WABComCenterResultsModel::setRecords(const QList<platform::ManagedObject *> &records)
{
    m_content.clear();
    m_content.reserve(records.size());
    for (platform::ManagedObject *object : records) {
        if (auto *record = qobject_cast<WCMKCoreRecord *>(object))
            m_content << record;
    }
    // A record still listed keeps its expansion.
    if (!m_expanded.isEmpty()) {
        QSet<const platform::ManagedObject *> kept;
        for (const QPointer<WCMKCoreRecord> &record : std::as_const(m_content))
            if (m_expanded.contains(record.data()))
                kept.insert(record.data());
        m_expanded = kept;
    }
    // The kept values stay: the same records come back as the selection moves.
    arrange();
}

void WABComCenterResultsModel::setFilterPredicate(const platform::Predicate &predicate)
{
    m_filter = predicate;
    arrange();
}

void WABComCenterResultsModel::setSortColumn(int column, bool ascending)
{
    if (column < 0 || column >= ColumnCount || (column == m_sortColumn && ascending == m_sortAscending))
        return;
    m_sortColumn = column;
    m_sortAscending = ascending;
    // Expansion belongs to rows: re-sorted, the same rows stay expanded,
    // whichever records they now show.
    arrange(m_expandable ? expandedRows() : QList<int>());
}

void WABComCenterResultsModel::setSearch(const Search &search)
{
    m_search = search;
    arrange();
}

void WABComCenterResultsModel::setDateRange(const QDateTime &start, const QDateTime &end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    arrange();
}

void WABComCenterResultsModel::invalidate()
{
    m_cache.clear();
    arrange();
}

void WABComCenterResultsModel::removeRecord(platform::ManagedObject *object)
{
    auto *record = qobject_cast<WCMKCoreRecord *>(object);
    if (!record)
        return;
    m_content.removeIf([record](const QPointer<WCMKCoreRecord> &item) { return item == record; });
    m_cache.remove(record);
    m_expanded.remove(record);
    const int row = int(m_arranged.indexOf(record));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_arranged.removeAt(row);
    ++m_arrangement;
    endRemoveRows();
}

void WABComCenterResultsModel::setExpanded(const platform::ManagedObject *record, bool expanded)
{
    if (!m_expandable || !record)
        return;
    if (expanded)
        m_expanded.insert(record);
    else
        m_expanded.remove(record);
    if (const int row = rowOfRecord(record); row >= 0)
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QList<int> WABComCenterResultsModel::expandedRows() const
{
    QList<int> rows;
    for (const platform::ManagedObject *record : m_expanded)
        if (const int row = rowOfRecord(record); row >= 0)
            rows << row;
    return rows;
}

void WABComCenterResultsModel::addRecord(platform::ManagedObject *object)
{
    auto *record = qobject_cast<WCMKCoreRecord *>(object);
    if (!record || m_content.contains(record))
        return;
    m_content << record;
    arrange();
}

const WABComCenterResultsModel::Cached &WABComCenterResultsModel::cached(WCMKCoreRecord *record) const
{
    std::shared_ptr<Cached> &slot = m_cache[record];
    if (!slot) {
        slot = std::make_shared<Cached>();
        slot->values = WABComCenterRecordValues::valuesForRecord(record);
        slot->date = slot->values.value(QStringLiteral("date")).toDateTime();
        if (slot->date.isValid())
            slot->msecs = slot->date.toMSecsSinceEpoch();
        slot->flat = slot->values.value(QStringLiteral("flatStringRepresentation")).toString();
        if (qobject_cast<WCMKCoreEmail *>(record))
            slot->readState = WABComCenterReadState::stateForPath(record->representedFilePath());
    }
    return *slot;
}

void WABComCenterResultsModel::arrange(const QList<int> &expandedRows)
{
    beginResetModel();
    m_arranged.clear();
    QList<std::pair<qint64, WCMKCoreRecord *>> kept;
    kept.reserve(m_content.size());
    const platform::ComparisonOptions folding =
        m_search.caseSensitive ? platform::ComparisonOptions()
                               : platform::ComparisonOptions(platform::ComparisonOption::CaseInsensitive
                                                             | platform::ComparisonOption::DiacriticInsensitive);
    QStringList words;
    for (const QString &word : m_search.words) {
        if (!word.isEmpty())
            words << platform::foldString(word, folding);
    }
    const auto matches = [&](const Cached &values) {
        if (m_search.matchesNothing)
            return false;
        if (words.isEmpty())
            return true;
        if (!m_search.caseSensitive && !values.folded)
            values.folded = platform::foldString(values.flat, folding);
        const QString &text = m_search.caseSensitive ? values.flat : *values.folded;
        for (const QString &word : std::as_const(words)) {
            const bool found = text.contains(word);
            if (found && !m_search.allWords)
                return true;
            if (!found && m_search.allWords)
                return false;
        }
        return m_search.allWords;
    };
    const bool anyDate = !m_start.isValid() || !m_end.isValid();
    const qint64 start = anyDate ? 0 : m_start.toMSecsSinceEpoch();
    const qint64 end = anyDate ? 0 : m_end.toMSecsSinceEpoch();
    for (const QPointer<WCMKCoreRecord> &record : std::as_const(m_content)) {
        if (!record || record->isDeleted())
            continue;
        const Cached &values = cached(record);
        const bool inPeriod = anyDate || (values.date.isValid() && values.msecs >= start && values.msecs <= end);
        if (inPeriod && matches(values) && (!m_filter.isValid() || m_filter.evaluateWithObject(values.values)))
            kept.append({values.msecs, record.data()});
    }
    // Newest first, then on the sort column when it is another.
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (m_sortColumn == Date) {
        if (m_sortAscending)
            std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    } else {
        QCollator collator = platform::makeCollator();
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const auto keyOf = [this](WCMKCoreRecord *record) -> QString {
            switch (m_sortColumn) {
            case Direction:
                return record->direction() == 0 ? comString("In") : comString("Out");
            case ReadStatus: {
                const auto &state = cached(record).readState;
                return state ? QString::number(int(*state)) : QString();
            }
            case Summary:
                return record->mainPartSummary();
            case Sender:
                return record->senderName();
            case Recipients:
                return record->recipientsName();
            case HasNote:
                return record->hasNote() ? QStringLiteral("1") : QString();
            default:
                return {};
            }
        };
        QList<std::pair<QCollatorSortKey, std::pair<qint64, WCMKCoreRecord *>>> keyed;
        keyed.reserve(kept.size());
        for (const auto &item : std::as_const(kept))
            keyed.append({collator.sortKey(keyOf(item.second)), item});
        const bool ascending = m_sortAscending;
        std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
            const int order = a.first.compare(b.first);
            return ascending ? order < 0 : order > 0;
        });
        kept.clear();
        for (const auto &item : std::as_const(keyed))
            kept.append(item.second);
    }
    m_arranged.reserve(kept.size());
    for (const auto &item : std::as_const(kept))
        m_arranged << item.second;
    if (!expandedRows.isEmpty()) {
        m_expanded.clear();
        for (int row : expandedRows)
            if (row < m_arranged.size())
                m_expanded.insert(m_arranged.at(row));
    }
    ++m_arrangement;
    endResetModel();
}

WCMKCoreRecord *WABComCenterResultsModel::recordAt(int row) const
{
    return row >= 0 && row < m_arranged.size() ? m_arranged.at(row) : nullptr;
}

int WABComCenterResultsModel::rowOfRecord(const platform::ManagedObject *record) const
{
    for (int row = 0; row < m_arranged.size(); ++row) {
        if (m_arranged.at(row) == record)
            return row;
    }
    return -1;
}

QList<platform::ManagedObject *> WABComCenterResultsModel::arrangedRecords() const
{
    return {m_arranged.cbegin(), m_arranged.cend()};
}

int WABComCenterResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_arranged.size());
}

int WABComCenterResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QColor WABComCenterResultsModel::textColorForCategory(const QColor &color)
{
    if (!color.isValid())
        return Qt::black;
    return WFKColorAdditions::whiteComponent(color) > 0.6 ? WFKColorAdditions::shadowWithLevel(color, 0.4) : color;
}

QColor WABComCenterResultsModel::tintForCategory(const QColor &color, double brightness)
{
    if (!color.isValid())
        return {};
    return WFKColorAdditions::highlightWithLevel(color, std::clamp(brightness, 0.0, 1.0));
}

QVariant WABComCenterResultsModel::data(const QModelIndex &index, int role) const
{
    WCMKCoreRecord *record = recordAt(index.row());
    if (!record || !index.isValid())
        return {};
    const QString categoryId = record->primaryCategoryId();
    const QColor category = m_categoryColors && !categoryId.isEmpty() && categoryId != QLatin1String("0")
                                ? m_categoryColors(categoryId)
                                : QColor();
    switch (role) {
    case RecordRole:
        return QVariant::fromValue<QObject *>(record);
    case CategoryColorRole:
        return category;
    case ReadStateRole: {
        const auto &state = cached(record).readState;
        return state ? QVariant(int(*state)) : QVariant();
    }
    case DirectionRole:
        return record->direction() == 0 ? 0 : 1;
    case DateRole:
        return record->date();
    case SecondLineRole:
        return record->secondPartSummary();
    case OpenableRole:
        return record->isOpenable();
    case ExpandedRole:
        return m_expandable ? QVariant(m_expanded.contains(record)) : QVariant();
    case ThirdLineRole:
        return record->subPartSummary();
    case Qt::ForegroundRole:
        if (defaults().boolForKey(QStringLiteral("WABLabelControllerColorText")))
            return textColorForCategory(category);
        return QColor(Qt::black);
    case Qt::BackgroundRole:
        if (category.isValid() && defaults().boolForKey(QStringLiteral("WABLabelControllerColorBackground")))
            return tintForCategory(category, defaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
        return {};
    case Qt::ToolTipRole:
        return index.column() == Recipients ? record->recipientsName() : QString();
    case Qt::DisplayRole:
        switch (index.column()) {
        case Direction:
            return record->direction() == 0 ? comString("In") : comString("Out");
        case Summary:
            return record->mainPartSummary();
        case Date:
            return record->date();
        case Sender:
            return record->senderName();
        case Recipients:
            return record->recipientsName();
        default:
            return {};
        }
    default:
        return {};
    }
}

QVariant WABComCenterResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The read-state and note columns are pictures, named by their tool tips
    // (the column menu lists them so).
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
        if (section == ReadStatus)
            return comString("Email Read Status");
        if (section == HasNote)
            return comString("Has Comments");
        return {};
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Direction:
        return comString("Type");
    case ReadStatus:
        return QString();
    case Summary:
        return comString("Summary");
    case Date:
        return comString("Date");
    case Sender:
        return comString("Sender");
    case Recipients:
        return comString("Recipients");
    case HasNote:
        return QString();
    default:
        return {};
    }
}

Qt::ItemFlags WABComCenterResultsModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList WABComCenterResultsModel::mimeTypes() const
{
    WCMKLinkDrop::registerTypes();
    return {platform::mimeTypeForPasteboardType(QStringLiteral("WABURICom")), QStringLiteral("application/x-pelmora-uid-com")};
}

QMimeData *WABComCenterResultsModel::mimeData(const QModelIndexList &indexes) const
{
    // The records' object URIs in row order, and the name of the list they left.
    QStringList uris;
    const QList<int> rows = WTKSortedDistinctRows(indexes);
    for (int row : std::as_const(rows)) {
        if (WCMKCoreRecord *record = recordAt(row))
            uris << record->objectID().URIRepresentation().toString();
    }
    auto *data = new QMimeData;
    data->setData(mimeTypes().at(0), QJsonDocument(QJsonArray::fromStringList(uris)).toJson(QJsonDocument::Compact));
    data->setData(mimeTypes().at(1), m_listName.toUtf8());
    return data;
}
