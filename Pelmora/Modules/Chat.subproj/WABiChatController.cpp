#include "WABiChatController.h"

#include "WABDelayedCalls.h"

#include <QPainter>

#include <array>

namespace {

QImage drawStatusImage(const QColor &color)
{
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.darker(140), 1));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return image;
}

// Disconnected, idle, away and available, made once and kept for the life
// of the process.
const std::array<QImage, 4> &statusImages()
{
    static const std::array<QImage, 4> images{
        drawStatusImage(QColor(170, 170, 170)),
        drawStatusImage(QColor(245, 210, 60)),
        drawStatusImage(QColor(225, 90, 50)),
        drawStatusImage(QColor(60, 190, 70)),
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
