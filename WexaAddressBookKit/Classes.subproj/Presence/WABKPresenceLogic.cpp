#include "WABKPresenceLogic.h"

#include "WABKStrings.h"
#include "platform/ui/Painting.h"

#include <QUrlQuery>

QString wabkIdleText(qint64 seconds, WABKPresenceService service)
{
    constexpr qint64 kDay = 86400;
    if (seconds < 300)
        return WABKLocalized(QStringLiteral("Idle"));
    if (seconds >= kDay)
        return WABKLocalized(QStringLiteral("Idle (%1 d)")).arg(seconds / kDay);
    if (service == WABKPresenceService::Skype && seconds >= 3600) {
        const qint64 hours = seconds / 3600;
        return WABKLocalized(QStringLiteral("Idle (%1h %2 m)")).arg(hours).arg((seconds - 3600 * hours) / 60);
    }
    return WABKLocalized(QStringLiteral("Idle (%1 m)")).arg(seconds / 60);
}

WABKPresenceDisplay wabkPresenceDisplay(const WABKPresenceInfo &info, WABKPresenceService service,
                                        const QDateTime &now)
{
    WABKPresenceDisplay display;
    display.textEnabled = info.canText;
    display.audioEnabled = info.canAudio && !info.audioVideoBusy;
    display.videoEnabled = info.canVideo && !info.audioVideoBusy;
    int status = info.status;
    if (status < 1 || status > 4) {
        if (service == WABKPresenceService::InstantMessaging) {
            // No image; texts and buttons as they were.
            display.changesImage = true;
            return display;
        }
        status = 1; // Skype treats any other status as offline
    }
    display.changesImage = true;
    display.changesText = true;
    const QString message = info.statusMessage;
    switch (status) {
    case 1:
        display.imageName = QStringLiteral("chat_disconnected");
        display.text = WABKLocalized(QStringLiteral("Offline"));
        display.textColor = platform::namedGray();
        display.textEnabled = display.audioEnabled = display.videoEnabled = false;
        break;
    case 2: {
        display.imageName = QStringLiteral("chat_idle");
        const QDateTime since = info.idleSince.isValid() ? info.idleSince : now;
        display.text = wabkIdleText(qMax<qint64>(0, since.secsTo(now)), service);
        display.textColor = Qt::black;
        break;
    }
    case 3:
        display.imageName = QStringLiteral("chat_away");
        display.text = message.isEmpty() ? WABKLocalized(QStringLiteral("Away")) : message;
        display.textColor = message.isEmpty() ? platform::namedGray() : QColor(Qt::black);
        break;
    default:
        display.imageName = QStringLiteral("chat_available");
        display.text = message.isEmpty() ? WABKLocalized(QStringLiteral("Online")) : message;
        display.textColor = message.isEmpty() ? platform::namedDarkGray() : QColor(Qt::black);
        break;
    }
    return display;
}

QUrl wabkChatUrl(const QString &screenName, WABKChatKind kind)
{
    if (screenName.isEmpty())
        return {};
    const char *style = kind == WABKChatKind::Text ? "im" : kind == WABKChatKind::Audio ? "audiochat" : "videochat";
    // The name is one query value: "&", "=", "#" and spaces cannot start
    // another parameter.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(screenName));
    return QUrl(QStringLiteral("iChat:compose?service=AIM&id=%1&style=%2").arg(encoded, QLatin1String(style)),
                QUrl::StrictMode);
}
