#include "platform/mail/SmtpClient.h"

#include "platform/mail/SmtpSession_p.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr qsizetype kMaximumReplyLine = 4096;
constexpr int kMaximumReplyLines = 200;
constexpr qsizetype kFlushedAtOnce = 64 * 1024;

QString ehloName()
{
    // The host's own name when it is a plain DNS name, else an address literal.
    const QString name = QSysInfo::machineHostName();
    static const QRegularExpression dnsName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,250}[A-Za-z0-9])?$"));
    return dnsName.match(name).hasMatch() ? name : QStringLiteral("[127.0.0.1]");
}

QString replyText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool SmtpClient::isValidEnvelopeAddress(const QString &address)
{
    if (address.isEmpty() || address.size() > 320)
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char(',') || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
    }
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    return at > 0 && at < address.size() - 1;
}

QStringList SmtpClient::unusableEnvelopeAddresses(const QStringList &addresses)
{
    QStringList unusable;
    for (const QString &address : addresses)
        if (!isValidEnvelopeAddress(address))
            unusable << address;
    return unusable;
}

QByteArray SmtpClient::dataBlock(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 40 + 8);
    bool lineStart = true;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const char c = message.at(i);
        if (lineStart && c == '.')
            out.append('.');
        if (c == '\r') {
            // A lone CR becomes a line end as well; CRLF passes once.
            out.append("\r\n");
            if (i + 1 < message.size() && message.at(i + 1) == '\n')
                ++i;
            lineStart = true;
        } else if (c == '\n') {
            out.append("\r\n");
            lineStart = true;
        } else {
            out.append(c);
            lineStart = false;
        }
    }
    if (!lineStart)
        out.append("\r\n");
    out.append(".\r\n");
    return out;
}

