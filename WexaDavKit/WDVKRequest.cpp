#include "WDVKRequest.h"

#include "WDVKSession.h"
#include "WDVKXMLNode.h"
#include "WDVKAnswerReader_p.h"

#include "WFKBlocks.h"

#include "platform/foundation/Log.h"

#include <QThread>
#include <QTimer>

std::shared_ptr<WDVKRequest> WDVKRequest::initWithPath(const QString &path, std::shared_ptr<WDVKSession> session)
{
    std::shared_ptr<WDVKRequest> request(new WDVKRequest());
    request->m_delegate = session.get();
    request->m_url = session->hostURL().resolved(QUrl(path));
    request->m_session = std::move(session);
    return request;
}

WDVKRequest::~WDVKRequest()
{
    if (m_connection)
        m_connection->cancel();
}

void WDVKRequest::sendRequest(const WDVKHttpRequest &request, WDVKConnection::EndBlock endBlock)
{
    m_request = request;
    if (m_cancelled)
        return;
    const QString scheme = request.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // Only HTTP answers are understood; nothing else is fetched.
        platform::log(QStringLiteral("Unknown response type: %1").arg(request.url.scheme()));
        WDVKError error = WDVKError::make(WDVKCalDAVErrorDomain, -1,
            QStringLiteral("Unknown response type for request:%1").arg(request.summary()));
        error.request = request.summary();
        // Reported from the event loop, as every other answer is, unless
        // the request is cancelled by then; kept until then, as a connection
        // keeps its request.
        QTimer::singleShot(0, [self = shared_from_this(), endBlock = std::move(endBlock), error] {
            if (!self->m_cancelled)
                endBlock(nullptr, std::nullopt, error);
        });
        return;
    }
    m_connection = new WDVKConnection(request, shared_from_this(), m_session ? m_session->networkAccessManager() : nullptr);
    m_connection->setEndBlock(std::move(endBlock));
}

void WDVKRequest::cancel()
{
    m_cancelled = true;
    if (m_connection)
        m_connection->cancel();
}

void WDVKRequest::report(WDVKConnection *connection, const WDVKError &error)
{
    if (!connection)
        return;
    WDVKConnection::EndBlock block = connection->takeEndBlock();
    if (block)
        block(connection, m_httpResponse, error);
}

void WDVKRequest::reportError(const WDVKError &error)
{
    report(m_connection, error);
}

void WDVKRequest::connectionDidReceiveResponse(WDVKConnection *connection, const WDVKHttpResponse *response)
{
    if (!response) {
        platform::log(QStringLiteral("Unknown response type: %1").arg(connection->request().summary()));
        WDVKError error = WDVKError::make(WDVKCalDAVErrorDomain, -1,
            QStringLiteral("Unknown response type for request:%1").arg(connection->request().summary()));
        error.request = connection->request().summary();
        report(connection, error);
        return;
    }
    m_httpResponse = *response;
    if (response->statusCode >= 400) {
        // The status is the answer, whatever the size of the page after it
        // (which is read no further than the limit).
        WDVKError error = WDVKError::make(WDVKCalDAVErrorDomain, response->statusCode,
            QStringLiteral("Error during request:%1").arg(connection->request().summary()));
        error.request = connection->request().summary();
        error.response = *response;
        report(connection, error);
        return;
    }
    // An answer that announces its size above the limit is refused unread.
    qint64 length = -1;
    for (auto it = response->headerFields.cbegin(); it != response->headerFields.cend(); ++it)
        if (it.key().compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) == 0)
            length = it.value().toString().toLongLong();
    if (length > WDVKXMLNode::kMaximumDocumentSize)
        refuseTooLarge(connection);
}

void WDVKRequest::connectionDidReceiveData(WDVKConnection *connection, const QByteArray &data)
{
    m_received += data.size();
    if (m_received > WDVKXMLNode::kMaximumDocumentSize) {
        refuseTooLarge(connection);
        return;
    }
    if (!m_parsesAnswer || !m_httpResponse || m_httpResponse->statusCode >= 400) {
        m_data.append(data);
        return;
    }
    if (!m_reader) {
        // The parser's refusal comes from its thread: it ends the exchange
        // here, unless the exchange ended meanwhile.
        QThread *thread = QThread::currentThread();
        QPointer<WDVKConnection> carrying = connection;
        m_reader = std::make_unique<WDVKAnswerReader>(m_responseSink,
            [weak = weak_from_this(), thread, carrying](const WDVKError &error) {
                performBlockOnThread(thread, false, [weak, carrying, error] {
                    const std::shared_ptr<WDVKRequest> self = weak.lock();
                    if (self && carrying)
                        self->refuse(carrying, error);
                });
            });
    }
    m_reader->addData(data);
}

void WDVKRequest::refuse(WDVKConnection *connection, WDVKError error)
{
    error.request = connection->request().summary();
    report(connection, error);
    connection->cancel();
}

void WDVKRequest::refuseTooLarge(WDVKConnection *connection)
{
    WDVKError error = WDVKError::make(WDVKCalDAVErrorDomain, -1,
        QStringLiteral("The answer to %1 is above the limit of %2 bytes.")
            .arg(connection->request().summary())
            .arg(WDVKXMLNode::kMaximumDocumentSize));
    m_reader.reset();
    m_data.clear();
    refuse(connection, error);
}

void WDVKRequest::finishDocument(DocumentEnd end)
{
    if (!m_reader) // no body at all: "empty", said from a reading thread too
        m_reader = std::make_unique<WDVKAnswerReader>(nullptr, nullptr);
    m_reader->finish(std::move(end));
}

void WDVKRequest::connectionDidReceiveAuthenticationChallenge(WDVKConnection *, WDVKAuthenticationChallenge &challenge)
{
    if (m_delegate)
        m_delegate->davRequestDidReceiveAuthenticationChallenge(this, challenge);
}

void WDVKRequest::connectionDidFinishLoading(WDVKConnection *connection)
{
    if (!m_cancelled)
        report(connection, WDVKError());
}

void WDVKRequest::connectionDidFailWithError(WDVKConnection *connection, const WDVKError &error)
{
    if (!m_challengeCancelled) {
        report(connection, error);
        return;
    }
    WDVKError failed = WDVKError::make(WDVKCalDAVErrorDomain, error.code,
                                       QStringLiteral("Authentication failed or cancelled!"));
    failed.underlyingError = std::make_shared<WDVKError>(error);
    report(connection, failed);
}

QString WDVKRequest::description() const
{
    return QStringLiteral("<WDVKRequest: 0x%1>").arg(quintptr(this), 0, 16) + QStringLiteral(" - URL:")
        + m_url.toString(QUrl::RemoveUserInfo) + QStringLiteral(" - REQUEST:") + m_request.summary()
        + QStringLiteral(" - body:") + QString::fromUtf8(m_request.body) + QLatin1Char('\n')
        + QStringLiteral("RESPONSE:") + QString::fromUtf8(m_data);
}
