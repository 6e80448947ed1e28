#pragma once

// An SMTP server on the loopback address for tests and benchmarks, scripted
// per case: what it offers, what it refuses, where it hangs or hangs up. It
// records every command with whether it came over TLS.

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

struct SmtpScript
{
    QByteArray greeting = "220 loopback ESMTP ready";
    bool offerStartTls = false;
    bool offerPipelining = false;
    QByteArray authMechanisms = "PLAIN LOGIN"; // empty: no AUTH line
    bool refuseEhlo = false;
    bool refuseHelo = false;
    int startTlsReply = 220;
    int authReply = 235;
    int mailReply = 250;
    QSet<QString> refusedRecipients;
    int dataReply = 354;
    int endOfDataReply = 250;
    // The verb at which the server stops answering, or hangs up.
    QByteArray hangAt;
    QByteArray closeAt;
    bool hangBeforeGreeting = false;
    // A slow reader: at most this many bytes per tick (0: all that comes),
    // and nothing more once it read this many in all (-1: no end).
    int readBytesPerTick = 0;
    int readTickMs = 20;
    qint64 stopReadingAfter = -1;
    // Present the self-signed certificate no test trusts.
    bool rogueCertificate = false;
    // Present a certificate of a trusted authority for another host name.
    bool otherNameCertificate = false;
};

struct SmtpCommand
{
    QByteArray line;
    bool overTls = false;
    // Came in the same read as the command before it, before its answer
    // was out: the client did not wait for it.
    bool pipelined = false;
};

class ScriptedSmtpServer : public QTcpServer
{
public:
    explicit ScriptedSmtpServer(const QString &fixtures, SmtpScript script = {})
        : m_script(std::move(script))
    {
        const QString name = m_script.rogueCertificate ? QStringLiteral("rogue")
            : m_script.otherNameCertificate             ? QStringLiteral("othername")
                                                        : QStringLiteral("server");
        m_certificate = QSslCertificate(readFile(fixtures + QLatin1Char('/') + name + QStringLiteral(".pem")));
        m_key = QSslKey(readFile(fixtures + QLatin1Char('/') + name + QStringLiteral(".key")), QSsl::Rsa);
        listen(QHostAddress::LocalHost, 0);
    }

    SmtpScript &script() { return m_script; }
    const QList<SmtpCommand> &commands() const { return m_commands; }
    QStringList verbs() const
    {
        QStringList out;
        for (const SmtpCommand &c : m_commands)
            out << QString::fromLatin1(c.line.left(c.line.indexOf(' ') < 0 ? c.line.size() : c.line.indexOf(' ')));
        return out;
    }
    QStringList commandsStartingWith(const QByteArray &prefix) const
    {
        QStringList out;
        for (const SmtpCommand &c : m_commands) {
            if (c.line.startsWith(prefix))
                out << QString::fromUtf8(c.line);
        }
        return out;
    }
    const QList<QByteArray> &messages() const { return m_messages; }
    int connections() const { return m_connections; }
    // Connections closed, everything sent on them read.
    int endedConnections() const { return m_ended; }
    // Forget what was recorded (the benchmark reuses one server).
    void clearRecords()
    {
        m_commands.clear();
        m_messages.clear();
    }
    bool recording = true;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone); // the client shows no certificate
        ++m_connections;
        auto *state = new Session;
        state->socket = socket;
        if (m_script.readBytesPerTick > 0) {
            // Qt's buffer and the kernel's kept small, so the client's
            // bytes wait on its side until this side reads them.
            socket->setReadBufferSize(m_script.readBytesPerTick);
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, m_script.readBytesPerTick);
            auto *tick = new QTimer(socket);
            connect(tick, &QTimer::timeout, this, [this, state] { onRead(state); });
            tick->start(m_script.readTickMs);
        } else {
            connect(socket, &QSslSocket::readyRead, this, [this, state] { onRead(state); });
        }
        connect(socket, &QSslSocket::disconnected, socket, [this, socket, state] {
            // What the client sent came before (readyRead precedes this).
            ++m_ended;
            delete state;
            socket->deleteLater();
        });
        if (!m_script.hangBeforeGreeting)
            socket->write(m_script.greeting + "\r\n");
    }

