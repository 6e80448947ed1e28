#pragma once

#include "WABDavAccount.h"
#include "WDVKError.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>

class QDnsLookup;
class WDVKSession;
struct WDVKError;

// Finds an account's server and its collections from what a person types:
// a server URL ("https://dav.example.org", "dav.example.org/dav/") or an
// e-mail address, whose domain is looked up through DNS SRV records
// (CalDAV's, then CardDAV's) and the domain's well-known URLs. The principal
// found there gives the calendar home (calendars and task lists) and the
// address book home; a server that offers only CardDAV is asked for its
// principal directly.
// Candidates are tried in order until one answers; a refused password ends
// the search at once (another host would not be asked with it).
class WABDavDiscovery : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool ok = false;
        // For people: why nothing was found.
        QString error;
        // The URL that answered.
        QUrl serverUrl;
        QList<WABDavAccountCollection> collections;
    };

    // A service record as DNS gives it.
    struct ServiceRecord
    {
        QString target;
        quint16 port = 0;
        quint16 priority = 0;
        quint16 weight = 0;
        // From a CardDAV service record: only address books are looked for.
        bool contacts = false;
    };

    // What was typed: an explicit URL, or a domain to look up (from an
    // e-mail address or a bare host name without a path).
    struct Input
    {
        QUrl url;
        QString domain;
        // The address typed, a likely user name.
        QString email;
    };

    explicit WABDavDiscovery(QObject *parent = nullptr);
    ~WABDavDiscovery() override;

    static Input parseInput(const QString &typed);
    // The URLs to try, best first: the SRV targets (TLS ones first, each
    // list by priority), then the domain's own well-known URL over TLS; an
    // explicit URL alone when one was typed. A host without a path gets the
    // well-known path.
    static QList<QUrl> candidateUrls(const Input &input, QList<ServiceRecord> tlsRecords,
                                     QList<ServiceRecord> plainRecords);

    // Starts a search; finished() comes once. A search under way is dropped.
    void start(const QString &typed, const QString &username, const QString &password);
    void cancel();
    bool isRunning() const;

Q_SIGNALS:
    void finished(const WABDavDiscovery::Result &result);

private:
    void lookUpServices();
    void tryNext();
    void discoverOn(const QUrl &url);
    // A server without calendars: its principal from the path the search
    // began at, then its address books.
    void discoverAddressBooksOn(const std::shared_ptr<WDVKSession> &session, const QString &path,
                                const WDVKError &calendarError);
    // The calendars and address books of a principal; with the calendar
    // side's failure, finding no address book is that failure.
    void listCollections(const std::shared_ptr<WDVKSession> &session, const QString &principalPath,
                         const QString &calendarHome, const WDVKError &calendarError = {});
    void fail(const WDVKError &error);
    void finish(Result result);

    struct Private;
    std::unique_ptr<Private> d;
};
