#include "WTKPickerListModel.h"

#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <numeric>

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

// The Latin letters past ASCII (U+0080 to U+024F) whose key is one
// character, as the full path makes it; 0 for the others (ß folds to "ss").
constexpr char16_t kLatinFirst = 0x80;
constexpr char16_t kLatinEnd = 0x250;

char16_t latinKey(char16_t c)
{
    static const auto table = [] {
        std::array<char16_t, kLatinEnd - kLatinFirst> keys{};
        for (char16_t l = kLatinFirst; l < kLatinEnd; ++l) {
            QString key;
            appendFolded(key, QStringView(&l, 1));
            keys[l - kLatinFirst] = key.size() == 1 ? key.front().unicode() : 0;
        }
        return keys;
    }();
    return c >= kLatinFirst && c < kLatinEnd ? table[c - kLatinFirst] : 0;
}

} // namespace

QString WTKPickerListModel::searchKey(const QString &text)
{
    // Decomposing, dropping marks and folding act on each character alone,
    // and leave ASCII as it is but for its capitals: the ASCII runs are
    // lowered in place, the accented Latin letters read from a table, and
    // only the other runs go through Unicode's tables (most searched texts
    // are mostly ASCII and Latin).
    const qsizetype size = text.size();
    // Written in place: a key is as long as its text unless a character
    // decomposes into several (then the key grows).
    QString key(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    qsizetype length = 0;
    // A part, with room kept for the characters after it.
    const auto put = [&](QStringView part, qsizetype after) {
        if (length + part.size() + after > key.size()) {
            key.resize(std::max(length + part.size() + after, key.size() * 2));
            out = reinterpret_cast<char16_t *>(key.data());
        }
        std::copy(part.utf16(), part.utf16() + part.size(), out + length);
        length += part.size();
    };
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[length++] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
            ++i;
            continue;
        }
        if (const char16_t latin = latinKey(c)) {
            out[length++] = latin;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && in[end] >= 0x80 && !latinKey(in[end]))
            ++end;
        QString folded;
        appendFolded(folded, QStringView(text).mid(i, end - i));
        put(folded, size - end);
        i = end;
    }
    key.truncate(length);
    return key;
}

void WTKPickerListModel::setItems(QList<WTKPickerItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    // The order is sorted, not the records: they stay shared with the caller.
    m_order.resize(m_items.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](int a, int b) { return m_items.at(a).date > m_items.at(b).date; });
    m_keys.clear();
    m_keys.reserve(m_items.size());
    for (const WTKPickerItem &item : std::as_const(m_items))
        m_keys.append(item.searchKey.isEmpty() ? searchKey(item.searchText) : item.searchKey);
    m_rows = rowsMatching(m_filterKey, m_order);
    endResetModel();
}

QList<int> WTKPickerListModel::rowsMatching(const QString &key, const QList<int> &among) const
{
    if (key.isEmpty())
        return among;
    QList<int> rows;
    for (int i : among) {
        if (m_keys.at(i).contains(key))
            rows.append(i);
    }
    return rows;
}

void WTKPickerListModel::setFilterText(const QString &text)
{
    const QString key = searchKey(text);
    const bool narrows = !m_filterKey.isEmpty() && key.startsWith(m_filterKey);
    beginResetModel();
    m_rows = rowsMatching(key, narrows ? m_rows : m_order);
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
