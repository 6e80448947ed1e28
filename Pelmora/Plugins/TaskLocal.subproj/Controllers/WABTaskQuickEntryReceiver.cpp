#include "WABTaskQuickEntryReceiver.h"

#include "platform/ipc/HelperProtocol.h"

#include <QDBusMessage>

namespace helper = platform::helper;

WABTaskQuickEntryReceiver::WABTaskQuickEntryReceiver(const QDBusConnection &bus, Insert insert, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_insert(std::move(insert))
{
    m_registered = m_bus.isConnected()
        && m_bus.registerObject(QString::fromLatin1(helper::quickEntryObjectPath), this,
                                QDBusConnection::ExportScriptableSlots);
}

WABTaskQuickEntryReceiver::~WABTaskQuickEntryReceiver()
{
    if (m_registered)
        m_bus.unregisterObject(QString::fromLatin1(helper::quickEntryObjectPath));
}

bool WABTaskQuickEntryReceiver::InsertTask(const QString &ics, const QString &primaryCategoryId)
{
    if (calledFromDBus()) {
        const QString sender = message().service();
        if (!helper::isSameUser(connection(), sender)
            || !helper::ownsName(connection(), sender, QString::fromLatin1(helper::helperServiceName))) {
            qWarning("Quick entry refused: %s is not the helper", qPrintable(sender));
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the helper may insert tasks"));
            return false;
        }
    }
    if (ics.toUtf8().size() > helper::maxQuickEntryBytes || primaryCategoryId.size() > helper::maxCategoryIdLength) {
        qWarning("Quick entry refused: it is larger than allowed");
        return false;
    }
    return m_insert && m_insert(ics, primaryCategoryId);
}