void SmtpClient::send(const SmtpSettings &settings, const QString &from, const QStringList &recipients,
    const QByteArray &data, QObject *context, std::function<void(const SmtpResult &)> done)
{
    qRegisterMetaType<platform::SmtpResult>();
    auto *session = new SmtpSession(settings, from, recipients, data);
    session->moveToThread(SmtpSession::workerThread());
    QObject::connect(session, &SmtpSession::finished, context,
        [done = std::move(done)](const SmtpResult &result) {
            if (done)
                done(result);
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(session, &SmtpSession::start, Qt::QueuedConnection);
}

// --- SmtpSession ---------------------------------------------------------

namespace {

QThread *s_workerThread = nullptr;

void stopWorkerThread()
{
    if (s_workerThread) {
        s_workerThread->quit();
        s_workerThread->wait();
    }
}

// How long a connection waits for the next message before it says QUIT.
constexpr int kIdleConnectionMs = 2000;

// A connection kept open after a message, for the next one to the same
// server. Only the worker thread touches the list.
struct IdleConnection
{
    QSslSocket *socket = nullptr;
    SmtpSettings settings;
    QStringList capabilities;
    QTimer *timer = nullptr;
    QList<QMetaObject::Connection> watches;
};

QList<IdleConnection> &idleConnections()
{
    static QList<IdleConnection> idle;
    return idle;
}

bool sameServer(const SmtpSettings &a, const SmtpSettings &b)
{
    return a.host == b.host && a.effectivePort() == b.effectivePort() && a.tlsRequired == b.tlsRequired
        && a.login == b.login && a.password == b.password && a.extraCaCertificates == b.extraCaCertificates;
}

void forgetIdle(QSslSocket *socket)
{
    idleConnections().removeIf([socket](const IdleConnection &c) { return c.socket == socket; });
}

// Parks a connection whose last answer was read; it closes itself with QUIT
// when no message comes for it in time, and leaves when the server closes it.
void parkConnection(QSslSocket *socket, const SmtpSettings &settings, const QStringList &capabilities)
{
    socket->setParent(nullptr);
    IdleConnection idle{socket, settings, capabilities, new QTimer(socket), {}};
    idle.timer->setSingleShot(true);
    const auto gone = [socket] {
        forgetIdle(socket);
        socket->deleteLater();
    };
    idle.watches << QObject::connect(idle.timer, &QTimer::timeout, socket, [socket] {
        forgetIdle(socket);
        socket->write("QUIT\r\n");
        socket->disconnectFromHost();
    });
    idle.watches << QObject::connect(socket, &QAbstractSocket::disconnected, socket, gone);
    idle.watches << QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, gone);
    idle.timer->start(kIdleConnectionMs);
    idleConnections().append(idle);
}

// A parked connection to the same server that has said nothing since (a
// server that ends an idle connection says so first), taken out of the list.
QSslSocket *takeIdleConnection(const SmtpSettings &settings, QStringList *capabilities)
{
    QList<IdleConnection> &idle = idleConnections();
    for (qsizetype i = 0; i < idle.size(); ++i) {
        if (!sameServer(idle.at(i).settings, settings))
            continue;
        const IdleConnection found = idle.takeAt(i);
        for (const QMetaObject::Connection &watch : found.watches)
            QObject::disconnect(watch);
        delete found.timer;
        if (found.socket->state() != QAbstractSocket::ConnectedState || found.socket->bytesAvailable() > 0) {
            found.socket->abort();
            found.socket->deleteLater();
            return nullptr;
        }
        *capabilities = found.capabilities;
        return found.socket;
    }
    return nullptr;
}

// Exchanges under way, and those waiting to go on the connection of one of
// them (followsEarlier). Only the worker thread touches the lists.
QList<SmtpSession *> &runningSessions()
{
    static QList<SmtpSession *> running;
    return running;
}

struct WaitingSession
{
    QPointer<SmtpSession> session;
    SmtpSettings settings;
};

QList<WaitingSession> &waitingSessions()
{
    static QList<WaitingSession> waiting;
    return waiting;
}

bool waiterFor(const SmtpSettings &settings)
{
    return std::any_of(waitingSessions().cbegin(), waitingSessions().cend(),
        [&](const WaitingSession &w) { return w.session && sameServer(w.settings, settings); });
}

// The first session waiting for a connection to this server, out of the list.
SmtpSession *takeWaiter(const SmtpSettings &settings)
{
    QList<WaitingSession> &waiting = waitingSessions();
    waiting.removeIf([](const WaitingSession &w) { return !w.session; });
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        if (sameServer(waiting.at(i).settings, settings))
            return waiting.takeAt(i).session.data();
    }
    return nullptr;
}

} // namespace

QThread *SmtpSession::workerThread()
{
    struct Worker
    {
        QThread thread;
        Worker()
        {
            thread.setObjectName(QStringLiteral("SMTP"));
            // Connections still kept open go with the thread.
            QObject::connect(&thread, &QThread::finished, &thread, [] {
                for (const IdleConnection &idle : std::as_const(idleConnections()))
                    delete idle.socket;
                idleConnections().clear();
            }, Qt::DirectConnection);
            thread.start();
            s_workerThread = &thread;
            // Exchanges still open end with the application, while it exists.
            qAddPostRoutine(stopWorkerThread);
        }
        ~Worker()
        {
            stopWorkerThread();
            s_workerThread = nullptr;
        }
    };
    static Worker worker;
    return &worker.thread;
}

SmtpSession::SmtpSession(SmtpSettings settings, QString from, QStringList recipients, QByteArray data)
    : m_settings(std::move(settings))
    , m_from(std::move(from))
    , m_recipients(std::move(recipients))
    , m_data(std::move(data))
{
}

SmtpSession::~SmtpSession() = default;

