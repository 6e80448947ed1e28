#include "WABInstantMessagingController.h"

#include "WABDelayedCalls.h"
#include "WABiChatController.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>

WABInstantMessagingController *WABInstantMessagingController::sharedInstance()
{
    static auto *instance = new WABInstantMessagingController;
    return instance;
}

WABInstantMessagingController::WABInstantMessagingController(WABDelayedCalls *calls, QObject *parent)
    : QObject(parent)
    , m_calls(calls ? calls : WABDelayedCalls::timers())
    , m_first(std::make_unique<WABiChatController>(
          m_calls, [this](WABInstantMessagingProtocol *provider) { buddyStatusControllerStatusDidChange(provider); }))
{
}

WABInstantMessagingController::~WABInstantMessagingController()
{
    for (quint64 id : std::as_const(m_pending))
        m_calls->cancel(id);
}

void WABInstantMessagingController::setDelayedCalls(WABDelayedCalls *calls)
{
    m_calls = calls ? calls : WABDelayedCalls::timers();
}

void WABInstantMessagingController::setProviders(std::unique_ptr<WABInstantMessagingProtocol> first,
                                                 std::unique_ptr<WABInstantMessagingProtocol> second)
{
    m_first = std::move(first);
    m_second = std::move(second);
}

bool WABInstantMessagingController::isConnected(const WCKPerson &person) const
{
    return (m_first && m_first->isConnected(person)) || (m_second && m_second->isConnected(person));
}

bool WABInstantMessagingController::hasChatAccount(const WCKPerson &person) const
{
    return (m_first && m_first->hasChatAccount(person)) || (m_second && m_second->hasChatAccount(person));
}

QVariantMap WABInstantMessagingController::connectedBuddyAccount(const WCKPerson &person) const
{
    QVariantMap accounts;
    for (const auto *provider : {m_first.get(), m_second.get()}) {
        if (!provider)
            break;
        const QVariantMap account = provider->connectedBuddyAccount(person);
        accounts.insert(account.value(QStringLiteral("service")).toString(), account);
    }
    return accounts;
}

QImage WABInstantMessagingController::statusImageForPerson(const WCKPerson &person) const
{
    for (const auto *provider : {m_first.get(), m_second.get()})
        if (provider && provider->isConnected(person))
            return provider->statusImageForPerson(person);
    return {};
}

void WABInstantMessagingController::buddyStatusControllerStatusDidChange(WABInstantMessagingProtocol *provider)
{
    if (const quint64 pending = m_pending.take(provider))
        m_calls->cancel(pending);
    m_pending.insert(provider, m_calls->after(1000, this, [this, provider] {
        m_pending.remove(provider);
        ++m_redisplays;
        if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
            QMetaObject::invokeMethod(shell, "reloadMainWindow", Qt::QueuedConnection);
    }));
}
