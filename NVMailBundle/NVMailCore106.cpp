#include "NVMailCore106.h"

#include "NVMailAccount.h"
#include "NVSentCopy.h"

#include "platform/foundation/HexColor.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/DistributedNotificationListener.h"
#include "platform/keychain/Keychain.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MaildirKeywords.h"
#include "platform/mail/MaildirTrash.h"
#include "platform/mail/MessageIdLookup.h"
#include "platform/mail/SmtpClient.h"
#include "platform/sound/Sound.h"
#include "platform/foundation/InstallLayout.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>

namespace {

QVariantMap userInfoOf(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

QStringList stringsOf(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QStringList>(value.value<QDBusArgument>());
    return value.toStringList();
}

QByteArray bytesOf(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QByteArray>(value.value<QDBusArgument>());
    return value.toByteArray();
}

// The Bcc header names blind recipients: they go into the envelope only.
QByteArray withoutBcc(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size());
    qsizetype position = 0;
    bool dropping = false;
    while (position < message.size()) {
        qsizetype end = message.indexOf('\n', position);
        end = end < 0 ? message.size() : end + 1;
        const QByteArray line = message.mid(position, end - position);
        if (line == "\n" || line == "\r\n") {
            out += message.mid(position);
            return out;
        }
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        if (!continuation)
            dropping = line.size() >= 4 && qstrnicmp(line.constData(), "bcc:", 4) == 0;
        if (!dropping)
            out += line;
        position = end;
    }
    return out;
}

} // namespace

struct NVMailCore106::Private
{
    NVMailSettings settings;
    QDBusConnection bus;
    std::unique_ptr<platform::DistributedNotificationListener> listener{};
    PasswordProvider passwords;
    QList<QByteArray> queue;
    bool delivering = false;
};

NVMailCore106::NVMailCore106(const NVMailSettings &settings, const QDBusConnection &bus, QObject *parent)
    : QObject(parent), d(new Private{settings, bus, {}, {}, {}, false})
{
    platform::log(QStringLiteral("[%1 loaded]").arg(QString::fromLatin1(metaObject()->className())));
    d->passwords = [](const NVMailAccount &account, QObject *context, std::function<void(const QString &)> done) {
        platform::Keychain::readPassword(QString::fromLatin1(NVMailAccount::passwordService), account.login, context,
                                         [done](const platform::Keychain::Result &result) {
                                             done(result.ok ? result.password : QString());
                                         });
    };
    // Every request posted from now on comes in, in the order posted also
    // before the event loop has first run; the senders are checked on d->bus.
    d->listener = std::make_unique<platform::DistributedNotificationListener>(d->bus);
    connect(d->listener.get(), &platform::DistributedNotificationListener::notificationReceived, this,
            &NVMailCore106::received);
}

NVMailCore106::~NVMailCore106() = default;

void NVMailCore106::setPasswordProvider(PasswordProvider provider)
{
    d->passwords = std::move(provider);
}

bool NVMailCore106::isFromMainProgram(const QDBusMessage &message) const
{
    QDBusConnectionInterface *names = d->bus.interface();
    if (!names)
        return false;
    const QDBusReply<QString> owner = names->serviceOwner(d->settings.mainServiceName);
    if (!owner.isValid() || owner.value() != message.service())
        return false;
    const QDBusReply<uint> uid = names->serviceUid(message.service());
    if (!uid.isValid() || uid.value() != ::getuid())
        return false;
    // The bus name goes to whoever asks first: the process behind it must
    // run the main program itself.
    const QDBusReply<uint> pid = names->servicePid(message.service());
    if (!pid.isValid() || pid.value() == 0)
        return false;
    const QString expected = d->settings.mainExecutable.isEmpty()
        ? platform::InstallLayout::ofRunningProgram().programFolder() + QStringLiteral("/Pelmora")
        : d->settings.mainExecutable;
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid.value())).canonicalFilePath();
    const QString wanted = QFileInfo(expected).canonicalFilePath();
    return !wanted.isEmpty() && running == wanted;
}

