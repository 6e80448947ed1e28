#include "WABiChatController.h"

#include "WABDelayedCalls.h"

#include "WABKPresenceArtwork.h"

#include <array>

namespace {

// Disconnected, idle, away and available: the contact views' status images,
// made once and kept for the life of the process.
const std::array<QImage, 4> &statusImages()
{
    static const std::array<QImage, 4> images{
        wabkChatStatusImage(QStringLiteral("chat_disconnected")),
        wabkChatStatusImage(QStringLiteral("chat_idle")),
        wabkChatStatusImage(QStringLiteral("chat_away")),
        wabkChatStatusImage(QStringLiteral("chat_available")),
    };
    return images;
}

} // namespace

WABiChatController::WABiChatController(WABDelayedCalls *calls, ChangeReport didChange)
    : m_guard(std::make_unique<QObject>())
    , m_didChange(std::move(didChange))
{
    if (!calls)
        calls = WABDelayedCalls::timers();
    calls->after(kEnableDelayMilliseconds, m_guard.get(), [this] { enable(); });
}

WABiChatController::~WABiChatController() = default;

void WABiChatController::enable()
{
    m_enabled = true;
    if (m_didChange)
        m_didChange(this);
}

bool WABiChatController::isConnected(const WCKPerson &) const
{
    // No service to be available in, enabled or not.
    return false;
}

bool WABiChatController::hasChatAccount(const WCKPerson &) const
{
    // No service knows a screen name of anyone.
    return false;
}

QVariantMap WABiChatController::connectedBuddyAccount(const WCKPerson &) const
{
    return {{QStringLiteral("name"), QString()}, {QStringLiteral("service"), QString()}};
}

QImage WABiChatController::statusImageForPerson(const WCKPerson &person) const
{
    // Only available or disconnected: idle and away are never shown here.
    return imageForStatus(m_enabled && isConnected(person) ? 4 : 1);
}

QImage WABiChatController::imageForStatus(int status) const
{
    // Idle, away and available each have their own image; anything else
    // is disconnected.
    const auto &images = statusImages();
    if (status >= 2 && status <= 4)
        return images[status - 1];
    return images[0];
}
