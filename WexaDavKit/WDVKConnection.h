#pragma once

#include "WDVKError.h"
#include "WDVKHttpMessage.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;
class WDVKAuthenticationChallenge;
class WDVKConnection;

// What a connection tells the object it serves, on the connection's thread.
class WDVKConnectionDelegate
{
public:
    virtual ~WDVKConnectionDelegate() = default;
    // response is null when the answer is not HTTP.
    virtual void connectionDidReceiveResponse(WDVKConnection *connection, const WDVKHttpResponse *response) = 0;
    virtual void connectionDidReceiveData(WDVKConnection *connection, const QByteArray &data) = 0;
    virtual void connectionDidReceiveAuthenticationChallenge(WDVKConnection *connection,
                                                             WDVKAuthenticationChallenge &challenge) = 0;
    virtual void connectionDidFinishLoading(WDVKConnection *connection) = 0;
    virtual void connectionDidFailWithError(WDVKConnection *connection, const WDVKError &error) = 0;
};

// One HTTP exchange over Qt Network, started at once on the calling thread's
// event loop. It keeps its delegate alive until the exchange ends, then
// deletes itself (later, on its thread).
//
// TLS certificates are always verified. Redirections are followed only
// within the same scheme, host and port, at most kMaximumRedirects times,
// with the method, header fields and body kept; another redirection ends the
// exchange with an error.
class WDVKConnection : public QObject
{
    Q_OBJECT

public:
    using EndBlock = std::function<void(WDVKConnection *connection, const std::optional<WDVKHttpResponse> &response,
                                        const WDVKError &error)>;
    static constexpr int kMaximumRedirects = 5;
    static constexpr int kTransferTimeoutMs = 60000;
    // What Qt Network reads ahead of the delegate: the rest waits in the
    // socket, so a fast server cannot fill memory faster than it is read.
    static constexpr qint64 kReadAheadBytes = 1 << 20;

    // network: the manager of the caller's session, whose connections and
    // the credentials a server asked for the exchange goes on with; null: a
    // manager of the exchange's own. Unless told otherwise the exchange
    // starts at once; otherwise start() starts it.
    WDVKConnection(const WDVKHttpRequest &request, std::shared_ptr<WDVKConnectionDelegate> delegate,
                   std::shared_ptr<QNetworkAccessManager> network = nullptr, bool startImmediately = true);
    ~WDVKConnection() override;

    // Starts the exchange on the calling thread's event loop; does nothing
    // once it started or ended. A connection never started lives until it
    // is cancelled.
    void start();

    const WDVKHttpRequest &request() const { return m_request; }
    void setEndBlock(EndBlock block) { m_endBlock = std::move(block); }
    // The end block, cleared on the connection: whoever takes it reports.
    EndBlock takeEndBlock();
    bool hasEndBlock() const { return bool(m_endBlock); }

    // Stops the exchange; the delegate hears nothing more.
    void cancel();

private:
    void send(const QUrl &url);
    void handleMetaData();
    void handleReadyRead();
    void handleFinished();
    void handleAuthentication(QNetworkReply *reply, QAuthenticator *authenticator);
    void handleDeadline();
    void end();

    WDVKHttpRequest m_request;
    std::shared_ptr<WDVKConnectionDelegate> m_delegate;
    EndBlock m_endBlock;
    // Kept until the exchange ends, whatever the session does meanwhile.
    std::shared_ptr<QNetworkAccessManager> m_network;
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    int m_redirects = 0;
    int m_credentialsGiven = 0;
    bool m_responseSeen = false;
    bool m_redirecting = false;
    bool m_started = false;
    bool m_ended = false;
};

// Scheme, host and port (the scheme's default when none) are the same.
bool wdvkSameOrigin(const QUrl &a, const QUrl &b);
