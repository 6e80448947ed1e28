#include "WTKPickerListModel.h"

#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <algorithm>

WTKPickerListModel::WTKPickerListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

WTKPickerListModel::~WTKPickerListModel() = default;

void WTKPickerListModel::setDragTypes(const QStringList &uniqueIdTypes, const QStringList &uriTypes)
{
    m_uniqueIdTypes = uniqueIdTypes;
    m_uriTypes = uriTypes;
}

namespace {

// Appends the text decomposed (NFKD) without its marks, case folded.
void appendFolded(QString &key, QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        kept.append(c);
    }
    key.append(kept.toCaseFolded());
}

} // namespace

QString WTKPickerListModel::searchKey(const QString &text)
{
    // Decomposing, dropping marks and folding act on each character alone,
    // and leave ASCII as it is but for its capitals: the ASCII runs are
    // lowered in place and only the other runs go through Unicode's tables
    // (most searched texts are mostly ASCII).
    QString key;
    key.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            key.append(c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + ('a' - 'A')) : c);
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && text.at(end).unicode() >= 0x80)
            ++end;
        appendFolded(key, QStringView(text).mid(i, end - i));
        i = end;
    }
    return key;
}

void WTKPickerListModel::setItems(QList<WTKPickerItem> items)
{
    beginResetModel();
    std::stable_sort(items.begin(), items.end(),
                     [](const WTKPickerItem &a, const WTKPickerItem &b) { return a.date > b.date; });
    m_items = std::move(items);
    m_keys.clear();
    m_keys.reserve(m_items.size());
    for (const WTKPickerItem &item : std::as_const(m_items))
        m_keys.append(searchKey(item.searchText));
    m_rows.clear();
    const QString key = m_filterKey;
    for (int i = 0; i < m_items.size(); ++i) {
        if (key.isEmpty() || m_keys.at(i).contains(key))
            m_rows.append(i);
    }
    endResetModel();
}

void WTKPickerListModel::setFilterText(const QString &text)
{
    const QString key = searchKey(text);
    const bool narrows = !m_filterKey.isEmpty() && key.startsWith(m_filterKey);
    beginResetModel();
    QList<int> rows;
    if (narrows) {
        for (int i : std::as_const(m_rows)) {
            if (m_keys.at(i).contains(key))
                rows.append(i);
        }
    } else {
        for (int i = 0; i < m_items.size(); ++i) {
            if (key.isEmpty() || m_keys.at(i).contains(key))
                rows.append(i);
        }
    }
    m_rows = std::move(rows);
    m_filter = text;
    m_filterKey = key;
    endResetModel();
}

const WTKPickerItem &WTKPickerListModel::itemAt(int row) const
{
    Q_ASSERT(row >= 0 && row < m_rows.size());
    return m_items.at(m_rows.at(row));
}

int WTKPickerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WTKPickerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const WTKPickerItem &item = itemAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.title;
    case Qt::DecorationRole:
        return item.icon;
    case DetailRole:
        return item.detail;
    case UniqueIdRole:
        return item.uniqueId;
    case UriRole:
        return item.uri;
    case DateRole:
        return item.date;
    default:
        return {};
    }
}

Qt::ItemFlags WTKPickerListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList WTKPickerListModel::mimeTypes() const
{
    QStringList types;
    for (const QString &name : m_uniqueIdTypes + m_uriTypes)
        types << platform::mimeTypeForPasteboardType(name);
    return types;
}

QMimeData *WTKPickerListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows << index.row();
    }
    return mimeDataForRows(rows);
}

QMimeData *WTKPickerListModel::mimeDataForRows(const QList<int> &rows) const
{
    QJsonArray uniqueIds;
    QJsonArray uris;
    for (int row : rows) {
        if (row < 0 || row >= m_rows.size())
            continue;
        uniqueIds.append(itemAt(row).uniqueId);
        uris.append(itemAt(row).uri);
    }
    if (uniqueIds.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    const QByteArray uidBytes = QJsonDocument(uniqueIds).toJson(QJsonDocument::Compact);
    const QByteArray uriBytes = QJsonDocument(uris).toJson(QJsonDocument::Compact);
    for (const QString &name : m_uniqueIdTypes)
        data->setData(platform::mimeTypeForPasteboardType(name), uidBytes);
    for (const QString &name : m_uriTypes)
        data->setData(platform::mimeTypeForPasteboardType(name), uriBytes);
    return data;
}

bool WTKPickerListModel::canDropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) const
{
    return false;
}

bool WTKPickerListModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return false;
}
