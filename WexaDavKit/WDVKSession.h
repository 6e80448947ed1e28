#pragma once

#include "WDVKError.h"
#include "WDVKRequest.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class WDVKCalendarCollection;
class WDVKPrincipal;
class WDVKResource;
class QNetworkAccessManager;
class WDVKSession;

// Whether a challenge from challengeUrl may be answered with the credentials
// of a session on hostUrl: the same scheme, host and port, and TLS unless the
// host is a loopback address.
bool wdvkMayReceiveCredentials(const QUrl &challengeUrl, const QUrl &hostUrl);
// Why credentials are withheld from that challenge, for people; empty when
// they may be given.
QString wdvkWithheldCredentialsText(const QUrl &challengeUrl, const QUrl &hostUrl);

// Consulted when a challenge finds the session without a user name or
// password, or after the server refused them. It may set new ones on the
// session (from the caller's secret store) or clear them before it returns.
class WDVKSessionDelegate
{
public:
    virtual ~WDVKSessionDelegate() = default;
    virtual void davSessionDidReceiveAuthenticationChallenge(WDVKSession *session,
                                                             WDVKAuthenticationChallenge &challenge,
                                                             WDVKRequest *request) = 0;
};

// A CalDAV discovery client for one server account (RFC 4918, 4791, 5397,
// 6764). Each operation sends one request and answers through its completion,
// exactly once, on the thread that started it; that thread must run an event
// loop. Each answer is parsed on a fresh thread of its own as it arrives
// (never held whole as bytes), so the starting thread is never held up by
// parsing: the calendars and resources of a Depth 1 answer are read response
// by response as they are parsed, each then dropped, and the completion runs
// on the starting thread while the parsing thread waits for it. Operations
// are independent and may overlap.
//
// Credentials are given only to a challenge from the host URL's own scheme,
// host and port, and over plain HTTP only to a loopback address. A server
// that refuses them gets them no second time unless the delegate changed them:
// the exchange then ends with "Authentication challenge failed!"; withheld
// credentials end it with an error that says why they were withheld. The
// password is never logged nor shown in a description.
class WDVKSession : public WDVKRequestDelegate, public std::enable_shared_from_this<WDVKSession>
{
public:
    // Bit 0 of the resource options: fetch each resource's calendar data.
    static constexpr qint32 kResourcesWithData = 1;

    template<class T>
    using Completion = std::function<void(T result, const WDVKError &error)>;
    using Principal = std::shared_ptr<WDVKPrincipal>;
    using Calendar = std::shared_ptr<WDVKCalendarCollection>;
    using Resource = std::shared_ptr<WDVKResource>;

    // The host URL may be a server's "/.well-known/caldav".
    static std::shared_ptr<WDVKSession> initWithHostURL(const QUrl &hostURL, const QString &username,
                                                        const QString &password);
    ~WDVKSession() override;

    QUrl hostURL() const;
    void setHostURL(const QUrl &url);
    QString username() const;
    void setUsername(const QString &username);
    QString password() const;
    void setPassword(const QString &password);
    // Each operation ends within this time (2 minutes unless set; 0: none),
    // however slowly the server answers.
    static constexpr int kDefaultOperationTimeoutMs = 120000;
    int operationTimeout() const;
    void setOperationTimeout(int milliseconds);
    WDVKSessionDelegate *delegate() const { return m_delegate; }
    void setDelegate(WDVKSessionDelegate *delegate) { m_delegate = delegate; }

    // OPTIONS: whether the DAV header offers "calendar-access".
    void isCalDAVSupportedWithCompletionBlock(Completion<bool> completion);
    // The principal collection paths.
    void getPrincipalCollectionSetWithCompletionBlock(Completion<QStringList> completion);
    // The authenticated user's principal, completed by completePrincipal.
    void getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(const QString &path,
                                                                     Completion<Principal> completion);
    // Fills the principal (which must have a principalURL) in place. On a
    // transport error the completion gets the principal back unchanged.
    void completePrincipal(const Principal &principal, Completion<Principal> completion);
    void getCalendarCollectionSetForPrincipal(const Principal &principal, Completion<QList<Calendar>> completion);
    // The principal is not used.
    void getResourcesSetForPrincipal(const Principal &principal, const Calendar &calendar, qint32 options,
                                     Completion<QList<Resource>> completion);

    void davRequestDidReceiveAuthenticationChallenge(WDVKRequest *request,
                                                     WDVKAuthenticationChallenge &challenge) override;

    // The one network manager of the session's exchanges on the calling
    // thread: its connections are kept between requests, and a server that
    // asked for the password gets it with the next requests unasked. Made on
    // the first thread that asks (null on any other, whose exchanges each
    // have a manager of their own); made again for the exchanges that start
    // after the host, the user name or the password changed, so nothing
    // given before is sent again. Exchanges under way keep theirs.
    std::shared_ptr<QNetworkAccessManager> networkAccessManager();

private:
    WDVKSession() = default;
    template<class Result>
    void propfind(const QString &path, const char *depth, const QByteArray &body,
                  std::function<Result(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error)> extract,
                  Completion<Result> completion);
    // A Depth 1 PROPFIND whose responses are read one by one as they are
    // parsed and dropped: a large collection is never held whole as a tree.
    template<class Item>
    void propfindEach(const QString &path, const QByteArray &body,
                      std::function<std::shared_ptr<Item>(const WDVKXMLNode &response)> read,
                      Completion<QList<std::shared_ptr<Item>>> completion);

    mutable QMutex m_mutex;
    QUrl m_hostURL;
    QString m_username;
    QString m_password;
    int m_operationTimeoutMs = kDefaultOperationTimeoutMs;
    WDVKSessionDelegate *m_delegate = nullptr;
    // Deleted later, on its thread, once the session and the exchanges on
    // it let go of it.
    std::shared_ptr<QNetworkAccessManager> m_network;
};
