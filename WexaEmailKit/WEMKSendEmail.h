#pragma once

#include "WEMKError.h"

#include "platform/mail/SmtpClient.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;
class WCMKEmail;

// Hands composed e-mails to something that delivers them: the user's mail
// program (a "mailto:" URL or xdg-email) or an SMTP server. Class operations
// only; nothing waits for a network or a program.
class WEMKSendEmail
{
public:
    WEMKSendEmail() = delete;

    // The RFC 6068 URL of the e-mail's recipients: "mailto:" and their bare
    // addresses, percent-encoded, joined with ","; empty when an address
    // cannot go into a URL safely.
    static QUrl mailtoUrl(const WCMKEmail &email);
    // Opens mailtoUrl with the desktop's mail program: whether it was opened.
    static bool sendEmail(const WCMKEmail &email);
    // The To, Cc and Bcc addresses that cannot be handed to a mail program
    // (no plain address, or one holding URL delimiters), in that order.
    static QStringList unusableAddresses(const WCMKEmail &email);

    // The xdg-email arguments for an e-mail: subject, body, Cc, Bcc,
    // attachments and To; nothing when an address is unusable.
    static std::optional<QStringList> xdgEmailArguments(const WCMKEmail &email);
    // Opens a new message in the user's mail program with xdg-email. The
    // program shows it for the user to send: no mail program on this desktop
    // can be told to send without showing it, so display is only a wish.
    // Answers whether xdg-email was started; done (when given) says later
    // whether it handed the message over.
    using HandOverDone = std::function<void(bool handedOver, const QString &detail)>;
    // xdg-email still running after timeoutMs counts as handed over: some
    // handlers only return when the mail program is closed.
    static constexpr int kHandOverTimeoutMs = 20000;
    static bool sendUsingMailAppEmail(const WCMKEmail &email, bool display, QObject *context = nullptr,
        HandOverDone done = {}, int timeoutMs = kHandOverTimeoutMs);

    // The SMTP settings of a server text ("host" or "host:port") and the
    // controller's fields: port 587 with the SSL flag, else 25.
    static platform::SmtpSettings smtpSettings(const QString &smtp, const QString &login, const QString &password,
        bool enableSSL);
    // Delivers the e-mail to an SMTP server. Answers false, having started
    // nothing, without a sender, without any recipient or without a server
    // (a null host; an empty server text passes and fails to connect);
    // otherwise done is called once (on context's thread) with the error, or
    // nothing when the server took the message.
    using SMTPDone = std::function<void(const std::optional<WEMKError> &error)>;
    static bool sendEmailWithSMTP(const WCMKEmail &email, const platform::SmtpSettings &settings, QObject *context,
        SMTPDone done);
    // The error an SMTP exchange ended with; nothing for a complete success.
    static std::optional<WEMKError> errorForSmtpResult(const platform::SmtpResult &result);
};
