#include "WEMKSendEmail.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKRFC822.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A bare address that may travel in a URL or on a command line: a usable
// envelope address without URL delimiters, never looking like an option.
bool isHandOverAddress(const QString &address)
{
    return platform::SmtpClient::isValidEnvelopeAddress(address) && !address.startsWith(QLatin1Char('-'))
        && !address.contains(QLatin1Char('?')) && !address.contains(QLatin1Char('&'))
        && !address.contains(QLatin1Char('#'));
}

std::optional<QStringList> handOverAddresses(const QVariant &list)
{
    const QStringList addresses = WEMKRFC822::bareAddresses(list);
    for (const QString &a : addresses) {
        if (!isHandOverAddress(a)) {
            platform::log(QStringLiteral("[WexaEmailKit] *** Unusable recipient address: %1 ***").arg(a));
            return std::nullopt;
        }
    }
    return addresses;
}

// A recipient list (or a single text) with at least one entry, blank or not.
bool hasEntries(const QVariant &list)
{
    if (list.typeId() == QMetaType::QString)
        return !list.toString().isEmpty();
    return list.canConvert<QVariantList>() && !list.toList().isEmpty();
}

QString joinedAddresses(const QStringList &addresses)
{
    return addresses.join(QStringLiteral(", "));
}

} // namespace

QUrl WEMKSendEmail::mailtoUrl(const WCMKEmail &email)
{
    const std::optional<QStringList> to = handOverAddresses(email.valueForProperty(kWCMKEmailRecipientsProperty));
    if (!to)
        return {};
    QByteArray text = "mailto:";
    for (qsizetype i = 0; i < to->size(); ++i) {
        if (i)
            text += ',';
        text += QUrl::toPercentEncoding(to->at(i), "@");
    }
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

bool WEMKSendEmail::sendEmail(const WCMKEmail &email)
{
    const QUrl url = mailtoUrl(email);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

QStringList WEMKSendEmail::unusableAddresses(const WCMKEmail &email)
{
    QStringList unusable;
    for (const QString &property : {kWCMKEmailRecipientsProperty, kWCMKEmailCcProperty, kWCMKEmailBccProperty}) {
        for (const QString &address : WEMKRFC822::bareAddresses(email.valueForProperty(property)))
            if (!isHandOverAddress(address))
                unusable << address;
    }
    return unusable;
}

std::optional<QStringList> WEMKSendEmail::xdgEmailArguments(const WCMKEmail &email)
{
    const auto to = handOverAddresses(email.valueForProperty(kWCMKEmailRecipientsProperty));
    const auto cc = handOverAddresses(email.valueForProperty(kWCMKEmailCcProperty));
    const auto bcc = handOverAddresses(email.valueForProperty(kWCMKEmailBccProperty));
    if (!to || !cc || !bcc)
        return std::nullopt;
    QStringList args{QStringLiteral("--utf8")};
    const QString subject = email.valueForProperty(kWCMKEmailTitleProperty).toString();
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    QString body = email.valueForProperty(kWCMKEmailTextBodyProperty).toString();
    if (body.isEmpty())
        body = WFKStringAdditions::flattenHTML(email.valueForProperty(kWCMKEmailHtmlBodyProperty).toString(), true);
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    for (const QString &a : *cc)
        args << QStringLiteral("--cc") << a;
    for (const QString &a : *bcc)
        args << QStringLiteral("--bcc") << a;
    for (const QVariant &path : email.valueForProperty(kWCMKEmailFilesProperty).toList()) {
        if (QFileInfo(path.toString()).isFile())
            args << QStringLiteral("--attach") << QFileInfo(path.toString()).absoluteFilePath();
    }
    for (const QString &a : *to)
        args << QStringLiteral("--to") << a;
    return args;
}

bool WEMKSendEmail::sendUsingMailAppEmail(const WCMKEmail &email, bool, QObject *context, HandOverDone done, int timeoutMs)
{
    const std::optional<QStringList> args = xdgEmailArguments(email);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!args || program.isEmpty()) {
        if (program.isEmpty())
            platform::log(QStringLiteral("[WexaEmailKit] *** xdg-email is not installed ***"));
        return false;
    }
    // The process is not owned by the caller: it may outlive the hand-over's answer.
    auto *process = new QProcess;
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    auto answered = std::make_shared<bool>(false);
    QPointer<QObject> guard = context;
    const bool hasContext = context != nullptr;
    auto answer = [answered, guard, hasContext, done](bool ok, const QString &detail) {
        if (std::exchange(*answered, true) || !done || (hasContext && !guard))
            return;
        done(ok, detail);
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && code == 0;
        answer(ok, ok ? QString() : QString::fromLocal8Bit(process->readAllStandardError()).trimmed());
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            answer(false, process->errorString());
            process->deleteLater();
        }
    });
    QObject::connect(timer, &QTimer::timeout, process, [answer] {
        answer(true, QStringLiteral("The mail program is still opening the message."));
    });
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(program, *args);
    timer->start(timeoutMs);
    return true;
}

