#include "WDVKCollectionClient.h"

#include "WDVKRequest.h"
#include "WDVKSession.h"
#include "WDVKXMLNode.h"
#include "WDVKParsedAnswer_p.h"


namespace {

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const QByteArray kNamespaces = " xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\""
                               " xmlns:a=\"urn:ietf:params:xml:ns:carddav\" xmlns:cs=\"http://calendarserver.org/ns/\""
                               " xmlns:ic=\"http://apple.com/ns/ical/\"";

QByteArray propfindBody(const QByteArray &properties)
{
    return kXmlHead + "<d:propfind" + kNamespaces + "><d:prop>" + properties + "</d:prop></d:propfind>";
}

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The status code of an "HTTP/1.1 404 Not Found" line; 0 when unreadable.
int statusCode(const QString &line)
{
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts.at(1).toInt() : 0;
}

// The first element of that name inside a 2xx propstat of the response;
// null when absent or not found.
const WDVKXMLNode *foundElement(const WDVKXMLNode &response, const QString &name)
{
    for (const WDVKXMLNode *propstat : response.nodesWithName(QStringLiteral("propstat"))) {
        const WDVKXMLNode *status = propstat->firstNodeWithName(QStringLiteral("status"));
        if (status && statusCode(status->stringValue()) / 100 != 2)
            continue;
        if (const WDVKXMLNode *node = propstat->firstNodeWithName(name))
            return node;
    }
    return nullptr;
}

// The text of the first element of that name inside a 2xx propstat of the
// response; null when absent or not found.
QString foundProperty(const WDVKXMLNode &response, const QString &name)
{
    const WDVKXMLNode *node = foundElement(response, name);
    if (!node)
        return {};
    const QString text = node->stringValue();
    return text.isNull() ? QStringLiteral("") : text;
}

// Whether a supported-report-set found in the response names DAV:sync-collection.
bool offersSyncCollection(const WDVKXMLNode &response)
{
    const WDVKXMLNode *set = foundElement(response, QStringLiteral("supported-report-set"));
    if (!set)
        return false;
    for (const WDVKXMLNode *report : set->nodesWithName(QStringLiteral("sync-collection")))
        if (report->namespaceUri() == QLatin1String("DAV:"))
            return true;
    return false;
}

// The status of the response itself (not of a propstat); 200 when none.
int responseStatus(const WDVKXMLNode &response)
{
    for (qsizetype i = 0; i < response.childCount(); ++i) {
        const WDVKXMLNode *child = response.childAt(i);
        if (child->kind() == WDVKXMLNode::Kind::Element && child->localName() == QLatin1String("status"))
            return statusCode(child->stringValue());
    }
    return 200;
}

QString hrefOf(const WDVKXMLNode &response)
{
    const WDVKXMLNode *href = response.firstNodeWithName(QStringLiteral("href"));
    return href ? href->stringValue().trimmed() : QString();
}

// Paths compared without their trailing slash and percent-encoding.
QString comparablePath(const QString &href)
{
    QString path = QUrl(href).path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isCollection(const WDVKXMLNode &response)
{
    const WDVKXMLNode *type = response.firstNodeWithName(QStringLiteral("resourcetype"));
    return type && type->firstNodeWithName(QStringLiteral("collection"));
}

// The collection of that type a response describes, added to found.
void readCollection(const WDVKXMLNode &response, const QString &type, QList<WDVKCollectionClient::Collection> &found)
{
    const WDVKXMLNode *resourceType = response.firstNodeWithName(QStringLiteral("resourcetype"));
    if (!resourceType || !resourceType->firstNodeWithName(type))
        return;
    WDVKCollectionClient::Collection collection;
    collection.href = hrefOf(response);
    collection.displayName = foundProperty(response, QStringLiteral("displayname"));
    collection.color = foundProperty(response, QStringLiteral("calendar-color"));
    collection.ctag = foundProperty(response, QStringLiteral("getctag"));
    if (const WDVKXMLNode *set = response.firstNodeWithName(QStringLiteral("supported-calendar-component-set")))
        for (qsizetype i = 0; i < set->childCount(); ++i)
            if (const QString name = set->childAt(i)->attribute(QStringLiteral("name")); !name.isEmpty())
                collection.components.append(name);
    found.append(collection);
}

// The first refusal a multi-status answer to a write carries (a status of
// a response or of a property that is not 2xx), with the server's words;
// none when every status is 2xx. An answer that cannot be read confirms
// nothing, and is a refusal too.
WDVKError multistatusRefusal(const QByteArray &answer)
{
    WDVKError parseError;
    const std::shared_ptr<const WDVKXMLNode> document = WDVKXMLNode::parseDocument(answer, &parseError);
    if (!document || !document->firstNodeWithName(QStringLiteral("multistatus")))
        return WDVKError::make(WDVKCalDAVErrorDomain, 207, QStringLiteral("The multi-status answer to a write could not be read."));
    for (const WDVKXMLNode *response : document->nodesWithName(QStringLiteral("response"))) {
        for (const WDVKXMLNode *status : response->nodesWithName(QStringLiteral("status"))) {
            const int code = statusCode(status->stringValue());
            if (code / 100 == 2)
                continue;
            const WDVKXMLNode *said = response->firstNodeWithName(QStringLiteral("responsedescription"));
            QString description = QStringLiteral("The server refused the write of %1 with %2")
                                      .arg(hrefOf(*response), status->stringValue().trimmed());
            if (said && !said->stringValue().trimmed().isEmpty())
                description += QStringLiteral(": ") + said->stringValue().trimmed();
            return WDVKError::make(WDVKCalDAVErrorDomain, code ? code : 207, description);
        }
    }
    return {};
}

} // namespace

WDVKCollectionClient::WDVKCollectionClient(std::shared_ptr<WDVKSession> session)
    : m_session(std::move(session))
{
}

WDVKCollectionClient::~WDVKCollectionClient() = default;

bool WDVKCollectionClient::isInvalidSyncToken(const WDVKError &error)
{
    return error.domain == WDVKCalDAVErrorDomain && (error.code == 403 || error.code == 409);
}

template<class Result>
void WDVKCollectionClient::report(const QString &path, const char *depth, const QByteArray &method,
    const QByteArray &body, Reader<Result> read, Completion<Result> completion)
{
    std::shared_ptr<WDVKRequest> request = WDVKRequest::initWithPath(path, m_session);
    WDVKHttpRequest http;
    http.url = request->URL();
    http.method = method;
    http.deadlineMs = m_session->operationTimeout();
    http.setHeader("Content-Type", "application/xml; charset=utf-8");
    if (depth)
        http.setHeader("Depth", depth);
    http.body = body;
    ++m_requests;
    wdvkSendStreamed<Result>(request, http, std::move(read.each), std::move(read.finish), std::move(completion));
}

void WDVKCollectionClient::collectionState(const QString &path, Completion<CollectionState> completion)
{
    collectionState(path, AskCtag | AskSyncToken, std::move(completion));
}

void WDVKCollectionClient::collectionState(const QString &path, int questions, Completion<CollectionState> completion)
{
    QByteArray properties = "<d:displayname/><ic:calendar-color/>";
    if (questions & AskCtag)
        properties += "<cs:getctag/>";
    if (questions & AskSyncToken)
        properties += "<d:sync-token/>";
    if (questions & AskReports)
        properties += "<d:supported-report-set/>";
    report<CollectionState>(path, "0", "PROPFIND", propfindBody(properties),
        Reader<CollectionState> { [](const WDVKXMLNode &response, qsizetype index, CollectionState &state) {
            if (index != 0)
                return;
            state.ctag = foundProperty(response, QStringLiteral("getctag"));
            state.syncToken = foundProperty(response, QStringLiteral("sync-token")).trimmed();
            state.displayName = foundProperty(response, QStringLiteral("displayname"));
            state.color = foundProperty(response, QStringLiteral("calendar-color")).trimmed();
            state.offersSyncCollection = offersSyncCollection(response);
        }, {} },
        std::move(completion));
}

void WDVKCollectionClient::memberEtags(const QString &path, Completion<QList<Member>> completion)
{
    const QString own = comparablePath(m_session->hostURL().resolved(QUrl(path)).toString());
    report<QList<Member>>(path, "1", "PROPFIND", propfindBody("<d:getetag/><d:resourcetype/>"),
        Reader<QList<Member>> { [own](const WDVKXMLNode &response, qsizetype, QList<Member> &members) {
            Member member;
            member.href = hrefOf(response);
            if (comparablePath(member.href) == own || isCollection(response))
                return;
            member.etag = foundProperty(response, QStringLiteral("getetag"));
            member.status = responseStatus(response);
            members.append(member);
        }, {} },
        std::move(completion));
}

void WDVKCollectionClient::syncCollection(const QString &path, const QString &syncToken,
                                          Completion<Changes> completion)
{
    const QByteArray body = kXmlHead + "<d:sync-collection" + kNamespaces + "><d:sync-token>" + escaped(syncToken)
        + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
    const QString own = comparablePath(m_session->hostURL().resolved(QUrl(path)).toString());
    report<Changes>(path, nullptr, "REPORT", body,
        Reader<Changes> {
            [own](const WDVKXMLNode &response, qsizetype, Changes &changes) {
                const QString href = hrefOf(response);
                const int status = responseStatus(response);
                if (comparablePath(href) == own) {
                    // RFC 6578: the collection's own 507 says the answer was cut short.
                    changes.truncated = status == 507;
                    return;
                }
                if (status == 404) {
                    changes.removed.append(href);
                    return;
                }
                if (isCollection(response))
                    return;
                Member member;
                member.href = href;
                member.etag = foundProperty(response, QStringLiteral("getetag"));
                member.status = status;
                changes.changed.append(member);
            },
            [](const WDVKXMLNode &rest, Changes &changes) {
                // The multistatus' own sync-token, not one inside a response.
                const WDVKXMLNode *root = rest.firstNodeWithName(QStringLiteral("multistatus"));
                for (qsizetype i = 0; root && i < root->childCount(); ++i) {
                    const WDVKXMLNode *child = root->childAt(i);
                    if (child->kind() == WDVKXMLNode::Kind::Element && child->localName() == QLatin1String("sync-token"))
                        changes.syncToken = child->stringValue().trimmed();
                }
            } },
        std::move(completion));
}

void WDVKCollectionClient::multiget(const QString &path, Kind kind, const QStringList &hrefs,
                                    Completion<QList<Member>> completion)
{
    Q_ASSERT(hrefs.size() <= kMultigetBatch);
    const bool calendar = kind == Kind::Calendar;
    QByteArray body = kXmlHead + (calendar ? "<c:calendar-multiget" : "<a:addressbook-multiget") + kNamespaces
        + "><d:prop><d:getetag/>" + (calendar ? "<c:calendar-data/>" : "<a:address-data/>") + "</d:prop>";
    for (const QString &href : hrefs)
        body += "<d:href>" + escaped(href) + "</d:href>";
    body += calendar ? "</c:calendar-multiget>" : "</a:addressbook-multiget>";
    const QString dataName = calendar ? QStringLiteral("calendar-data") : QStringLiteral("address-data");
    report<QList<Member>>(path, "1", "REPORT", body,
        Reader<QList<Member>> { [dataName](const WDVKXMLNode &response, qsizetype, QList<Member> &members) {
            Member member;
            member.href = hrefOf(response);
            member.status = responseStatus(response);
            member.etag = foundProperty(response, QStringLiteral("getetag"));
            const QString data = foundProperty(response, dataName);
            if (data.isNull() && member.status == 200)
                member.status = 404;
            member.data = data.toUtf8();
            members.append(member);
        }, {} },
        std::move(completion));
}

void WDVKCollectionClient::write(const QString &href, const QByteArray &method, const QByteArray &body,
    const QList<std::pair<QByteArray, QByteArray>> &headers, Completion<WriteResult> completion)
{
    std::shared_ptr<WDVKRequest> request = WDVKRequest::initWithPath(href, m_session);
    WDVKHttpRequest http;
    http.url = request->URL();
    http.method = method;
    http.deadlineMs = m_session->operationTimeout();
    for (const auto &[name, value] : headers)
        http.setHeader(name, value);
    http.body = body;
    ++m_requests;
    request->sendRequest(http, [request, http, completion](WDVKConnection *,
                                   const std::optional<WDVKHttpResponse> &response, const WDVKError &error) {
        WriteResult result;
        result.status = response ? response->statusCode : 0;
        if (response)
            for (auto it = response->headerFields.cbegin(); it != response->headerFields.cend(); ++it)
                if (it.key().compare(QLatin1String("ETag"), Qt::CaseInsensitive) == 0)
                    result.etag = it.value().toString();
        if (!error && result.status == 207) {
            // A multi-status says how the write went for each resource: the
            // write is done only when each of them says 2xx.
            WDVKError refusal = multistatusRefusal(request->data());
            if (refusal) {
                refusal.request = http.summary();
                refusal.response = response;
                result.status = refusal.code;
                result.etag.clear();
                completion(result, refusal);
                return;
            }
        }
        completion(result, error);
    });
}

void WDVKCollectionClient::put(const QString &href, const QByteArray &body, const QByteArray &contentType,
                               const QString &etag, Completion<WriteResult> completion)
{
    QList<std::pair<QByteArray, QByteArray>> headers { { "Content-Type", contentType } };
    if (etag.isEmpty())
        headers.append(std::pair<QByteArray, QByteArray>("If-None-Match", "*"));
    else
        headers.append(std::pair<QByteArray, QByteArray>("If-Match", etag.toUtf8()));
    write(href, "PUT", body, headers, std::move(completion));
}

void WDVKCollectionClient::remove(const QString &href, const QString &etag, Completion<WriteResult> completion)
{
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!etag.isEmpty())
        headers.append(std::pair<QByteArray, QByteArray>("If-Match", etag.toUtf8()));
    write(href, "DELETE", {}, headers, std::move(completion));
}

