#pragma once

#include "WABInstantMessagingProtocol.h"

#include <QHash>
#include <QObject>

#include <memory>

class WABDelayedCalls;

// The one place the contacts module asks about presence: the answers of the
// first provider, else of the second (a slot nothing fills), and a redisplay
// of the main window one second after the last of a burst of a provider's
// change reports.
class WABInstantMessagingController : public QObject
{
    Q_OBJECT

public:
    static WABInstantMessagingController *sharedInstance();
    // Delayed calls (the change coalescing and the provider's enabling) run on
    // calls, the main loop's timers when null.
    explicit WABInstantMessagingController(WABDelayedCalls *calls = nullptr, QObject *parent = nullptr);
    ~WABInstantMessagingController() override;

    void setDelayedCalls(WABDelayedCalls *calls);
    void setProviders(std::unique_ptr<WABInstantMessagingProtocol> first,
                      std::unique_ptr<WABInstantMessagingProtocol> second);

    bool isConnected(const WCKPerson &person) const;
    bool hasChatAccount(const WCKPerson &person) const;
    // Service name -> account, the first provider's first.
    QVariantMap connectedBuddyAccount(const WCKPerson &person) const;
    // The image of the first provider that has the contact connected; none otherwise.
    QImage statusImageForPerson(const WCKPerson &person) const;

    void buddyStatusControllerStatusDidChange(WABInstantMessagingProtocol *provider);
    int redisplays() const { return m_redisplays; }

private:
    WABDelayedCalls *m_calls;
    std::unique_ptr<WABInstantMessagingProtocol> m_first;
    std::unique_ptr<WABInstantMessagingProtocol> m_second;
    QHash<WABInstantMessagingProtocol *, quint64> m_pending;
    int m_redisplays = 0;
};