void NVMailCore106::received(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2)
        return;
    const QString name = arguments.at(0).toString();
    static const QStringList requests{QStringLiteral("NVSendMessageNotification"),
                                      QStringLiteral("NVTrashMessagesNotification"),
                                      QStringLiteral("NVColorMessagesNotification")};
    if (!requests.contains(name))
        return;
    if (!isFromMainProgram(message)) {
        platform::log(QStringLiteral("NVMailBundle: ignored %1 from %2, which is not Pelmora").arg(name, message.service()));
        return;
    }
    const QVariantMap info = userInfoOf(arguments.at(1));
    if (name == QLatin1String("NVSendMessageNotification")) {
        // A request without its message is only logged.
        if (!info.contains(QStringLiteral("message"))) {
            platform::log(QStringLiteral("[NVMailCore106 NVSendMessage:] the notification does not contain any message! "
                                         "notification:%1")
                              .arg(name));
            return;
        }
        sendMessage(bytesOf(info.value(QStringLiteral("message"))));
    }
    else if (name == QLatin1String("NVTrashMessagesNotification"))
        trashMessages(stringsOf(info.value(QStringLiteral("messageIDs"))));
    else if (name == QLatin1String("NVColorMessagesNotification"))
        colorMessages(stringsOf(info.value(QStringLiteral("messageIDs"))),
                      info.value(QStringLiteral("colorToApply")).toString());
}

platform::MailStore NVMailCore106::store() const
{
    return d->settings.maildirRoots.isEmpty() ? platform::MailStore::fromConfiguration()
                                              : platform::MailStore(d->settings.maildirRoots);
}

int NVMailCore106::trashMessages(const QStringList &messageIds)
{
    const platform::MailStore mailStore = store();
    const QHash<QString, QStringList> found = platform::MessageIdLookup::find(mailStore, QSet<QString>(messageIds.cbegin(), messageIds.cend()));
    int moved = 0;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        for (const QString &path : it.value()) {
            QString error;
            if (mailStore.moveToTrash(path, &error).isEmpty())
                platform::log(QStringLiteral("NVMailBundle: can't move %1 to the trash: %2").arg(path, error));
            else
                ++moved;
        }
    }
    return moved;
}

QString NVMailCore106::keywordForColor(const QString &color)
{
    if (color.isEmpty() || color == QLatin1String("#000000"))
        return {};
    const QColor parsed = platform::colorWithHexadecimalCode(color);
    if (!parsed.isValid())
        return {};
    return QString::fromLatin1(colorKeywordPrefix) + platform::hexadecimalCode(parsed).mid(1);
}

int NVMailCore106::colorMessages(const QStringList &messageIds, const QString &color)
{
    const QString keyword = keywordForColor(color);
    const QHash<QString, QStringList> found =
        platform::MessageIdLookup::find(store(), QSet<QString>(messageIds.cbegin(), messageIds.cend()));
    int changed = 0;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        for (const QString &path : it.value()) {
            QString error;
            if (platform::MaildirKeywords::replaceKeyword(path, QString::fromLatin1(colorKeywordPrefix), keyword, &error)
                    .isEmpty())
                platform::log(QStringLiteral("NVMailBundle: can't colour %1: %2").arg(path, error));
            else
                ++changed;
        }
    }
    return changed;
}

void NVMailCore106::sendMessage(const QByteArray &message)
{
    d->queue.append(message);
    if (!d->delivering)
        deliverNext();
}