void WDVKCollectionClient::get(const QString &href, Completion<Member> completion)
{
    std::shared_ptr<WDVKRequest> request = WDVKRequest::initWithPath(href, m_session);
    WDVKHttpRequest http;
    http.url = request->URL();
    http.method = "GET";
    http.deadlineMs = m_session->operationTimeout();
    ++m_requests;
    request->sendRequest(http, [request, href, completion](WDVKConnection *,
                                   const std::optional<WDVKHttpResponse> &response, const WDVKError &error) {
        Member member;
        member.href = href;
        member.status = response ? response->statusCode : 0;
        if (response)
            for (auto it = response->headerFields.cbegin(); it != response->headerFields.cend(); ++it)
                if (it.key().compare(QLatin1String("ETag"), Qt::CaseInsensitive) == 0)
                    member.etag = it.value().toString();
        if (!error)
            member.data = request->data();
        completion(member, error);
    });
}

void WDVKCollectionClient::addressBookHome(const QString &principalPath, Completion<QString> completion)
{
    report<QString>(principalPath, "0", "PROPFIND", propfindBody("<a:addressbook-home-set/>"),
        Reader<QString> { [](const WDVKXMLNode &response, qsizetype, QString &home) {
            const WDVKXMLNode *set = response.firstNodeWithName(QStringLiteral("addressbook-home-set"));
            const WDVKXMLNode *href = set ? set->firstNodeWithName(QStringLiteral("href")) : nullptr;
            if (home.isEmpty() && href)
                home = href->stringValue().trimmed();
        }, {} },
        [completion](QString home, const WDVKError &error) {
            if (!error && home.isEmpty()) {
                completion(home, WDVKError::make(WDVKCalDAVErrorDomain, -1,
                                                 QStringLiteral("principal has no addressbook-home-set property!")));
                return;
            }
            completion(home, error);
        });
}

