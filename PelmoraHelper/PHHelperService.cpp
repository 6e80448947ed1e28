#include "PHHelperService.h"

#include "PHController.h"

#include "platform/foundation/Log.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/DistributedNotificationListener.h"
#include "platform/ipc/HelperHotKeys.h"
#include "platform/ipc/HelperProtocol.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace helper = platform::helper;
namespace hk = platform::hotkeys;
using platform::DistributedNotificationCenter;
using platform::DistributedNotificationListener;

PHHelperService::PHHelperService(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

PHHelperService::~PHHelperService()
{
    if (m_claimed) {
        m_bus.unregisterService(QString::fromLatin1(helper::helperServiceName));
        m_bus.unregisterObject(QString::fromLatin1(helper::helperObjectPath));
    }
}

bool PHHelperService::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    if (!m_bus.registerObject(QString::fromLatin1(helper::helperObjectPath), this,
                              QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        QString::fromLatin1(helper::helperServiceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(QString::fromLatin1(helper::helperObjectPath));
        return false;
    }
    m_claimed = true;
    // The main program's notifications, in the order it posted them also
    // when they come before the event loop has first run; their senders are
    // checked on m_bus.
    m_notifications = std::make_unique<DistributedNotificationListener>(m_bus);
    connect(m_notifications.get(), &DistributedNotificationListener::notificationReceived, this,
            &PHHelperService::notificationReceived);
    return true;
}

bool PHHelperService::callerIsSameUser()
{
    if (!calledFromDBus())
        return true;
    if (helper::isSameUser(m_bus, message().service()))
        return true;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Pelmora Helper answers its own user only"));
    return false;
}

QString PHHelperService::Version()
{
    return QStringLiteral(PELMORA_BUNDLE_VERSION);
}

void PHHelperService::Quit()
{
    if (callerIsSameUser())
        Q_EMIT quitRequested();
}

bool PHHelperService::ReleaseStores()
{
    if (!callerIsSameUser())
        return false;
    const QString caller = calledFromDBus() ? message().service() : QString();
    return m_controller ? m_controller->releaseStores(caller) : true;
}

void PHHelperService::ToggleSunslate()
{
    if (callerIsSameUser())
        Q_EMIT toggleSunslateRequested();
}

void PHHelperService::NewTaskQuickEntry()
{
    if (callerIsSameUser())
        Q_EMIT taskQuickEntryRequested();
}

void PHHelperService::NewEventQuickEntry()
{
    if (callerIsSameUser())
        Q_EMIT eventQuickEntryRequested();
}

void PHHelperService::HotKey(const QString &identifier)
{
    if (callerIsSameUser() && identifier.size() < 64)
        Q_EMIT hotKeyPressed(identifier);
}

void PHHelperService::reportSunslateFront()
{
    Q_EMIT SunslateWindowDidBecomeFront();
    DistributedNotificationCenter(m_bus).postNotification(QString::fromLatin1(helper::sunslateWindowDidBecomeFrontNotification));
}

void PHHelperService::reportSunslateClosed()
{
    Q_EMIT SunslateWindowDidClose();
    DistributedNotificationCenter(m_bus).postNotification(QString::fromLatin1(helper::sunslateWindowDidCloseNotification));
}

static bool isSmallInteger(const QVariant &value, int low, int high)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    const auto type = value.typeId();
    const bool numeric = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
        || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort;
    return numeric && ok && number >= low && number <= high;
}

bool PHHelperService::isValidHotKeySettings(const QVariantMap &userInfo)
{
    const QStringList comboKeys{QString::fromLatin1(hk::sunslateKey), QString::fromLatin1(hk::taskQuickEntryKey),
                                QString::fromLatin1(hk::eventQuickEntryKey)};
    for (auto it = userInfo.constBegin(); it != userInfo.constEnd(); ++it) {
        if (it.key() == QLatin1String(hk::followUpKey)) {
            if (!isSmallInteger(it.value(), 0, 2))
                return false;
            continue;
        }
        if (!comboKeys.contains(it.key()))
            return false;
        if (it.value().typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap combo = it.value().toMap();
        if (combo.isEmpty())
            continue; // a cleared combination
        if (combo.size() > 2 || !isSmallInteger(combo.value(QStringLiteral("keyCode")), -1, 127)
            || !isSmallInteger(combo.value(QStringLiteral("modifiers")), -1, 0xFFFF))
            return false;
    }
    return true;
}

void PHHelperService::notificationReceived(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2 || arguments.at(0).typeId() != QMetaType::QString)
        return;
    const QString sender = message.service();
    if (!helper::isSameUser(m_bus, sender))
        return;
    const QString name = arguments.at(0).toString();
    if (name == QLatin1String(helper::wantsSunslateNotification))
        Q_EMIT toggleSunslateRequested();
    else if (name == QLatin1String(helper::wantsNewTaskQuickEntryNotification))
        Q_EMIT taskQuickEntryRequested();
    else if (name == QLatin1String(helper::wantsNewEventQuickEntryNotification))
        Q_EMIT eventQuickEntryRequested();
    else if (name == QLatin1String(hk::disableNotification))
        Q_EMIT disableHotKeysRequested();
    else if (name == QLatin1String(hk::enableNotification))
        Q_EMIT enableHotKeysRequested();
    else if (name == QLatin1String(hk::changedNotification)) {
        if (!helper::ownsName(m_bus, sender, QString::fromLatin1(helper::mainServiceName))) {
            platform::log(QStringLiteral("Pelmora Helper: hot-key settings from %1 refused: not Pelmora").arg(sender));
            return;
        }
        const QVariant info = arguments.at(1);
        QVariantMap userInfo = info.canConvert<QDBusArgument>()
            ? qdbus_cast<QVariantMap>(info.value<QDBusArgument>())
            : info.toMap();
        // Nested maps arrive still marshalled.
        for (auto it = userInfo.begin(); it != userInfo.end(); ++it) {
            if (it.value().canConvert<QDBusArgument>())
                it.value() = qdbus_cast<QVariantMap>(it.value().value<QDBusArgument>());
        }
        if (!isValidHotKeySettings(userInfo)) {
            platform::log(QStringLiteral("Pelmora Helper: malformed hot-key settings refused"));
            return;
        }
        Q_EMIT hotKeySettingsChanged(userInfo);
    }
}