void SmtpSession::start()
{
    // Addresses go into the envelope as they stand, or not at all: a line
    // break in one would be a command of its own.
    if (!SmtpClient::isValidEnvelopeAddress(m_from)) {
        finish(SmtpResult::Outcome::SenderRefused, QStringLiteral("The sender address cannot be used: %1").arg(m_from));
        return;
    }
    const QStringList unusable = SmtpClient::unusableEnvelopeAddresses(m_recipients);
    if (!unusable.isEmpty() || m_recipients.isEmpty()) {
        m_refused = unusable;
        finish(SmtpResult::Outcome::RecipientsRefused, unusable.isEmpty()
                ? QStringLiteral("There is no recipient.")
                : QStringLiteral("These recipient addresses cannot be used: %1").arg(unusable.join(QStringLiteral(", "))));
        return;
    }

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SmtpSession::onTimeout);

    if (m_settings.host.trimmed().isEmpty()) {
        finish(SmtpResult::Outcome::ConnectError, QStringLiteral("No server is set."));
        return;
    }
    if (m_settings.followsEarlier) {
        const bool earlierUnderWay = std::any_of(runningSessions().cbegin(), runningSessions().cend(),
            [this](const SmtpSession *s) { return sameServer(s->m_settings, m_settings); });
        if (earlierUnderWay) {
            waitingSessions().append({this, m_settings});
            return;
        }
    }
    connectOrReuse();
}

void SmtpSession::connectOrReuse()
{
    runningSessions().append(this);
    // The connection an earlier message left open goes on with this one.
    if (QSslSocket *open = takeIdleConnection(m_settings, &m_capabilities)) {
        m_socket = open;
        m_socket->setParent(this);
        m_reused = true;
        connectSocket();
        sendMailFrom();
        return;
    }
    connectFresh();
}

void SmtpSession::connectFresh()
{
    m_socket = new QSslSocket(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!m_settings.extraCaCertificates.isEmpty())
        configuration.addCaCertificates(m_settings.extraCaCertificates);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    m_socket->setSslConfiguration(configuration);
    m_socket->setPeerVerifyName(m_settings.host);
    connectSocket();
    m_step = Step::Connecting;
    expectWithin();
    if (m_settings.effectivePort() == 465)
        m_socket->connectToHostEncrypted(m_settings.host, 465);
    else
        m_socket->connectToHost(m_settings.host, m_settings.effectivePort());
}

void SmtpSession::connectSocket()
{
    connect(m_socket, &QSslSocket::connected, this, &SmtpSession::onConnected);
    connect(m_socket, &QSslSocket::encrypted, this, &SmtpSession::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpSession::onReadyRead);
    connect(m_socket, &QSslSocket::errorOccurred, this, &SmtpSession::onSocketError);
    connect(m_socket, &QSslSocket::disconnected, this, &SmtpSession::onSocketError);
    // The upload of the message restarts the clock with each step forward.
    const auto progress = [this] {
        if (m_step == Step::DataBody)
            expectWithin();
    };
    connect(m_socket, &QSslSocket::bytesWritten, this, progress);
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, progress);
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Never ignored: the handshake fails and the socket reports it.
        QStringList texts;
        for (const QSslError &e : errors)
            texts << e.errorString();
        m_tlsErrors = texts.join(QStringLiteral("; "));
    });
}

void SmtpSession::expectWithin()
{
    m_timer->start(m_settings.stepTimeoutMs);
}

void SmtpSession::onConnected()
{
    if (m_step != Step::Connecting)
        return;
    m_step = Step::Greeting;
    expectWithin();
}

void SmtpSession::onEncrypted()
{
    if (m_step == Step::TlsHandshake) {
        // Everything learnt before TLS is forgotten (RFC 3207).
        m_capabilities.clear();
        command("EHLO " + ehloName().toLatin1(), Step::Ehlo);
    }
}

SmtpResult::Outcome SmtpSession::failureOutcome() const
{
    switch (m_step) {
    case Step::Connecting:
        return SmtpResult::Outcome::Unreachable;
    case Step::Greeting:
        return SmtpResult::Outcome::ConnectError;
    case Step::StartTls:
    case Step::TlsHandshake:
        return SmtpResult::Outcome::TlsError;
    case Step::AuthPlain:
    case Step::AuthLogin:
    case Step::AuthLoginUser:
    case Step::AuthLoginPassword:
        return SmtpResult::Outcome::AuthError;
    default:
        return SmtpResult::Outcome::Disconnected;
    }
}

