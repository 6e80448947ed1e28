#include "WDVKSession.h"

#include "WDVKAnswers.h"
#include "WDVKParsedAnswer_p.h"

#include "WDVKAuthenticationChallenge.h"
#include "WDVKCalendarCollection.h"
#include "WDVKPrincipal.h"
#include "WDVKResource.h"
#include "WDVKXMLNode.h"

#include "WFKBlocks.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QThread>

namespace {

// The request bodies, byte for byte.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?><x0:propfind xmlns:x0=\"DAV:\"";
const QByteArray kExtensions = " xmlns:x1=\"urn:ietf:params:xml:ns:caldav\" xmlns:x2=\"http://calendarserver.org/ns/\""
                               " xmlns:x3=\"http://apple.com/ns/ical/\"";
QByteArray body(bool extensions, const QByteArray &properties)
{
    return kHead + (extensions ? kExtensions : QByteArray()) + "><x0:prop>" + properties + "</x0:prop></x0:propfind>";
}
const QByteArray kPrincipalCollectionSetBody = body(false, "<x0:principal-collection-set/>");
const QByteArray kCurrentUserPrincipalBody = body(false, "<x0:current-user-principal/>");
const QByteArray kPrincipalPropertiesBody =
    body(true, "<x0:displayname/><x1:calendar-home-set/><x1:calendar-user-address-set/>");
const QByteArray kCalendarCollectionsBody =
    body(true, "<x2:getctag/><x0:displayname/><x1:calendar-description/><x3:calendar-color/><x3:calendar-order/>"
               "<x1:supported-calendar-component-set/><x0:resourcetype/><x0:owner/><x1:calendar-timezone/>");
const QByteArray kResourcesWithDataBody = body(true, "<x0:getetag/><x1:calendar-data/>");
const QByteArray kResourcesBody = body(true, "<x0:getetag/>");

WDVKHttpRequest makeRequest(const QUrl &url, const QByteArray &method, int deadlineMs)
{
    WDVKHttpRequest request;
    request.url = url;
    request.method = method;
    request.deadlineMs = deadlineMs;
    request.setHeader("Content-Type", "text/xml");
    return request;
}

bool isLoopback(const QUrl &url)
{
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool wdvkMayReceiveCredentials(const QUrl &challengeUrl, const QUrl &hostUrl)
{
    const bool secure = challengeUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return wdvkSameOrigin(challengeUrl, hostUrl) && (secure || isLoopback(challengeUrl));
}

QString wdvkWithheldCredentialsText(const QUrl &challengeUrl, const QUrl &hostUrl)
{
    if (wdvkMayReceiveCredentials(challengeUrl, hostUrl))
        return {};
    const auto origin = [](const QUrl &url) {
        return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    };
    const QString table = QStringLiteral("WexaDavKitStrings");
    if (!wdvkSameOrigin(challengeUrl, hostUrl))
        return platform::localizedString(QStringLiteral("The password was not sent: %1 asked for it, but it belongs to %2."), table)
            .arg(origin(challengeUrl), origin(hostUrl));
    return platform::localizedString(
        QStringLiteral("The password was not sent: %1 asked for it over a connection that is not encrypted. Use an https address."), table)
        .arg(origin(challengeUrl));
}

namespace {

QByteArray credentialDigest(const QString &user, const QString &password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(user.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(password.toUtf8());
    return hash.result();
}

} // namespace

std::shared_ptr<WDVKSession> WDVKSession::initWithHostURL(const QUrl &hostURL, const QString &username,
                                                          const QString &password)
{
    std::shared_ptr<WDVKSession> session(new WDVKSession());
    session->m_hostURL = hostURL;
    session->m_username = username;
    session->m_password = password;
    return session;
}

WDVKSession::~WDVKSession() = default;

std::shared_ptr<QNetworkAccessManager> WDVKSession::networkAccessManager()
{
    QMutexLocker lock(&m_mutex);
    if (!m_network)
        m_network = std::shared_ptr<QNetworkAccessManager>(new QNetworkAccessManager,
                                                           [](QNetworkAccessManager *manager) { manager->deleteLater(); });
    return m_network->thread() == QThread::currentThread() ? m_network : nullptr;
}

QUrl WDVKSession::hostURL() const { QMutexLocker lock(&m_mutex); return m_hostURL; }
void WDVKSession::setHostURL(const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    if (url != m_hostURL)
        m_network.reset();
    m_hostURL = url;
}
QString WDVKSession::username() const { QMutexLocker lock(&m_mutex); return m_username; }
void WDVKSession::setUsername(const QString &username)
{
    QMutexLocker lock(&m_mutex);
    if (username != m_username)
        m_network.reset();
    m_username = username;
}
QString WDVKSession::password() const { QMutexLocker lock(&m_mutex); return m_password; }
void WDVKSession::setPassword(const QString &password)
{
    QMutexLocker lock(&m_mutex);
    if (password != m_password)
        m_network.reset();
    m_password = password;
}
int WDVKSession::operationTimeout() const { QMutexLocker lock(&m_mutex); return m_operationTimeoutMs; }
void WDVKSession::setOperationTimeout(int milliseconds) { QMutexLocker lock(&m_mutex); m_operationTimeoutMs = qMax(0, milliseconds); }

template<class Result>
void WDVKSession::propfind(const QString &path, const char *depth, const QByteArray &requestBody,
    std::function<Result(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error)> extract,
    Completion<Result> completion)
{
    std::shared_ptr<WDVKRequest> request = WDVKRequest::initWithPath(path, shared_from_this());
    WDVKHttpRequest http = makeRequest(request->URL(), "PROPFIND", operationTimeout());
    http.setHeader("Depth", depth);
    http.body = requestBody;
    wdvkSendParsed<Result>(request, http, std::move(extract), std::move(completion));
}

template<class Item>
void WDVKSession::propfindEach(const QString &path, const QByteArray &requestBody,
    std::function<std::shared_ptr<Item>(const WDVKXMLNode &response)> read,
    Completion<QList<std::shared_ptr<Item>>> completion)
{
    using Items = QList<std::shared_ptr<Item>>;
    std::shared_ptr<WDVKRequest> request = WDVKRequest::initWithPath(path, shared_from_this());
    WDVKHttpRequest http = makeRequest(request->URL(), "PROPFIND", operationTimeout());
    http.setHeader("Depth", "1");
    http.body = requestBody;
    const auto take = [read](const WDVKXMLNode &response, Items &into) {
        if (std::shared_ptr<Item> item = read(response))
            into.append(std::move(item));
    };
    wdvkSendStreamed<Items>(request, http,
        [take](const WDVKXMLNode &response, qsizetype, Items &into) { take(response, into); },
        // A response not right inside the multi-status stays in the rest.
        [take](const WDVKXMLNode &rest, Items &into) {
            for (const WDVKXMLNode *response : rest.nodesWithName(QStringLiteral("response")))
                take(*response, into);
        },
        std::move(completion));
}

void WDVKSession::isCalDAVSupportedWithCompletionBlock(Completion<bool> completion)
{
    std::shared_ptr<WDVKRequest> request = WDVKRequest::initWithPath(QString(), shared_from_this());
    request->sendRequest(makeRequest(request->URL(), "OPTIONS", operationTimeout()),
        [request, completion](WDVKConnection *, const std::optional<WDVKHttpResponse> &response,
                              const WDVKError &error) {
            if (error || !response) {
                completion(false, error);
                return;
            }
            // RFC 4918: a list of tokens separated by commas and optional blanks.
            const QStringList tokens = davValue(response->headerFields).toString().split(QLatin1Char(','));
            bool offered = false;
            for (const QString &token : tokens)
                offered = offered || token.trimmed() == QLatin1String("calendar-access");
            completion(offered, WDVKError());
        });
}

void WDVKSession::getPrincipalCollectionSetWithCompletionBlock(Completion<QStringList> completion)
{
    propfind<QStringList>(QString(), "0", kPrincipalCollectionSetBody,
        [](const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error) {
            return WDVKAnswers::principalCollectionSet(document, error);
        },
        std::move(completion));
}

void WDVKSession::getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(const QString &path,
                                                                              Completion<Principal> completion)
{
    // The follow-up request needs the session, as every request keeps it.
    std::shared_ptr<WDVKSession> self = shared_from_this();
    propfind<QString>(path, "0", kCurrentUserPrincipalBody,
        [](const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error) {
            return WDVKAnswers::currentUserPrincipal(document, error);
        },
        [self, completion](QString principalURL, const WDVKError &error) {
            if (error) {
                completion(nullptr, error);
                return;
            }
            auto principal = std::make_shared<WDVKPrincipal>();
            principal->setIsCurrentPrincipal(true);
            principal->setPrincipalURL(principalURL);
            self->completePrincipal(principal, [completion](Principal completed, const WDVKError &error) {
                completion(error ? nullptr : completed, error);
            });
        });
}

void WDVKSession::completePrincipal(const Principal &principal, Completion<Principal> completion)
{
    Q_ASSERT_X(principal && !principal->principalURL().isNull(), "WDVKSession::completePrincipal",
               "Principal 'principalURL' must be non nil!");
    if (!principal || principal->principalURL().isNull())
        return;
    propfind<WDVKAnswers::PrincipalFields>(principal->principalURL(), "0", kPrincipalPropertiesBody,
        [](const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &) {
            return WDVKAnswers::principalFields(document);
        },
        [principal, completion](WDVKAnswers::PrincipalFields fields, const WDVKError &error) {
            if (error) {
                // A transport or parser error hands the principal back as it was.
                completion(fields.document || error.domain == WDVKXMLParserErrorDomain ? nullptr : principal, error);
                return;
            }
            if (fields.displayName)
                principal->setDisplayName(*fields.displayName);
            if (fields.calendarHome)
                principal->setCalendarHome(*fields.calendarHome);
            if (fields.mailto)
                principal->setMailto(*fields.mailto);
            if (principal->calendarHome().isEmpty()) {
                completion(nullptr,
                    WDVKAnswers::documentError(QStringLiteral("principal has no calendar-home-set property!"), fields.document));
                return;
            }
            completion(principal, WDVKError());
        });
}

void WDVKSession::getCalendarCollectionSetForPrincipal(const Principal &principal,
                                                       Completion<QList<Calendar>> completion)
{
    const QString home = principal ? principal->calendarHome() : QString();
    propfindEach<WDVKCalendarCollection>(home, kCalendarCollectionsBody, &WDVKAnswers::calendarCollection,
                                         std::move(completion));
}

void WDVKSession::getResourcesSetForPrincipal(const Principal &, const Calendar &calendar, qint32 options,
                                              Completion<QList<Resource>> completion)
{
    const bool withData = options & kResourcesWithData;
    const QString path = calendar ? calendar->path() : QString();
    propfindEach<WDVKResource>(path, withData ? kResourcesWithDataBody : kResourcesBody,
        [calendar, withData](const WDVKXMLNode &response) { return WDVKAnswers::resource(response, calendar, withData); },
        std::move(completion));
}

void WDVKSession::davRequestDidReceiveAuthenticationChallenge(WDVKRequest *request,
                                                              WDVKAuthenticationChallenge &challenge)
{
    QString user = username();
    QString secret = password();
    if ((user.isNull() || secret.isNull() || challenge.previousFailureCount() > 0) && m_delegate) {
        m_delegate->davSessionDidReceiveAuthenticationChallenge(this, challenge, request);
        user = username();
        secret = password();
    }
    const QUrl host = hostURL();
    const bool allowed = wdvkMayReceiveCredentials(challenge.url(), host);
    const QByteArray digest = credentialDigest(user, secret);
    const bool refusedBefore = challenge.previousFailureCount() > 0 && digest == request->lastCredentialDigest();
    if (!user.isNull() && !secret.isNull() && allowed && !refusedBefore) {
        request->setLastCredentialDigest(digest);
        challenge.useCredential(user, secret);
        return;
    }
    if (!allowed)
        platform::log(QStringLiteral("WDVKSession: no credentials sent to %1 (not %2 over TLS or loopback)")
                          .arg(challenge.url().toString(QUrl::RemoveUserInfo | QUrl::RemovePath),
                               host.toString(QUrl::RemoveUserInfo | QUrl::RemovePath)));
    request->setAuthenticationChallengeCancelled(true);
    challenge.cancel();
    request->setAuthenticationChallengeCancelled(false);
    // Withheld credentials are not a wrong password: the text says which it was.
    const QString withheld = user.isNull() || secret.isNull() ? QString() : wdvkWithheldCredentialsText(challenge.url(), host);
    const QString text = !withheld.isEmpty()
        ? withheld
        : platform::localizedString(QStringLiteral("Authentication challenge failed!"), QStringLiteral("WexaDavKitStrings"));
    WDVKError error = WDVKError::make(WDVKCalDAVErrorDomain, 0, text);
    error.failureReason = text;
    request->reportError(error);
}