private:
    struct Session
    {
        QSslSocket *socket = nullptr;
        QByteArray buffer;
        bool inData = false;
        bool hung = false;
        int authLoginStep = 0;
        // The transaction so far: a sender taken, recipients taken.
        bool mailTaken = false;
        int recipientsTaken = 0;
        QByteArray data;
        qint64 read = 0;
    };

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void reply(Session *s, int code, const QByteArray &text = "ok")
    {
        s->socket->write(QByteArray::number(code) + ' ' + text + "\r\n");
    }

    void onRead(Session *s)
    {
        qint64 wanted = m_script.readBytesPerTick > 0 ? m_script.readBytesPerTick : s->socket->bytesAvailable();
        if (m_script.stopReadingAfter >= 0)
            wanted = qMin(wanted, m_script.stopReadingAfter - s->read);
        const QByteArray bytes = s->socket->read(qMax<qint64>(wanted, 0));
        s->read += bytes.size();
        s->buffer.append(bytes);
        // Lines are taken by position and the buffer cut once: a large
        // message is many lines.
        qsizetype end;
        qsizetype from = 0;
        bool firstOfRead = true;
        while (!s->hung && (end = s->buffer.indexOf("\r\n", from)) >= 0) {
            const QByteArray line = s->buffer.mid(from, end - from);
            from = end + 2;
            if (s->inData) {
                if (line == ".") {
                    s->inData = false;
                    if (recording)
                        m_messages << s->data;
                    s->data.clear();
                    reply(s, m_script.endOfDataReply);
                } else {
                    s->data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
                }
                continue;
            }
            if (recording)
                m_commands << SmtpCommand{line, s->socket->isEncrypted(), !firstOfRead};
            firstOfRead = false;
            if (s->authLoginStep > 0) {
                if (s->authLoginStep++ == 1)
                    reply(s, 334, "UGFzc3dvcmQ6");
                else {
                    s->authLoginStep = 0;
                    reply(s, m_script.authReply);
                }
                continue;
            }
            const QByteArray verb = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
            if (!m_script.hangAt.isEmpty() && verb == m_script.hangAt) {
                s->hung = true;
                return;
            }
            if (!m_script.closeAt.isEmpty() && verb == m_script.closeAt) {
                s->socket->disconnectFromHost();
                return;
            }
            if (verb == "EHLO") {
                if (m_script.refuseEhlo) {
                    reply(s, 502, "no EHLO");
                    continue;
                }
                QByteArray text = "250-loopback\r\n";
                if (m_script.offerStartTls && !s->socket->isEncrypted())
                    text += "250-STARTTLS\r\n";
                if (m_script.offerPipelining)
                    text += "250-PIPELINING\r\n";
                if (!m_script.authMechanisms.isEmpty())
                    text += "250-AUTH " + m_script.authMechanisms + "\r\n";
                text += "250 8BITMIME\r\n";
                s->socket->write(text);
            } else if (verb == "HELO") {
                reply(s, m_script.refuseHelo ? 501 : 250);
            } else if (verb == "STARTTLS") {
                reply(s, m_script.startTlsReply);
                if (m_script.startTlsReply == 220)
                    s->socket->startServerEncryption();
            } else if (verb == "AUTH") {
                if (line.toUpper().startsWith("AUTH LOGIN")) {
                    s->authLoginStep = 1;
                    reply(s, 334, "VXNlcm5hbWU6");
                } else {
                    reply(s, m_script.authReply);
                }
            } else if (verb == "MAIL") {
                reply(s, m_script.mailReply);
                s->mailTaken = m_script.mailReply == 250;
                s->recipientsTaken = 0;
            } else if (verb == "RCPT") {
                const QString address = QString::fromUtf8(line.mid(line.indexOf('<') + 1).chopped(1));
                const bool refused = !s->mailTaken || m_script.refusedRecipients.contains(address);
                reply(s, !s->mailTaken ? 503 : refused ? 550 : 250);
                s->recipientsTaken += refused ? 0 : 1;
            } else if (verb == "DATA") {
                // As servers must for a pipelining client: no DATA without a recipient.
                const int code = s->recipientsTaken > 0 ? m_script.dataReply : 554;
                reply(s, code);
                s->inData = code == 354;
                s->mailTaken = false;
                s->recipientsTaken = 0;
            } else if (verb == "QUIT") {
                reply(s, 221);
                s->socket->disconnectFromHost();
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                reply(s, 250);
            } else {
                reply(s, 500, "unknown");
            }
        }
        s->buffer.remove(0, from);
    }

    SmtpScript m_script;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QList<SmtpCommand> m_commands;
    QList<QByteArray> m_messages;
    int m_connections = 0;
    int m_ended = 0;
};
