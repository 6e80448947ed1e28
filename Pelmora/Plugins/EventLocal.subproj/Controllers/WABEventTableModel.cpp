#include "WABEventTableModel.h"

#include "WTKListSupport.h"

#include "platform/ui/PasteboardTypes.h"
#include "WABEventsString.h"

#include <QDateTime>
#include <algorithm>
#include "platform/foundation/ShortDateText.h"

WABEventTableModel::WABEventTableModel(platform::ArrayController *controller, QObject *parent)
    : platform::ArrangedObjectsModel(controller,
                                     {QStringLiteral("summary"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
                                      QStringLiteral("location")},
                                     parent)
{
}

QVariant WABEventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return WABEventsString("Title");
    case 1:
        return WABEventsString("Start");
    case 2:
        return WABEventsString("End");
    case 3:
        return WABEventsString("Location");
    default:
        return {};
    }
}

QVariant WABEventTableModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = platform::ArrangedObjectsModel::data(index, role);
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QDateTime)
        return platform::shortDateTimeText(value.toDateTime());
    return value;
}

Qt::ItemFlags WABEventTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = platform::ArrangedObjectsModel::flags(index);
    if (m_dragWriter && index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    if (m_dropValidator)
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

QMimeData *WABEventTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (!m_dragWriter)
        return nullptr;
    const QList<int> rows = WTKSortedDistinctRows(indexes);
    return m_dragWriter(rows).release();
}

QStringList WABEventTableModel::mimeTypes() const
{
    // Every offer is read by the pane's rules; the view asks them in
    // canDropMimeData().
    QStringList types = platform::ArrangedObjectsModel::mimeTypes();
    types << QStringLiteral("text/uri-list") << QStringLiteral("message/rfc822");
    for (const char *type : {"ABPeopleUIDsPboardType", "WABURICom", "WABUIDCom", "NVMailBundlePasteboardType",
                             "WABUIDEvent", "WABURIEvent", "WABUIDTask", "WABURITask"}) {
        const QString mime = platform::mimeTypeForPasteboardType(QString::fromLatin1(type));
        if (!mime.isEmpty())
            types << mime;
    }
    types << QStringLiteral("application/x-ABPeopleUIDsPboardType");
    types.removeDuplicates();
    return types;
}

WABEventListDrop::Position WABEventTableModel::dropPosition(const QModelIndex &parent)
{
    return parent.isValid() ? WABEventListDrop::Position::OnRow : WABEventListDrop::Position::BetweenRows;
}

bool WABEventTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                         const QModelIndex &parent) const
{
    return m_dropValidator && m_dropValidator(data, dropPosition(parent));
}

bool WABEventTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent) || !m_dropAcceptor)
        return false;
    return m_dropAcceptor(data, dropPosition(parent));
}
