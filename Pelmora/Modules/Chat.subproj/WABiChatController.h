#pragma once

#include "WABInstantMessagingProtocol.h"

#include <QObject>

#include <functional>
#include <memory>

class WABDelayedCalls;

// The presence provider of the contacts module. Linux desktops offer no
// presence service for it to ask, so it answers as if no service existed:
// no contact is connected or has an account, the account is empty and the
// status image is the disconnected one.
//
// It stays disabled for its first 15 seconds (every contact counts as not
// connected), then enables itself for good and reports one change, so that
// the presence controller redisplays the main window once.
class WABiChatController : public WABInstantMessagingProtocol
{
public:
    using ChangeReport = std::function<void(WABInstantMessagingProtocol *)>;

    static constexpr int kEnableDelayMilliseconds = 15000;

    // Schedules the enabling on calls (the main loop's timers when null).
    explicit WABiChatController(WABDelayedCalls *calls = nullptr, ChangeReport didChange = {});
    ~WABiChatController() override;

    bool isEnabled() const { return m_enabled; }

    bool isConnected(const WCKPerson &person) const override;
    bool hasChatAccount(const WCKPerson &person) const override;
    // Answered whether enabled or not.
    QVariantMap connectedBuddyAccount(const WCKPerson &person) const override;
    QImage statusImageForPerson(const WCKPerson &person) const override;
    QImage imageForStatus(int status) const override;

private:
    void enable();

    // Context of the delayed enabling: gone with the provider, so a pending
    // enabling of a destroyed provider never runs.
    std::unique_ptr<QObject> m_guard;
    ChangeReport m_didChange;
    bool m_enabled = false;
};
