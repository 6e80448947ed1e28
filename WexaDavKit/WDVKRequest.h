#pragma once

#include "WDVKConnection.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class WDVKRequest;
class WDVKSession;
class WDVKAnswerReader;
class WDVKXMLNode;

// Who answers the authentication challenges of a request.
class WDVKRequestDelegate
{
public:
    virtual ~WDVKRequestDelegate() = default;
    virtual void davRequestDidReceiveAuthenticationChallenge(WDVKRequest *request,
                                                             WDVKAuthenticationChallenge &challenge) = 0;
};

// One WebDAV exchange of a session: sends one HTTP request over its own
// connection, gathers the answer and reports once through the end block:
// (connection, answer header or nothing, error or none). A status of 400 or
// more is an error of WDVKCalDAVErrorDomain with the status as code. A request
// belongs to the thread that sends it.
class WDVKRequest : public WDVKConnectionDelegate, public std::enable_shared_from_this<WDVKRequest>
{
public:
    // The path resolved against the session's host URL (the empty path is the
    // host URL itself). The session is kept, and is the delegate.
    static std::shared_ptr<WDVKRequest> initWithPath(const QString &path, std::shared_ptr<WDVKSession> session);
    ~WDVKRequest() override;

    const std::shared_ptr<WDVKSession> &session() const { return m_session; }
    WDVKConnection *connection() const { return m_connection; }
    const WDVKHttpRequest &request() const { return m_request; }
    // The answer's body as it came; empty when the request parses its answer.
    const QByteArray &data() const { return m_data; }
    const QUrl &URL() const { return m_url; }
    const std::optional<WDVKHttpResponse> &httpResponse() const { return m_httpResponse; }
    WDVKRequestDelegate *delegate() const { return m_delegate; }
    void setDelegate(WDVKRequestDelegate *delegate) { m_delegate = delegate; }
    bool authenticationChallengeCancelled() const { return m_challengeCancelled; }
    void setAuthenticationChallengeCancelled(bool cancelled) { m_challengeCancelled = cancelled; }

    // A digest of the credential last given to a challenge of this request,
    // to tell a retry with the same credential (the credential itself is not kept).
    const QByteArray &lastCredentialDigest() const { return m_lastCredentialDigest; }
    void setLastCredentialDigest(const QByteArray &digest) { m_lastCredentialDigest = digest; }

    // The answer (below 400) is parsed as it arrives, on a thread of its
    // own, rather than kept as bytes; set before sending. A document the
    // parser refuses ends the exchange with its error.
    void setParsesAnswer(bool parses) { m_parsesAnswer = parses; }
    // With parsing: each response of a multi-status answer goes to the sink
    // as soon as it is read, on the parsing thread, and the document keeps
    // only the rest.
    void setResponseSink(std::function<void(const WDVKXMLNode &response)> sink) { m_responseSink = std::move(sink); }
    // Once the end block reported no error: end gets the parsed answer, or
    // nothing and why, on the parsing thread, after every response went to
    // the sink. Asked for once.
    using DocumentEnd = std::function<void(std::shared_ptr<const WDVKXMLNode> document, const WDVKError &error)>;
    void finishDocument(DocumentEnd end);

    // Sends the request, unless the request was cancelled before.
    void sendRequest(const WDVKHttpRequest &request, WDVKConnection::EndBlock endBlock);
    // Stops the exchange; the end block is not called afterwards.
    void cancel();
    // Reports the error through the end block when it has not run yet.
    void reportError(const WDVKError &error);

    // For debugging: the URL, the request and its body, and the answer so far.
    QString description() const;

    void connectionDidReceiveResponse(WDVKConnection *connection, const WDVKHttpResponse *response) override;
    void connectionDidReceiveData(WDVKConnection *connection, const QByteArray &data) override;
    void connectionDidReceiveAuthenticationChallenge(WDVKConnection *connection,
                                                     WDVKAuthenticationChallenge &challenge) override;
    void connectionDidFinishLoading(WDVKConnection *connection) override;
    void connectionDidFailWithError(WDVKConnection *connection, const WDVKError &error) override;

private:
    WDVKRequest() = default;
    void report(WDVKConnection *connection, const WDVKError &error);
    void refuseTooLarge(WDVKConnection *connection);
    void refuse(WDVKConnection *connection, WDVKError error);

    std::shared_ptr<WDVKSession> m_session;
    QPointer<WDVKConnection> m_connection;
    WDVKHttpRequest m_request;
    QByteArray m_data;
    QUrl m_url;
    bool m_cancelled = false;
    std::optional<WDVKHttpResponse> m_httpResponse;
    WDVKRequestDelegate *m_delegate = nullptr;
    bool m_challengeCancelled = false;
    QByteArray m_lastCredentialDigest;
    bool m_parsesAnswer = false;
    qint64 m_received = 0;
    std::unique_ptr<WDVKAnswerReader> m_reader;
    std::function<void(const WDVKXMLNode &response)> m_responseSink;
};
