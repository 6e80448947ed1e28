#include "WDVKConnection.h"

#include "WDVKAuthenticationChallenge.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

int defaultPort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

bool wdvkSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

WDVKConnection::WDVKConnection(const WDVKHttpRequest &request, std::shared_ptr<WDVKConnectionDelegate> delegate,
                               std::shared_ptr<QNetworkAccessManager> network, bool startImmediately)
    : m_request(request), m_delegate(std::move(delegate)), m_network(std::move(network)),
      m_manager(m_network ? m_network.get() : new QNetworkAccessManager(this))
{
    // A shared manager asks every connection on it: each answers for its own
    // reply only.
    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this, &WDVKConnection::handleAuthentication);
    if (startImmediately)
        start();
}

void WDVKConnection::start()
{
    if (m_started || m_ended)
        return;
    m_started = true;
    if (m_request.deadlineMs > 0)
        QTimer::singleShot(m_request.deadlineMs, this, &WDVKConnection::handleDeadline);
    send(m_request.url);
}

WDVKConnection::~WDVKConnection()
{
    m_ended = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // Last: letting go of the delegate may end it.
    std::shared_ptr<WDVKConnectionDelegate> delegate = std::move(m_delegate);
}

WDVKConnection::EndBlock WDVKConnection::takeEndBlock()
{
    EndBlock block = std::move(m_endBlock);
    m_endBlock = nullptr;
    return block;
}

void WDVKConnection::send(const QUrl &url)
{
    QNetworkRequest request(url.adjusted(QUrl::RemoveUserInfo));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    for (const auto &[name, value] : std::as_const(m_request.headers))
        request.setRawHeader(name, value);
    m_responseSeen = false;
    m_redirecting = false;
    m_reply = m_manager->sendCustomRequest(request, m_request.method, m_request.body);
    m_reply->setReadBufferSize(kReadAheadBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &WDVKConnection::handleMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &WDVKConnection::handleReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &WDVKConnection::handleFinished);
    // sslErrors is left unanswered on purpose: an unverified peer fails the exchange.
}

void WDVKConnection::handleMetaData()
{
    if (m_ended || m_responseSeen || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A transport failure has no answer at all: the end reports it.
    if (!status.isValid() && m_reply->error() != QNetworkReply::NoError)
        return;
    m_responseSeen = true;
    if (!status.isValid()) {
        m_delegate->connectionDidReceiveResponse(this, nullptr);
        return;
    }
    if (isRedirect(status.toInt()) && m_reply->hasRawHeader("Location")) {
        m_redirecting = true;
        return;
    }
    WDVKHttpResponse response;
    response.statusCode = status.toInt();
    response.url = m_reply->url().adjusted(QUrl::RemoveUserInfo);
    for (const auto &[name, value] : m_reply->rawHeaderPairs()) {
        const QString key = QString::fromLatin1(name);
        const QString text = QString::fromLatin1(value);
        auto found = response.headerFields.find(key);
        if (found == response.headerFields.end())
            response.headerFields.insert(key, text);
        else
            *found = found->toString() + QStringLiteral(", ") + text;
    }
    m_delegate->connectionDidReceiveResponse(this, &response);
}

void WDVKConnection::handleReadyRead()
{
    if (m_ended || !m_reply)
        return;
    handleMetaData();
    const QByteArray data = m_reply->readAll();
    if (m_redirecting || m_ended || data.isEmpty())
        return;
    m_delegate->connectionDidReceiveData(this, data);
}

void WDVKConnection::handleFinished()
{
    if (m_ended || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    handleReadyRead();
    if (m_ended)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

    if (m_redirecting) {
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        if (wdvkSameOrigin(target, reply->url()) && m_redirects < kMaximumRedirects) {
            ++m_redirects;
            send(target);
            return;
        }
        WDVKError error = WDVKError::make(WDVKCalDAVErrorDomain, status.toInt(),
            QStringLiteral("Redirect to %1 not followed for request:%2")
                .arg(target.toString(QUrl::RemoveUserInfo), m_request.summary()));
        error.request = m_request.summary();
        m_delegate->connectionDidFailWithError(this, error);
        end();
        return;
    }

    // An HTTP error status is an answer, which the delegate has seen; any
    // other failure is the transport's.
    const bool answered = status.isValid() && status.toInt() >= 400;
    if (reply->error() != QNetworkReply::NoError && !answered) {
        WDVKError error = WDVKError::make(WDVKNetworkErrorDomain, int(reply->error()), reply->errorString());
        error.request = m_request.summary();
        m_delegate->connectionDidFailWithError(this, error);
    } else {
        m_delegate->connectionDidFinishLoading(this);
    }
    end();
}

void WDVKConnection::handleAuthentication(QNetworkReply *reply, QAuthenticator *authenticator)
{
    if (m_ended || reply != m_reply)
        return;
    WDVKAuthenticationChallenge challenge(reply->url(), authenticator->realm(), m_credentialsGiven, authenticator);
    m_delegate->connectionDidReceiveAuthenticationChallenge(this, challenge);
    if (challenge.usedCredential())
        ++m_credentialsGiven;
}

void WDVKConnection::handleDeadline()
{
    if (m_ended)
        return;
    WDVKError error = WDVKError::make(WDVKNetworkErrorDomain, int(QNetworkReply::TimeoutError),
        QStringLiteral("No complete answer to %1 within %2 seconds.")
            .arg(m_request.summary())
            .arg(m_request.deadlineMs / 1000.0, 0, 'g', 3));
    error.request = m_request.summary();
    // Reported first: cancelling takes the end block away.
    std::shared_ptr<WDVKConnectionDelegate> delegate = m_delegate;
    delegate->connectionDidFailWithError(this, error);
    cancel();
}

void WDVKConnection::cancel()
{
    if (m_ended)
        return;
    end();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

void WDVKConnection::end()
{
    m_ended = true;
    m_endBlock = nullptr;
    deleteLater();
}
