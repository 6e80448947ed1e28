#pragma once

// The Skype presence and call service: the same face as the system's
// instant-messaging services (name, status, information per screen name,
// screen names of a contact, status images, notifications on a centre of its
// own) over the Skype client's text command interface. It queues commands,
// matches prefixed replies to them, parses replies and notifications and
// keeps an information cache per user.

#include "SkypeConstants.h"
#include "SkypeResponse.h"

#include "platform/addressbook/ABPerson.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class SkypeTransport;

namespace platform {
class NotificationCenter;
}

class SkypeService : public QObject
{
    Q_OBJECT
public:
    // The shared service over the shipped transport, made on first use.
    static SkypeService *sharedInstance();
    // Replaces the shared service (tests); nullptr makes a new one on next use.
    static void setSharedInstance(std::unique_ptr<SkypeService> service);
    static QList<SkypeService *> allServices();
    // The shared service for "Skype" (exactly), else nothing.
    static SkypeService *serviceWithName(const QString &name);
    static platform::NotificationCenter *notificationCenter();

    // The image of a person status; a null image and an empty URL for
    // statuses that have none (6 among them).
    static QUrl imageURLForStatus(int status);
    static QImage imageForStatus(int status);

    explicit SkypeService(std::unique_ptr<SkypeTransport> transport, QObject *parent = nullptr);
    ~SkypeService() override;

    SkypeTransport *transport() const;
    platform::NotificationCenter *center() const;

    QString name() const { return QStringLiteral("Skype"); }
    QString localizedName() const { return name(); }
    QString localizedShortName() const { return name(); }
    // 0 logged out, 2 pausing, 3 connecting, 4 online.
    int status() const;
    int myStatus() const;
    // The client tells no idle time: always nothing.
    std::optional<QDateTime> myIdleTime() const { return std::nullopt; }
    QString myScreenName() const;
    bool canSendCommandToSkype() const;

    QVariantMap infoForScreenName(const QString &screenName) const;
    QList<QVariantMap> infoForAllScreenNames() const;
    QList<QVariantMap> infoForPreferredScreenNames() const { return infoForAllScreenNames(); }

    // Contacts of the address book whose Skype names hold screenName.
    QList<platform::ABPersonPtr> peopleWithScreenName(const QString &screenName) const;
    // The contact's valid Skype names, last first; without any, its phone
    // numbers labelled with "skype" (any case) that are valid names, last first.
    static QStringList screenNamesForPerson(const platform::ABPerson *person);

    // Start a call, a video call or a chat. An invalid name is refused
    // (false). Without a running client the "skype:" URL opens instead.
    bool callTo(const QString &screenName);
    bool videoChatWith(const QString &screenName);
    bool chatWith(const QString &screenName);

    // The command queue: prefixed commands answer the response that waits
    // for their reply.
    SkypeResponsePtr enqueueCommand(const QString &command, bool sendImmediately = false);
    SkypeResponsePtr enqueueCommand(const QString &command, bool prefixCommand, bool sendImmediately);
    QString dequeueCommand();
    QString dequeueResponse();
    QStringList pendingCommands() const;
    std::optional<QString> sendCommandToSkypeImmediately(bool immediately);
    // Queues a reply or notification of the client and processes the queue.
    void enqueueResponse(const QString &text);

    // What the service tells about itself to the client.
    QString clientApplicationName() const;

    // Delay before a refused attach is tried again (30 s; tests shorten it).
    void setReattachDelay(int milliseconds);

Q_SIGNALS:
    // Every processed reply: the reply text for a matched one, the new
    // response for a notification.
    void skypeResponseReceived(const SkypeResponsePtr &response);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
