#include "WABEventTableModel.h"

#include "WABHeaderPictures.h"

#include "WABEventRowDelegate.h"
#include "WTKListSupport.h"

#include "WABCategoryController.h"
#include "WABListDisplay.h"
#include "WBRKEvent.h"

#include "platform/ui/PasteboardTypes.h"

#include <QDateTime>
#include <algorithm>

WABEventTableModel::WABEventTableModel(platform::ArrayController *controller, QObject *parent,
                                       const QList<WABEventColumns::Column> &columns)
    : platform::ArrangedObjectsModel(controller, WABEventColumns::keys(columns), parent)
    , m_identifiers(WABEventColumns::identifiers(columns))
{
}

QVariant WABEventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
    const QString identifier = m_identifiers.value(section);
    if (role == Qt::DisplayRole)
        return WABEventColumns::header(identifier);
    if (role == Qt::ToolTipRole)
        return WABEventColumns::toolTip(identifier);
    // A plain table's header (a contact's Events tab) shows the picture
    // columns' pictures from here; the list's own header cells hold theirs.
    if (role == Qt::DecorationRole)
        return WABHeaderPictures::decoration(WABEventColumns::headerImageName(identifier));
    return platform::ArrangedObjectsModel::headerData(section, orientation, role);
}

QVariant WABEventTableModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
        return platform::ArrangedObjectsModel::data(index, role);
    const auto *event =
        qobject_cast<WBRKEvent *>(platform::ArrangedObjectsModel::data(index, ObjectRole).value<QObject *>());
    if (!event)
        return {};
    return WABEventRowDelegate::cellText(event, m_identifiers.value(index.column()), WABEventListDisplay::modelTextWidth,
                                         QDateTime::currentDateTime(),
                                         WABEventCellLook::colourOf(event, WABCategoryController::sharedInstance()));
}

Qt::ItemFlags WABEventTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = platform::ArrangedObjectsModel::flags(index);
    // The type is the one column edited in place; the cell's editor asks
    // the list's guard first (an invitation's type belongs to its organizer).
    if (index.isValid() && WABEventListDisplay().isEditableColumn(m_identifiers.value(index.column())))
        flags |= Qt::ItemIsEditable;
    if (m_dropValidator)
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

bool WABEventTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    auto *event = qobject_cast<WBRKEvent *>(platform::ArrangedObjectsModel::data(index, ObjectRole).value<QObject *>());
    if (!event || event->isInvitation())
        return false;
    const QString type = value.toString().trimmed();
    if (type == event->type())
        return false;
    event->setType(type);
    Q_EMIT dataChanged(index, index);
    if (m_typeChanged)
        m_typeChanged(event);
    return true;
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
