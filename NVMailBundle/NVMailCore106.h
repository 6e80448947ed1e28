#pragma once

#include "platform/mail/MailStore.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDBusMessage;
struct NVMailAccount;

// How the bridge is wired; the defaults are the program's.
struct NVMailSettings
{
    // Requests are taken only from this name's owner, of the same user,
    // running this executable; empty: "Pelmora" beside the bridge's own.
    QString mainServiceName = QStringLiteral("com.norvale.Pelmora");
    QString mainExecutable;
    QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
    // The mailboxes searched for trash and colour requests; empty: the
    // configured mail store.
    QStringList maildirRoots;
    // Trusted beside the system's authorities (tests, private servers).
    QList<QSslCertificate> extraCaCertificates;
    int smtpStepTimeoutMs = 60000;
    // Plays the desktop's sound of that name (the theme's "message-sent-email"
    // marks a message sent); empty: the desktop's sound service.
    std::function<bool(const QString &name)> playSound;
};

// The mail bridge. The main program's three requests arrive as distributed
// notifications on the session bus:
//  - "NVSendMessageNotification" ("message": the RFC 822 data): delivered one
//    at a time through the SMTP server of the sender's account (else the
//    default one) with the password from the secret store, then copied into
//    the account's Sent mailbox. Each result goes back as the notification
//    "NVSendMessageResultNotification" ("result": 5 sent, 1 login refused,
//    0 other; "messageID"); a failure is also shown as a desktop notification
//    naming the message's subject, its To recipients and the reason, which
//    nothing waits for.
//  - "NVTrashMessagesNotification" ("messageIDs"): the messages with those
//    Message-IDs are moved to their account's trash; nothing is deleted.
//  - "NVColorMessagesNotification" ("colorToApply" "#RRGGBB", "messageIDs"):
//    the keyword "$PelmoraColor_RRGGBB" is set; "#000000", a missing or an
//    unreadable colour clears it.
// A notification from any other sender than the owner of the main program's
// name, from another user, or from a process that does not run the main
// program's executable (whoever took the name first) is ignored.
class NVMailCore106 : public QObject
{
    Q_OBJECT

public:
    enum Result { Failed = 0, LoginRefused = 1, Sent = 5 };
    static constexpr const char *colorKeywordPrefix = "$PelmoraColor_";

    using PasswordProvider =
        std::function<void(const NVMailAccount &account, QObject *context, std::function<void(const QString &)> done)>;

    // The requests are heard on bus, or on a session bus connection of the
    // bridge's own when bus is the shared one (DistributedNotificationListener):
    // they keep their order also when posted as the bridge starts.
    explicit NVMailCore106(const NVMailSettings &settings = {},
                           const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~NVMailCore106() override;

    // Replaces the secret store (tests).
    void setPasswordProvider(PasswordProvider provider);

    // The requests themselves, as the notifications carry them.
    void sendMessage(const QByteArray &message);
    int trashMessages(const QStringList &messageIds);
    int colorMessages(const QStringList &messageIds, const QString &color);

    // "$PelmoraColor_RRGGBB", or empty for no colour.
    static QString keywordForColor(const QString &color);
    // What the user is told of a message not sent (result LoginRefused or
    // another failure): its subject ("No Subject" for none), its To
    // recipients and the reason.
    static QString failureText(int result, const QString &subject, const QStringList &recipients);

Q_SIGNALS:
    void delivered(int result, const QString &messageId, const QString &detail);

private Q_SLOTS:
    void received(const QDBusMessage &message);

private:
    bool isFromMainProgram(const QDBusMessage &message) const;
    platform::MailStore store() const;
    void deliverNext();
    // The message a result is about.
    struct Failure
    {
        QString messageId;
        QString subject;
        QStringList recipients;
    };
    void finish(int result, const Failure &message, const QString &detail);

    struct Private;
    std::unique_ptr<Private> d;
};