void WDVKCollectionClient::addressBooks(const QString &homePath, Completion<QList<Collection>> completion)
{
    report<QList<Collection>>(homePath, "1", "PROPFIND",
        propfindBody("<d:resourcetype/><d:displayname/><cs:getctag/>"),
        Reader<QList<Collection>> { [](const WDVKXMLNode &response, qsizetype, QList<Collection> &found) {
            readCollection(response, QStringLiteral("addressbook"), found);
        }, {} },
        std::move(completion));
}

void WDVKCollectionClient::calendars(const QString &homePath, Completion<QList<Collection>> completion)
{
    report<QList<Collection>>(homePath, "1", "PROPFIND",
        propfindBody("<d:resourcetype/><d:displayname/><cs:getctag/><ic:calendar-color/>"
                     "<c:supported-calendar-component-set/>"),
        Reader<QList<Collection>> { [](const WDVKXMLNode &response, qsizetype, QList<Collection> &found) {
            readCollection(response, QStringLiteral("calendar"), found);
        }, {} },
        std::move(completion));
}

void WDVKCollectionClient::currentUserPrincipal(const QString &path, Completion<QString> completion)
{
    report<QString>(path, "0", "PROPFIND", propfindBody("<d:current-user-principal/>"),
        Reader<QString> { [](const WDVKXMLNode &response, qsizetype, QString &principal) {
            const WDVKXMLNode *current = response.firstNodeWithName(QStringLiteral("current-user-principal"));
            const WDVKXMLNode *href = current ? current->firstNodeWithName(QStringLiteral("href")) : nullptr;
            if (principal.isEmpty() && href)
                principal = href->stringValue().trimmed();
        }, {} },
        [completion](QString principal, const WDVKError &error) {
            if (!error && principal.isEmpty()) {
                completion(principal, WDVKError::make(WDVKCalDAVErrorDomain, 404,
                                                      QStringLiteral("no current-user-principal property!")));
                return;
            }
            completion(principal, error);
        });
}