void SmtpSession::onSocketError()
{
    if (m_step == Step::Done)
        return;
    SmtpResult::Outcome outcome = failureOutcome();
    // An implicit-TLS handshake fails before the greeting.
    if (!m_tlsErrors.isEmpty() || m_socket->error() == QAbstractSocket::SslHandshakeFailedError)
        outcome = SmtpResult::Outcome::TlsError;
    const QString detail = m_tlsErrors.isEmpty() ? m_socket->errorString() : m_tlsErrors;
    finish(outcome, detail);
}

void SmtpSession::onTimeout()
{
    if (m_step == Step::Done)
        return;
    SmtpResult::Outcome outcome = failureOutcome();
    if (outcome == SmtpResult::Outcome::Disconnected)
        outcome = SmtpResult::Outcome::UnknownError;
    const QString seconds = QString::number(m_settings.stepTimeoutMs / 1000.0, 'g', 3);
    if (m_step == Step::DataBody && m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() > 0)
        finish(outcome, QStringLiteral("The server took no part of the message for %1 seconds.").arg(seconds));
    else
        finish(outcome, QStringLiteral("The server did not answer within %1 seconds.").arg(seconds));
}

void SmtpSession::onReadyRead()
{
    m_buffer.append(m_socket->readAll());
    for (;;) {
        if (m_step == Step::Done)
            return;
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) {
            if (m_buffer.size() > kMaximumReplyLine)
                finish(failureOutcome(), QStringLiteral("The server's answer is too long."));
            return;
        }
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (line.size() < 3 || !ok || (line.size() > 3 && line.at(3) != ' ' && line.at(3) != '-')) {
            finish(failureOutcome(), QStringLiteral("The server's answer is not SMTP: %1").arg(QString::fromLatin1(line.left(200))));
            return;
        }
        m_replyLines << QString::fromUtf8(line);
        if (m_replyLines.size() > kMaximumReplyLines) {
            finish(failureOutcome(), QStringLiteral("The server's answer is too long."));
            return;
        }
        if (line.size() > 3 && line.at(3) == '-')
            continue;
        const QStringList lines = std::exchange(m_replyLines, {});
        handleReply(code, lines);
    }
}

void SmtpSession::command(const QByteArray &line, Step next)
{
    m_step = next;
    writeNow(line + "\r\n");
    expectWithin();
}

void SmtpSession::writeNow(const QByteArray &bytes)
{
    m_socket->write(bytes);
    // Out at once rather than at the event loop's next turn: the server
    // waits on each command. A large message is left to the event loop,
    // which paces it by what the server takes (forcing it out fills the
    // kernel's buffer beyond what the upload's clock can see draining).
    if (bytes.size() <= kFlushedAtOnce)
        m_socket->flush();
}