platform::SmtpSettings WEMKSendEmail::smtpSettings(const QString &smtp, const QString &login, const QString &password,
    bool enableSSL)
{
    platform::SmtpSettings s;
    QString host = smtp.trimmed();
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && host.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const uint port = host.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port < 65536) {
            s.port = quint16(port);
            host = host.left(colon);
        }
    }
    // A server text that is there but empty stays a text (it passes the
    // check for a missing server and fails to connect); only no text at all
    // is no server.
    s.host = smtp.isNull() ? QString() : host.isNull() ? QStringLiteral("") : host;
    s.tlsRequired = enableSSL;
    s.login = login;
    s.password = password;
    return s;
}

std::optional<WEMKError> WEMKSendEmail::errorForSmtpResult(const platform::SmtpResult &result)
{
    using Outcome = platform::SmtpResult::Outcome;
    QString reason;
    QString message;
    switch (result.outcome) {
    case Outcome::Sent:
        return std::nullopt;
    case Outcome::PartiallyRefused:
        return WEMKError::make(kWEMKSMTPRecipientsRefused,
            QStringLiteral("The message was sent to the other recipients, but the server refused: %1")
                .arg(joinedAddresses(result.refusedRecipients)));
    case Outcome::RecipientsRefused:
        return WEMKError::make(kWEMKSMTPRecipientsRefused,
            QStringLiteral("The server refused every recipient: %1").arg(joinedAddresses(result.refusedRecipients)));
    case Outcome::Unreachable:
        // No SMTP exchange took place at all: the plain failure to send,
        // with what the connection said.
        reason = WEMKErrorText::kCannotSendSMTP;
        break;
    case Outcome::ConnectError:
        reason = kWEMKSMTPConnectError;
        message = QStringLiteral("Cannot connect to the server");
        break;
    case Outcome::TlsError:
        reason = kWEMKSMTPSSLError;
        message = QStringLiteral("SMTP SSL extension not supported by server");
        break;
    case Outcome::AuthError:
        reason = kWEMKSMTPAuthError;
        message = QStringLiteral("SMTP AUTH extension not supported by server");
        break;
    case Outcome::Disconnected:
        reason = kWEMKSMTPServerDisconnected;
        message = QStringLiteral("The server unexpectedly disconnected.");
        break;
    case Outcome::HeloError:
        reason = kWEMKSMTPHeloError;
        message = QStringLiteral("The server does not respond to HELO");
        break;
    case Outcome::SenderRefused:
        reason = kWEMKSMTPSenderRefused;
        break;
    case Outcome::DataError:
        reason = kWEMKSMTPDataError;
        break;
    case Outcome::UnknownError:
        reason = kWEMKSMTPUnknownError;
        break;
    }
    // The fixed message first, then what the server or the connection said.
    if (!result.detail.isEmpty())
        message = message.isEmpty() ? result.detail : message + QLatin1Char('\n') + result.detail;
    return WEMKError::make(reason, message);
}

bool WEMKSendEmail::sendEmailWithSMTP(const WCMKEmail &email, const platform::SmtpSettings &settings, QObject *context,
    SMTPDone done)
{
    // Missing means absent or empty: a sender or a recipient entry that is
    // there but holds no address is refused below, as a server would.
    const QString senderText = email.valueForProperty(kWCMKEmailSenderProperty).toString();
    const bool anyRecipient = hasEntries(email.valueForProperty(kWCMKEmailRecipientsProperty))
        || hasEntries(email.valueForProperty(kWCMKEmailCcProperty))
        || hasEntries(email.valueForProperty(kWCMKEmailBccProperty));
    if (senderText.isEmpty() || !anyRecipient) {
        platform::log(QStringLiteral("[WexaEmailKit] *** No sender/recipients ***"));
        return false;
    }
    if (settings.host.isNull()) {
        platform::log(QStringLiteral("[WexaEmailKit] *** No smtp server ***"));
        return false;
    }
    // Addresses go into the envelope as they stand, or not at all.
    const QString sender = WEMKRFC822::parseRecipient(senderText).address;
    if (!platform::SmtpClient::isValidEnvelopeAddress(sender)) {
        done(WEMKError::make(kWEMKSMTPSenderRefused,
            QStringLiteral("The sender address cannot be used: %1").arg(sender.isEmpty() ? senderText : sender)));
        return true;
    }
    const QStringList recipients = WEMKRFC822::envelopeRecipients(email);
    if (recipients.isEmpty()) {
        done(WEMKError::make(kWEMKSMTPRecipientsRefused, QStringLiteral("The e-mail has no recipient address.")));
        return true;
    }
    const QStringList unusable = platform::SmtpClient::unusableEnvelopeAddresses(recipients);
    if (!unusable.isEmpty()) {
        done(WEMKError::make(kWEMKSMTPRecipientsRefused,
            QStringLiteral("These recipient addresses cannot be used: %1").arg(joinedAddresses(unusable))));
        return true;
    }
    QString buildError;
    const QByteArray message = WEMKRFC822::smtpRFC822(email, &buildError);
    if (message.isEmpty()) {
        done(WEMKError::make(WEMKErrorText::kNoRFC822, buildError));
        return true;
    }
    platform::SmtpClient::send(settings, sender, recipients, message, context,
        [done](const platform::SmtpResult &result) { done(errorForSmtpResult(result)); });
    return true;
}
