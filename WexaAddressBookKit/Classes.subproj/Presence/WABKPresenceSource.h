#pragma once

// Where a presence strip learns whether a contact can be reached by chat:
// per screen name the status (1 offline, 2 idle, 3 away, 4 available), a
// status message, the idle date, the capabilities and whether the person is
// busy in an audio or video chat; the user's own status (4: logged in), the
// screen names of a contact and the preferred ones (the buddy list); and
// the chats it can start.

#include "WCKPerson.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QStringList>

struct WABKPresenceInfo {
    int status = 0;
    QString statusMessage;
    QDateTime idleSince; // invalid: counts as now
    bool canText = false;
    bool canAudio = false;
    bool canVideo = false;
    bool audioVideoBusy = false;
};

enum class WABKChatKind { Text, Audio, Video };

class WABKPresenceSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int myStatus() const = 0;
    virtual QStringList screenNamesForPerson(const WCKPerson &person) const = 0;
    virtual QStringList preferredScreenNames() const = 0;
    virtual WABKPresenceInfo infoForScreenName(const QString &screenName) const = 0;
    // The status image the service gives (a null image: the strip's own).
    virtual QImage imageForStatus(int status) const
    {
        Q_UNUSED(status);
        return {};
    }
    // Starts a chat through the service's own client (Skype); false when
    // it cannot. Instant messaging opens chat addresses instead.
    virtual bool startChat(WABKChatKind kind, const QString &screenName)
    {
        Q_UNUSED(kind);
        Q_UNUSED(screenName);
        return false;
    }

Q_SIGNALS:
    void personStatusChanged(const QString &screenName);
    void personInfoChanged(const QString &screenName);
};