void SmtpSession::handleReply(int code, const QStringList &lines)
{
    const QString text = replyText(lines);
    switch (m_step) {
    case Step::Greeting:
        if (code != 220)
            return finish(SmtpResult::Outcome::ConnectError, text);
        return command("EHLO " + ehloName().toLatin1(), Step::Ehlo);
    case Step::Ehlo:
        if (code != 250)
            return command("HELO " + ehloName().toLatin1(), Step::Helo);
        m_capabilities.clear();
        for (qsizetype i = 1; i < lines.size(); ++i)
            m_capabilities << lines.at(i).mid(4).trimmed().toUpper();
        return afterEhlo();
    case Step::Helo:
        if (code != 250)
            return finish(SmtpResult::Outcome::HeloError, text);
        m_capabilities.clear();
        return afterEhlo();
    case Step::StartTls:
        if (code != 220)
            return finish(SmtpResult::Outcome::TlsError, text);
        if (!m_buffer.isEmpty() || m_socket->bytesAvailable() > 0) {
            // Text sent before the handshake would be read as if it came over TLS.
            return finish(SmtpResult::Outcome::TlsError, QStringLiteral("The server sent data before TLS started."));
        }
        m_step = Step::TlsHandshake;
        m_sawStartTls = true;
        expectWithin();
        m_socket->startClientEncryption();
        return;
    case Step::AuthPlain:
    case Step::AuthLoginPassword:
        if (code != 235)
            return finish(SmtpResult::Outcome::AuthError, text);
        return sendMailFrom();
    case Step::AuthLogin:
        if (code != 334)
            return finish(SmtpResult::Outcome::AuthError, text);
        return command(m_settings.login.toUtf8().toBase64(), Step::AuthLoginUser);
    case Step::AuthLoginUser:
        if (code != 334)
            return finish(SmtpResult::Outcome::AuthError, text);
        return command(m_settings.password.toUtf8().toBase64(), Step::AuthLoginPassword);
    case Step::MailFrom:
        if (code != 250)
            return finish(SmtpResult::Outcome::SenderRefused, text);
        if (m_pipelined) {
            // The recipients' answers follow; the first is for recipient 0.
            m_step = Step::RcptTo;
            m_nextRecipient = 1;
            expectWithin();
            return;
        }
        return sendNextRecipient();
    case Step::RcptTo:
        if (code != 250 && code != 251)
            m_refused << m_recipients.at(m_nextRecipient - 1);
        if (m_pipelined) {
            if (m_nextRecipient < m_recipients.size())
                ++m_nextRecipient;
            else
                m_step = Step::Data;
            expectWithin();
            return;
        }
        return sendNextRecipient();
    case Step::Data:
        if (m_refused.size() == m_recipients.size()) {
            // Pipelined: DATA went out before the refusals came back. A
            // server that takes it anyway gets an empty message, for nobody.
            if (code == 354)
                m_socket->write(".\r\n");
            return finish(SmtpResult::Outcome::RecipientsRefused);
        }
        if (code != 354)
            return finish(SmtpResult::Outcome::DataError, text);
        m_step = Step::DataBody;
        m_dataSent = true;
        writeNow(SmtpClient::dataBlock(m_data));
        expectWithin();
        return;
    case Step::DataBody:
        if (code != 250)
            return finish(SmtpResult::Outcome::DataError, text);
        return finish(m_refused.isEmpty() ? SmtpResult::Outcome::Sent : SmtpResult::Outcome::PartiallyRefused, text);
    case Step::Connecting:
    case Step::TlsHandshake:
    case Step::Done:
        // Nothing is expected now: text before the greeting or during the handshake.
        return finish(failureOutcome(), QStringLiteral("Unexpected answer from the server: %1").arg(text.left(200)));
    }
}

void SmtpSession::afterEhlo()
{
    const bool tlsNeeded = m_settings.tlsRequired || m_settings.hasCredentials();
    if (tlsNeeded && !m_socket->isEncrypted()) {
        if (m_sawStartTls || !m_capabilities.contains(QStringLiteral("STARTTLS")))
            return finish(SmtpResult::Outcome::TlsError, QStringLiteral("The server does not offer STARTTLS."));
        return command("STARTTLS", Step::StartTls);
    }
    if (m_settings.hasCredentials())
        return startAuthentication();
    sendMailFrom();
}

