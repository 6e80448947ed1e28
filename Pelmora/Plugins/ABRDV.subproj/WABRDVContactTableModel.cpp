#include "WABRDVContactTableModel.h"

#include "WTKListSupport.h"

#include "WABRDVArtwork.h"
#include "WABRDVContactTable.h"

#include "WABHeaderArtwork.h"
#include "WABTaskImages.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"

#include <QMimeData>

#include <algorithm>

WABRDVContactTableModel::WABRDVContactTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(WABRDVContactTable::defaultVisibleColumns())
{
}

void WABRDVContactTableModel::setContacts(const QList<WCKPersonPtr> &contacts, std::shared_ptr<const WABRDVCategoryController> categories)
{
    // Rows go and come without a reset, so the header keeps the order,
    // widths and hidden state of the columns.
    if (!m_contacts.isEmpty()) {
        beginRemoveRows({}, 0, int(m_contacts.size()) - 1);
        m_contacts.clear();
        endRemoveRows();
    }
    m_categories = std::move(categories);
    if (!contacts.isEmpty()) {
        beginInsertRows({}, 0, int(contacts.size()) - 1);
        m_contacts = contacts;
        endInsertRows();
    }
}

void WABRDVContactTableModel::setColumns(const QStringList &identifiers)
{
    beginResetModel();
    m_columns = identifiers;
    endResetModel();
}

int WABRDVContactTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_contacts.size());
}

int WABRDVContactTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant WABRDVContactTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_contacts.size())
        return {};
    const WCKPerson &person = *m_contacts.at(index.row());
    const QString identifier = m_columns.value(index.column());
    if (identifier == platform::kABPersonFlags) {
        if (role != Qt::DecorationRole)
            return {};
        const WABCategorySharedPtr category = m_categories ? m_categories->categoryForUniqueId(person.primaryCategoryId()) : nullptr;
        const bool labelled = category && category != m_categories->noneCategory();
        const bool company = (person.valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
        return WABRDVArtwork::contactTypeImage(company, labelled ? category->color() : QColor());
    }
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    switch (role) {
    case Qt::DisplayRole:
        return WABRDVContactTable::cellText(person, identifier, m_categories.get());
    case Qt::EditRole:
        // The rating column's stars draw this value.
        return identifier == kWCKRatingProperty ? WABRDVContactTable::cellValue(person, identifier, m_categories.get()) : QVariant();
    case Qt::DecorationRole:
        if (identifier == QLatin1String("hasNote"))
            return person.hasNote() ? QVariant(WABTaskImages::hasNoteImage()) : QVariant();
        if (identifier == QLatin1String("Category")) {
            WABRDVCategoryController none;
            return (m_categories ? m_categories.get() : &none)->categoryForUniqueId(person.primaryCategoryId())->image();
        }
        return {};
    case Qt::ForegroundRole:
        return WABRDVContactTable::textColor(person, m_categories.get(),
            WABRDVContactTable::columnTakesCategoryTextColor(identifier)
                && defaults.boolForKey(QStringLiteral("WABLabelControllerColorText")));
    case Qt::BackgroundRole: {
        const QColor background = WABRDVContactTable::rowBackground(person, m_categories.get(),
            defaults.boolForKey(QStringLiteral("WABLabelControllerColorBackground")),
            defaults.doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
        return background.isValid() ? QVariant(background) : QVariant();
    }
    default:
        return {};
    }
}

QVariant WABRDVContactTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const QString identifier = m_columns.value(section);
    const bool pictured = identifier == platform::kABPersonFlags || identifier == QLatin1String("hasNote");
    // The two picture columns show a picture in place of their title.
    if (role == Qt::DecorationRole && pictured)
        return WABHeaderArtwork::image(identifier == platform::kABPersonFlags ? QStringLiteral("flagged_header")
                                                                              : QStringLiteral("hasnote_header"), 14);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    for (const WABRDVContactTable::Column &column : WABRDVContactTable::columns())
        if (column.identifier == identifier)
            return pictured && role == Qt::DisplayRole ? QString() : column.title;
    return {};
}

Qt::ItemFlags WABRDVContactTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_validateDrop ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (m_dragData ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

QStringList WABRDVContactTableModel::mimeTypes() const
{
    return {QStringLiteral("application/x-WABRDVUIDPerson"), QStringLiteral("text/uri-list"), QStringLiteral("text/vcard"),
        QStringLiteral("application/x-Apple VCard pasteboard type")};
}

QMimeData *WABRDVContactTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (!m_dragData)
        return nullptr;
    const QList<int> rows = WTKSortedDistinctRows(indexes);
    QList<WCKPersonPtr> people;
    for (int row : std::as_const(rows))
        people << m_contacts.value(row);
    return m_dragData(people);
}

Qt::DropActions WABRDVContactTableModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions WABRDVContactTableModel::supportedDropActions() const
{
    return m_validateDrop ? Qt::CopyAction : Qt::IgnoreAction;
}

bool WABRDVContactTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &) const
{
    return action == Qt::CopyAction && m_validateDrop && m_validateDrop(data);
}

bool WABRDVContactTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
    const QModelIndex &parent)
{
    return canDropMimeData(data, action, row, column, parent) && m_acceptDrop && m_acceptDrop(data);
}
