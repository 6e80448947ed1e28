#pragma once

#include "WDVKError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class WDVKSession;
class WDVKXMLNode;

// The requests that keep a copy of one CalDAV or CardDAV collection in step
// (RFC 4918, 4791, 6352, 6578), over a session's host and credentials. Each
// operation sends one request and answers through its completion, once, on
// the thread that started it (which must run an event loop). Multi-status
// answers are parsed as they arrive and read on a background thread.
//
// Paths are as the server writes them in its hrefs (absolute paths on the
// host); a full URL on another host is never followed.
class WDVKCollectionClient
{
public:
    enum class Kind { Calendar, AddressBook };

    template<class T>
    using Completion = std::function<void(T result, const WDVKError &error)>;

    // One member of a collection.
    struct Member
    {
        QString href;  // as the server wrote it
        QString etag;  // quotes included; empty when the server gave none
        QByteArray data; // the body, only from a multiget
        int status = 200; // 404: gone (sync-collection) or not found (multiget)
    };
    // What the collection itself says about its version.
    struct CollectionState
    {
        QString ctag;      // getctag; empty when not offered
        QString syncToken; // DAV:sync-token; empty when sync-collection is not offered
        QString displayName;
        QString color;     // "#RRGGBB" or "#RRGGBBAA"; empty when none
        // DAV:sync-collection is among the collection's supported-report-set
        // (read only when asked with AskReports).
        bool offersSyncCollection = false;
    };
    // What collectionState asks for besides the name and colour. To answer
    // for the ctag or the sync-token a server may read every member of the
    // collection; the reports it offers cost it next to nothing.
    enum StateQuestion { AskCtag = 0x1, AskSyncToken = 0x2, AskReports = 0x4 };
    // A sync-collection answer: the members changed or removed since the
    // token, and the token to give next time. truncated: the server sent
    // only part of the changes (507 on the collection); ask again with the
    // new token for the rest.
    struct Changes
    {
        QList<Member> changed;
        QStringList removed;
        QString syncToken;
        bool truncated = false;
    };
    // The answer to a write.
    struct WriteResult
    {
        int status = 0;
        QString etag; // the new ETag, when the server gave one
    };
    // A collection of a home set.
    struct Collection
    {
        QString href;
        QString displayName;
        QString color;
        QString ctag;
        QStringList components; // a calendar's VEVENT / VTODO, in the server's order
    };

    // The largest number of resources asked for in one multiget.
    static constexpr int kMultigetBatch = 200;

    explicit WDVKCollectionClient(std::shared_ptr<WDVKSession> session);
    ~WDVKCollectionClient();

    const std::shared_ptr<WDVKSession> &session() const { return m_session; }
    // How many requests this client has sent.
    int requestCount() const { return m_requests; }

    // PROPFIND Depth 0: displayname, colour and what the questions (StateQuestion
    // flags) name; the first form asks for the ctag and the sync-token.
    void collectionState(const QString &path, Completion<CollectionState> completion);
    void collectionState(const QString &path, int questions, Completion<CollectionState> completion);
    // PROPFIND Depth 1: every member's href and ETag (the collection's own
    // entry and sub-collections left out).
    void memberEtags(const QString &path, Completion<QList<Member>> completion);
    // REPORT sync-collection (sync-level 1); an empty token asks for every
    // member. A token the server no longer knows fails with 403 or 409 (the
    // caller then starts again with no token).
    void syncCollection(const QString &path, const QString &syncToken, Completion<Changes> completion);
    // REPORT calendar-multiget / addressbook-multiget of at most
    // kMultigetBatch hrefs: each with its ETag and body, or its status.
    void multiget(const QString &path, Kind kind, const QStringList &hrefs, Completion<QList<Member>> completion);
    // PUT with If-Match: etag, or If-None-Match: * when the etag is empty (a
    // new resource). A 412 means the server's copy is not the one given. A
    // 207 answer is a success only when every status in it is 2xx; else it
    // fails with the first other status as the error's code.
    void put(const QString &href, const QByteArray &body, const QByteArray &contentType, const QString &etag,
             Completion<WriteResult> completion);
    // DELETE with If-Match when the etag is not empty; a 207 answer as for put.
    void remove(const QString &href, const QString &etag, Completion<WriteResult> completion);
    // A GET of one resource, with its ETag.
    void get(const QString &href, Completion<Member> completion);

    // CardDAV discovery: the principal's addressbook-home-set, then the
    // address books in it.
    void addressBookHome(const QString &principalPath, Completion<QString> completion);
    void addressBooks(const QString &homePath, Completion<QList<Collection>> completion);
    // The principal of the signed-in user, asked of any path on the server
    // (RFC 5397): where a server offering only CardDAV is found.
    void currentUserPrincipal(const QString &path, Completion<QString> completion);
    // PROPPATCH of the collection's displayname and, when not empty, its
    // colour ("#RRGGBBAA"); fails with the status of a property refused.
    void setAppearance(const QString &path, const QString &displayName, const QString &color,
                       Completion<bool> completion);
    // The calendars of a calendar home (with their components).
    void calendars(const QString &homePath, Completion<QList<Collection>> completion);

    // Whether the error is the server's refusal of a sync token.
    static bool isInvalidSyncToken(const WDVKError &error);

private:
    // How a multi-status answer is read: each response as it is parsed (its
    // position among them given), then what the document keeps beside them.
    template<class Result>
    struct Reader
    {
        std::function<void(const WDVKXMLNode &response, qsizetype index, Result &into)> each;
        std::function<void(const WDVKXMLNode &rest, Result &into)> finish;
    };
    template<class Result>
    void report(const QString &path, const char *depth, const QByteArray &method, const QByteArray &body,
                Reader<Result> read, Completion<Result> completion);
    void write(const QString &href, const QByteArray &method, const QByteArray &body,
               const QList<std::pair<QByteArray, QByteArray>> &headers, Completion<WriteResult> completion);

    std::shared_ptr<WDVKSession> m_session;
    int m_requests = 0;
};