void SmtpSession::startAuthentication()
{
    // Credentials never travel in clear.
    Q_ASSERT(m_socket->isEncrypted());
    if (!m_socket->isEncrypted())
        return finish(SmtpResult::Outcome::TlsError, QStringLiteral("The connection is not encrypted."));
    QStringList mechanisms;
    for (const QString &capability : std::as_const(m_capabilities)) {
        if (capability.startsWith(QLatin1String("AUTH ")) || capability.startsWith(QLatin1String("AUTH=")))
            mechanisms << capability.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    if (mechanisms.contains(QStringLiteral("PLAIN"))) {
        const QByteArray token = '\0' + m_settings.login.toUtf8() + '\0' + m_settings.password.toUtf8();
        return command("AUTH PLAIN " + token.toBase64(), Step::AuthPlain);
    }
    if (mechanisms.contains(QStringLiteral("LOGIN")))
        return command("AUTH LOGIN", Step::AuthLogin);
    finish(SmtpResult::Outcome::AuthError, QStringLiteral("The server offers neither AUTH PLAIN nor AUTH LOGIN."));
}

void SmtpSession::sendMailFrom()
{
    const QByteArray mailFrom = "MAIL FROM:<" + m_from.toUtf8() + '>';
    if (!m_capabilities.contains(QStringLiteral("PIPELINING")))
        return command(mailFrom, Step::MailFrom);
    // The envelope and DATA in one write, their answers read in turn (RFC
    // 2920); the message itself waits for DATA's go-ahead.
    QByteArray batch = mailFrom + "\r\n";
    for (const QString &recipient : std::as_const(m_recipients))
        batch += "RCPT TO:<" + recipient.toUtf8() + ">\r\n";
    batch += "DATA\r\n";
    m_pipelined = true;
    m_nextRecipient = 0;
    m_step = Step::MailFrom;
    writeNow(batch);
    expectWithin();
}

void SmtpSession::sendNextRecipient()
{
    if (m_nextRecipient < m_recipients.size()) {
        const QByteArray address = m_recipients.at(m_nextRecipient++).toUtf8();
        return command("RCPT TO:<" + address + '>', Step::RcptTo);
    }
    if (m_refused.size() == m_recipients.size())
        return finish(SmtpResult::Outcome::RecipientsRefused);
    command("DATA", Step::Data);
}

void SmtpSession::finish(SmtpResult::Outcome outcome, const QString &detail)
{
    if (m_step == Step::Done)
        return;
    const bool sent = outcome == SmtpResult::Outcome::Sent || outcome == SmtpResult::Outcome::PartiallyRefused;
    if (m_reused && !sent && !m_dataSent) {
        // The server may have ended the kept connection in the meantime: the
        // message has not gone out, so it goes again on a connection of its own.
        m_reused = false;
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
        m_buffer.clear();
        m_replyLines.clear();
        m_capabilities.clear();
        m_refused.clear();
        m_nextRecipient = 0;
        m_sawStartTls = false;
        m_pipelined = false;
        m_tlsErrors.clear();
        connectFresh();
        return;
    }
    const bool wasRunning = runningSessions().removeOne(this);
    const bool polite = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
    m_step = Step::Done;
    if (m_timer)
        m_timer->stop();
    SmtpResult result;
    result.outcome = outcome;
    result.detail = detail;
    result.refusedRecipients = m_refused;
    Q_EMIT finished(result);
    if (m_socket) {
        m_socket->disconnect(this);
        if (polite && sent && (m_settings.moreToFollow || waiterFor(m_settings)) && m_buffer.isEmpty()) {
            // The next message comes on this connection.
            parkConnection(m_socket, m_settings, m_capabilities);
        } else if (polite) {
            // The socket outlives the session until its last bytes are out.
            m_socket->setParent(nullptr);
            connect(m_socket, &QAbstractSocket::disconnected, m_socket, &QObject::deleteLater);
            m_socket->write("QUIT\r\n");
            m_socket->disconnectFromHost();
        } else {
            m_socket->abort();
        }
    }
    // The next message for this server goes on (on the parked connection
    // when there is one, else on a new one).
    if (wasRunning) {
        if (SmtpSession *next = takeWaiter(m_settings))
            QMetaObject::invokeMethod(next, &SmtpSession::connectOrReuse, Qt::QueuedConnection);
    }
    deleteLater();
}

} // namespace platform
