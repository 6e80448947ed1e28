#pragma once

// Internal: one SMTP exchange, living on the SMTP worker thread.

#include "platform/mail/SmtpClient.h"

#include <QObject>
#include <QPointer>
#include <QSslError>

class QSslSocket;
class QTimer;

namespace platform {

class SmtpSession : public QObject
{
    Q_OBJECT
public:
    SmtpSession(SmtpSettings settings, QString from, QStringList recipients, QByteArray data);
    ~SmtpSession() override;

    // The thread every exchange runs on (started on first use).
    static QThread *workerThread();

public Q_SLOTS:
    void start();

Q_SIGNALS:
    void finished(const platform::SmtpResult &result);

private:
    enum class Step {
        Connecting, Greeting, Ehlo, Helo, StartTls, TlsHandshake, AuthPlain, AuthLogin, AuthLoginUser,
        AuthLoginPassword, MailFrom, RcptTo, Data, DataBody, Done,
    };

    void connectSocket();
    void connectFresh();
    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onSocketError();
    void onTimeout();
    void handleReply(int code, const QStringList &lines);
    void afterEhlo();
    void startAuthentication();
    void sendMailFrom();
    // Opens a connection, or goes on with the one an earlier message left.
    void connectOrReuse();
    void sendNextRecipient();
    void command(const QByteArray &line, Step next);
    void writeNow(const QByteArray &bytes);
    void expectWithin();
    void finish(SmtpResult::Outcome outcome, const QString &detail = {});
    // What a failure at the current step is reported as.
    SmtpResult::Outcome failureOutcome() const;

    SmtpSettings m_settings;
    QString m_from;
    QStringList m_recipients;
    QByteArray m_data;

    QSslSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    Step m_step = Step::Connecting;
    QByteArray m_buffer;
    QStringList m_replyLines;
    QStringList m_capabilities;
    bool m_sawStartTls = false;
    int m_nextRecipient = 0;
    QStringList m_refused;
    QString m_tlsErrors;
    bool m_reused = false;   // the connection of an earlier message
    bool m_dataSent = false; // the message has gone out (a retry could send it twice)
    // MAIL FROM, every RCPT TO and DATA went out together (the server offers
    // PIPELINING); their answers come back in that order.
    bool m_pipelined = false;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::SmtpResult)