void WDVKCollectionClient::setAppearance(const QString &path, const QString &displayName, const QString &color,
                                         Completion<bool> completion)
{
    QByteArray properties = "<d:displayname>" + escaped(displayName) + "</d:displayname>";
    if (!color.isEmpty())
        properties += "<ic:calendar-color>" + escaped(color) + "</ic:calendar-color>";
    report<int>(path, nullptr, "PROPPATCH",
        kXmlHead + "<d:propertyupdate" + kNamespaces + "><d:set><d:prop>" + properties
            + "</d:prop></d:set></d:propertyupdate>",
        Reader<int> {
            [](const WDVKXMLNode &response, qsizetype, int &refusal) {
                // The first refusal among the properties.
                for (const WDVKXMLNode *status : response.nodesWithName(QStringLiteral("status")))
                    if (const int code = statusCode(status->stringValue()); code / 100 != 2 && refusal == 0)
                        refusal = code;
            },
            [](const WDVKXMLNode &, int &refusal) {
                if (refusal == 0)
                    refusal = 200;
            } },
        [completion](int status, const WDVKError &error) {
            if (!error && status != 200) {
                completion(false, WDVKError::make(WDVKCalDAVErrorDomain, status,
                                                  QStringLiteral("the server refused the new name or colour")));
                return;
            }
            completion(!error, error);
        });
}