void NVMailCore106::deliverNext()
{
    if (d->queue.isEmpty()) {
        d->delivering = false;
        return;
    }
    d->delivering = true;
    const QByteArray data = d->queue.takeFirst();
    const platform::MailMessage message = platform::MailMessage::fromBytes(data);
    if (!message.isValid()) {
        finish(Failed, Failure{}, tr("The message could not be read."));
        return;
    }
    const QString sender = message.senderAddress();
    // The user is told of a message by its To recipients; the Cc and Bcc
    // ones are sent to as well.
    QStringList to;
    for (const platform::MailAddress &address : message.to())
        to << address.address;
    const Failure about{message.messageId(), message.subject(), to};
    const NVMailAccount account = NVMailAccount::choose(
        NVMailAccount::fromDefaults(platform::UserDefaults::standardUserDefaults()), sender);
    if (!account.isValid()) {
        finish(Failed, about, tr("No mail account is set up to send as %1.").arg(sender));
        return;
    }
    const QStringList recipients = message.recipientAddresses();
    // Only the sender's own account keeps the message among its sent ones;
    // one sent through the default account for another sender is not kept.
    const bool keepsCopy = !account.maildir.isEmpty() && account.address.compare(sender, Qt::CaseInsensitive) == 0;
    if (!keepsCopy && !account.maildir.isEmpty())
        platform::log(QStringLiteral("NVMailBundle: no mail account found for message %1 of %2. The message will not be stored.")
                          .arg(message.messageId(), sender));
    auto deliver = [this, data, account, sender, recipients, about, keepsCopy](const QString &password) {
        platform::SmtpSettings smtp;
        smtp.host = account.host;
        smtp.port = account.port;
        smtp.tlsRequired = account.tls;
        smtp.login = account.login;
        smtp.password = password;
        smtp.stepTimeoutMs = d->settings.smtpStepTimeoutMs;
        smtp.extraCaCertificates = d->settings.extraCaCertificates;
        platform::SmtpClient::send(smtp, sender.isEmpty() ? account.address : sender, recipients, withoutBcc(data),
                                   this, [this, data, account, about, keepsCopy](const platform::SmtpResult &result) {
                                       if (!result.isSuccess()) {
                                           finish(result.outcome == platform::SmtpResult::Outcome::AuthError
                                                      ? LoginRefused
                                                      : Failed,
                                                  about, result.detail);
                                           return;
                                       }
                                       QString error;
                                       if (keepsCopy
                                           && NVSentCopy::store(account.maildir, withoutBcc(data), &error).isEmpty())
                                           platform::log(QStringLiteral("NVMailBundle: no copy in Sent: %1").arg(error));
                                       finish(Sent, about, QString());
                                   });
    };
    if (account.login.isEmpty())
        deliver(QString());
    else
        d->passwords(account, this, deliver);
}

QString NVMailCore106::failureText(int result, const QString &subject, const QStringList &recipients)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("NVMailBundleStrings106", source); };
    const QString reason = result == LoginRefused
        ? text("because authentication with Outgoing Mail Server (SMTP) failed. You should send an email with Mail to "
               "authenticate and save the password in Keychain, or check the server is working.")
        : text("for an unknown reason! Please check you are connected to the network and retry!");
    return text("The message with subject: \"%1\"\nrecipients: %2\n\ncould not be sent %3")
        .arg(subject.isEmpty() ? text("No Subject") : subject, recipients.join(QStringLiteral(", ")), reason);
}

void NVMailCore106::finish(int result, const Failure &message, const QString &detail)
{
    const QString &messageId = message.messageId;
    if (result != Sent) {
        platform::log(QStringLiteral("NVMailBundle: message %1 not sent: %2").arg(messageId, detail));
        // Told without waiting: the next delivery goes on at once.
        QDBusMessage notify = QDBusMessage::createMethodCall(d->settings.notificationsService,
                                                             QStringLiteral("/org/freedesktop/Notifications"),
                                                             QStringLiteral("org.freedesktop.Notifications"),
                                                             QStringLiteral("Notify"));
        const QString summary =
            QCoreApplication::translate("NVMailBundleStrings106", "An error occured while sending a message!\n").trimmed();
        notify << QStringLiteral("Pelmora") << uint(0) << QStringLiteral("mail-message-new") << summary
               << failureText(result, message.subject, message.recipients) << QStringList() << QVariantMap() << int(-1);
        d->bus.send(notify);
    } else {
        // A message sent is marked by the desktop's "sent" sound; nothing
        // waits for it, so the next delivery goes on at once.
        const auto play = d->settings.playSound ? d->settings.playSound : platform::Sound::playThemeSound;
        play(QStringLiteral("message-sent-email"));
    }
    platform::DistributedNotificationCenter(d->bus).postNotification(
        QStringLiteral("NVSendMessageResultNotification"),
        {{QStringLiteral("result"), result}, {QStringLiteral("messageID"), messageId}});
    Q_EMIT delivered(result, messageId, detail);
    QMetaObject::invokeMethod(this, &NVMailCore106::deliverNext, Qt::QueuedConnection);
}
