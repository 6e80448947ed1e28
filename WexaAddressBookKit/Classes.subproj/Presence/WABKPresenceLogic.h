#pragma once

// What a presence strip shows for a status: image, text and colour, and
// which chats are possible. Plain functions of the information and the
// current time.

#include "WABKPresenceSource.h"

#include <QColor>
#include <QString>
#include <QUrl>

enum class WABKPresenceService { InstantMessaging, Skype };

struct WABKPresenceDisplay {
    bool changesImage = false;
    QString imageName; // an image of this library ("chat_idle" ...); empty: none
    bool changesText = false;
    QString text;
    QColor textColor;
    bool textEnabled = false;
    bool audioEnabled = false;
    bool videoEnabled = false;
};

// The idle text after that many seconds: "Idle" under five minutes, then
// the minutes (instant messaging) or hours and minutes (Skype, from an
// hour), and the whole days from a day on.
QString wabkIdleText(qint64 seconds, WABKPresenceService service);

WABKPresenceDisplay wabkPresenceDisplay(const WABKPresenceInfo &info, WABKPresenceService service,
                                        const QDateTime &now);

// The instant-messaging chat address of a screen name, percent-encoded;
// invalid for an empty name.
QUrl wabkChatUrl(const QString &screenName, WABKChatKind kind);
