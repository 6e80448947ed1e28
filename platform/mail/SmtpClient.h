#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace platform {

struct SmtpSettings
{
    QString host;
    // 0: 587 when tlsRequired, else 25. 465 speaks TLS from the first byte;
    // any other port upgrades with STARTTLS.
    quint16 port = 0;
    // STARTTLS is required (the exchange fails without it). It is required
    // anyway whenever credentials are set: they are only ever sent over TLS.
    bool tlsRequired = false;
    QString login;
    QString password;
    // Every step (connecting, each command's answer, the TLS handshake) must
    // end within this time; while the message goes out, the time runs from
    // the last bytes the server took, so a large message on a slow link
    // fails only when the upload stalls.
    int stepTimeoutMs = 60000;
    // Trusted beside the system's certificate authorities (a private CA).
    QList<QSslCertificate> extraCaCertificates;
    // More messages for the same server follow at once: after this one the
    // connection stays open a moment for the next (a new MAIL FROM on it,
    // with no new connection, greeting, EHLO or login), then ends with QUIT.
    bool moreToFollow = false;
    // Handed over while an earlier message to the same server is still under
    // way: this one waits for that exchange and goes on its connection (which
    // then stays open for it) rather than opening another beside it.
    bool followsEarlier = false;

    bool hasCredentials() const { return !login.isEmpty() && !password.isEmpty(); }
    quint16 effectivePort() const { return port ? port : (tlsRequired ? 587 : 25); }
};

struct SmtpResult
{
    enum class Outcome {
        Sent,              // every recipient accepted
        PartiallyRefused,  // sent, but refusedRecipients were refused
        Unreachable,       // no connection: the server's name not found, refused, no answer
        ConnectError,      // connected, but the server's greeting was refused or never came
        TlsError,          // no STARTTLS, or the server's certificate was not trusted
        AuthError,         // no usable AUTH mechanism, or the login was refused
        Disconnected,      // the server closed the connection during the exchange
        HeloError,         // EHLO and HELO refused
        SenderRefused,
        RecipientsRefused, // every recipient refused
        DataError,
        UnknownError,      // anything else, a step that timed out included
    };
    Outcome outcome = Outcome::UnknownError;
    // What went wrong, for people: the server's answer, the TLS error, the timeout.
    QString detail;
    QStringList refusedRecipients;

    bool isSuccess() const { return outcome == Outcome::Sent || outcome == Outcome::PartiallyRefused; }
};

// Delivers one message to an SMTP server. The exchange runs on a worker
// thread of its own; done is called on context's thread, once, when it ends
// (never when context is gone by then). Nothing blocks the caller.
class SmtpClient
{
public:
    // from and every recipient are bare addresses; data is the message with
    // LF or CRLF line ends (made CRLF and dot-stuffed on the way). An address
    // that isValidEnvelopeAddress refuses ends the exchange before it starts
    // (SenderRefused, or RecipientsRefused naming the addresses).
    static void send(const SmtpSettings &settings, const QString &from, const QStringList &recipients,
        const QByteArray &data, QObject *context, std::function<void(const SmtpResult &)> done);

    // A bare address that can go into MAIL FROM or RCPT TO as it stands: no
    // blanks, controls, angle brackets or commas, one "@" with text on both sides.
    static bool isValidEnvelopeAddress(const QString &address);
    // Those of addresses that isValidEnvelopeAddress refuses, in order.
    static QStringList unusableEnvelopeAddresses(const QStringList &addresses);
    // The message made CRLF, dot-stuffed and closed with "\r\n.\r\n".
    static QByteArray dataBlock(const QByteArray &message);
};

} // namespace platform
