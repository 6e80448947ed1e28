#include "WABDavDiscovery.h"

#include "WABDavSyncError.h"

#include "WDVKCollectionClient.h"
#include "WDVKError.h"
#include "WDVKPrincipal.h"
#include "WDVKSession.h"

#include "platform/foundation/LocalizedString.h"

#include <QColor>
#include <QDnsLookup>
#include <QPointer>

#include <algorithm>

namespace {

QString discoveryText(const char *key)
{
    return platform::localizedString(key, QStringLiteral("NV4Strings"));
}

const QString kWellKnownCalDAV = QStringLiteral("/.well-known/caldav");
const QString kWellKnownCardDAV = QStringLiteral("/.well-known/carddav");

// The kinds a calendar collection is offered as: one entry for events and
// one for tasks when it holds both (or says nothing of what it holds).
QList<WABDavCollection::Kind> kindsOf(const QStringList &components)
{
    const bool events = components.isEmpty() || components.contains(QLatin1String("VEVENT"), Qt::CaseInsensitive);
    const bool tasks = components.isEmpty() || components.contains(QLatin1String("VTODO"), Qt::CaseInsensitive);
    QList<WABDavCollection::Kind> kinds;
    if (events)
        kinds << WABDavCollection::Kind::Events;
    if (tasks)
        kinds << WABDavCollection::Kind::Tasks;
    return kinds;
}

} // namespace

struct WABDavDiscovery::Private
{
    Input input;
    QString username;
    QString password;
    QList<QUrl> candidates;
    QList<ServiceRecord> tlsRecords;
    QList<ServiceRecord> plainRecords;
    int pendingLookups = 0;
    QList<QDnsLookup *> lookups;
    std::shared_ptr<WDVKSession> session;
    // Each search has its own number: answers of a dropped search are ignored.
    quint64 generation = 0;
    bool running = false;
    Result lastFailure;
};

WABDavDiscovery::WABDavDiscovery(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

WABDavDiscovery::~WABDavDiscovery()
{
    cancel();
}

WABDavDiscovery::Input WABDavDiscovery::parseInput(const QString &typed)
{
    Input input;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return input;
    if (!text.contains(QLatin1String("://")) && text.contains(QLatin1Char('@'))) {
        input.email = text;
        input.domain = text.section(QLatin1Char('@'), -1).toLower();
        return input;
    }
    QUrl url = QUrl::fromUserInput(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return input;
    url.setUserInfo({});
    if ((url.path().isEmpty() || url.path() == QLatin1String("/")) && !text.contains(QLatin1String("://"))
        && url.port() == -1)
        input.domain = url.host().toLower(); // a bare domain: its services are looked up too
    input.url = url;
    return input;
}

QList<QUrl> WABDavDiscovery::candidateUrls(const Input &input, QList<ServiceRecord> tlsRecords,
                                           QList<ServiceRecord> plainRecords)
{
    // A host without a path: its well-known calendar address, then its
    // well-known address-book one (a server may offer only contacts).
    const auto wellKnown = [](QUrl url, bool contactsOnly = false) {
        if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
            return QList<QUrl>{url};
        QList<QUrl> urls;
        for (const QString &path : {kWellKnownCalDAV, kWellKnownCardDAV}) {
            if (contactsOnly && path == kWellKnownCalDAV)
                continue;
            url.setPath(path);
            urls.append(url);
        }
        return urls;
    };
    const auto byPriority = [](const ServiceRecord &a, const ServiceRecord &b) {
        return a.priority != b.priority ? a.priority < b.priority : a.weight > b.weight;
    };
    QList<QUrl> urls;
    const auto add = [&urls](const QList<QUrl> &candidates) {
        for (const QUrl &url : candidates)
            if (url.isValid() && !urls.contains(url))
                urls.append(url);
    };
    if (input.domain.isEmpty()) {
        if (input.url.isValid())
            add(wellKnown(input.url));
        return urls;
    }
    std::stable_sort(tlsRecords.begin(), tlsRecords.end(), byPriority);
    std::stable_sort(plainRecords.begin(), plainRecords.end(), byPriority);
    for (const auto &[records, scheme] : {std::pair(&tlsRecords, "https"), std::pair(&plainRecords, "http")})
        for (const ServiceRecord &record : std::as_const(*records)) {
            // "." as target: the service is decidedly not offered there.
            if (record.target.isEmpty() || record.target == QLatin1String("."))
                continue;
            QUrl url;
            url.setScheme(QLatin1String(scheme));
            url.setHost(record.target.endsWith(QLatin1Char('.')) ? record.target.chopped(1) : record.target);
            const int defaultPort = QLatin1String(scheme) == QLatin1String("https") ? 443 : 80;
            if (record.port != 0 && record.port != defaultPort)
                url.setPort(record.port);
            add(wellKnown(url, record.contacts));
        }
    if (input.url.isValid())
        add(wellKnown(input.url));
    QUrl own;
    own.setScheme(QStringLiteral("https"));
    own.setHost(input.domain);
    add(wellKnown(own));
    return urls;
}

void WABDavDiscovery::start(const QString &typed, const QString &username, const QString &password)
{
    cancel();
    d->input = parseInput(typed);
    d->username = username.isEmpty() ? d->input.email : username;
    d->password = password;
    d->running = true;
    d->lastFailure = {};
    const quint64 generation = ++d->generation;
    if (!d->input.url.isValid() && d->input.domain.isEmpty()) {
        Result result;
        result.error = discoveryText("Type the server's address (such as dav.example.org) or your e-mail address.");
        QMetaObject::invokeMethod(this, [this, generation, result] {
            if (generation == d->generation)
                finish(result);
        }, Qt::QueuedConnection);
        return;
    }
    if (d->input.domain.isEmpty()) {
        d->candidates = candidateUrls(d->input, {}, {});
        QMetaObject::invokeMethod(this, [this, generation] {
            if (generation == d->generation)
                tryNext();
        }, Qt::QueuedConnection);
        return;
    }
    lookUpServices();
}

void WABDavDiscovery::lookUpServices()
{
    d->tlsRecords.clear();
    d->plainRecords.clear();
    struct Service
    {
        const char *prefix;
        bool tls;
        bool contacts;
    };
    static constexpr Service services[] = {{"_caldavs._tcp.", true, false}, {"_caldav._tcp.", false, false},
                                           {"_carddavs._tcp.", true, true}, {"_carddav._tcp.", false, true}};
    d->pendingLookups = int(std::size(services));
    for (const Service &service : services) {
        auto *lookup = new QDnsLookup(QDnsLookup::SRV, QLatin1String(service.prefix) + d->input.domain, this);
        d->lookups.append(lookup);
        connect(lookup, &QDnsLookup::finished, this, [this, lookup, service] {
            if (lookup->error() == QDnsLookup::NoError)
                for (const QDnsServiceRecord &record : lookup->serviceRecords())
                    (service.tls ? d->tlsRecords : d->plainRecords)
                        .append({record.target(), record.port(), record.priority(), record.weight(), service.contacts});
            d->lookups.removeOne(lookup);
            lookup->deleteLater();
            if (--d->pendingLookups == 0) {
                d->candidates = candidateUrls(d->input, d->tlsRecords, d->plainRecords);
                tryNext();
            }
        });
        lookup->lookup();
    }
}

void WABDavDiscovery::tryNext()
{
    if (d->candidates.isEmpty()) {
        Result failure = d->lastFailure;
        if (failure.error.isEmpty())
            failure.error = discoveryText("No calendar server was found for this address.");
        finish(failure);
        return;
    }
    discoverOn(d->candidates.takeFirst());
}

void WABDavDiscovery::discoverOn(const QUrl &url)
{
    d->session = WDVKSession::initWithHostURL(url, d->username, d->password);
    std::shared_ptr<WDVKSession> session = d->session;
    const quint64 generation = d->generation;
    QPointer<WABDavDiscovery> self(this);
    const auto current = [self, generation] { return self && self->d->generation == generation && self->d->running; };
    // Without a calendar home the server may still offer address books:
    // its principal is asked for where the search began.
    const auto failed = [self, session, path = url.path()](const WDVKError &error) {
        if (WABDavSyncError::fromDavError(error).kind == WABDavSyncError::Kind::WrongPassword)
            self->fail(error);
        else
            self->discoverAddressBooksOn(session, path, error);
    };
    session->getPrincipalCollectionSetWithCompletionBlock([=](QStringList paths, const WDVKError &error) {
        if (!current())
            return;
        if (error || paths.isEmpty()) {
            failed(error ? error : WDVKError::make(WDVKCalDAVErrorDomain, 404, QString()));
            return;
        }
        session->getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(
            paths.first(), [=](WDVKSession::Principal principal, const WDVKError &error) {
                if (!current())
                    return;
                if (error || !principal || principal->principalURL().isEmpty()) {
                    failed(error ? error : WDVKError::make(WDVKCalDAVErrorDomain, 404, QString()));
                    return;
                }
                self->listCollections(session, principal->principalURL(), principal->calendarHome());
            });
    });
}

void WABDavDiscovery::discoverAddressBooksOn(const std::shared_ptr<WDVKSession> &session, const QString &path,
                                             const WDVKError &calendarError)
{
    auto client = std::make_shared<WDVKCollectionClient>(session);
    const quint64 generation = d->generation;
    QPointer<WABDavDiscovery> self(this);
    client->currentUserPrincipal(path, [=](QString principal, const WDVKError &error) {
        if (!self || self->d->generation != generation || !self->d->running)
            return;
        if (error) {
            // The calendar side's failure says more, unless this one was a
            // refused password.
            self->fail(WABDavSyncError::fromDavError(error).kind == WABDavSyncError::Kind::WrongPassword ? error
                                                                                                    : calendarError);
            return;
        }
        self->listCollections(session, principal, QString(), calendarError);
    });
}

void WABDavDiscovery::listCollections(const std::shared_ptr<WDVKSession> &session, const QString &principalPath,
                                      const QString &calendarHome, const WDVKError &calendarError)
{
    auto client = std::make_shared<WDVKCollectionClient>(session);
    const quint64 generation = d->generation;
    QPointer<WABDavDiscovery> self(this);
    const auto current = [self, generation] { return self && self->d->generation == generation && self->d->running; };
    auto result = std::make_shared<Result>();
    result->ok = true;
    result->serverUrl = session->hostURL();
    const auto add = [result](const WDVKCollectionClient::Collection &found, WABDavCollection::Kind kind) {
        WABDavAccountCollection entry;
        entry.collection.path = found.href;
        entry.collection.kind = kind;
        entry.collection.displayName = found.displayName.isEmpty()
            ? QUrl(found.href).adjusted(QUrl::StripTrailingSlash).fileName(QUrl::FullyDecoded)
            : found.displayName;
        entry.collection.color = WABDavCollection::colorFromServer(found.color);
        result->collections.append(entry);
    };
    // The address books come second; a server without CardDAV has none.
    const auto addressBooks = [=] {
        client->addressBookHome(principalPath, [=](QString home, const WDVKError &error) {
            if (!current())
                return;
            // Found nothing at all: the calendar side's failure stands.
            const auto done = [=] {
                if (calendarError && result->collections.isEmpty())
                    self->fail(calendarError);
                else
                    self->finish(*result);
            };
            if (error || home.isEmpty()) {
                done();
                return;
            }
            client->addressBooks(home, [=](QList<WDVKCollectionClient::Collection> books, const WDVKError &error) {
                if (!current())
                    return;
                if (!error)
                    for (const WDVKCollectionClient::Collection &book : std::as_const(books))
                        add(book, WABDavCollection::Kind::Contacts);
                done();
            });
        });
    };
    if (calendarHome.isEmpty()) {
        addressBooks();
        return;
    }
    client->calendars(calendarHome, [=](QList<WDVKCollectionClient::Collection> calendars, const WDVKError &error) {
        if (!current())
            return;
        if (error) {
            self->fail(error);
            return;
        }
        for (const WDVKCollectionClient::Collection &calendar : std::as_const(calendars))
            for (const WABDavCollection::Kind kind : kindsOf(calendar.components))
                add(calendar, kind);
        addressBooks();
    });
}

void WABDavDiscovery::fail(const WDVKError &error)
{
    // A refused password ends the search; anything else moves on to the
    // next candidate.
    const WABDavSyncError why = WABDavSyncError::fromDavError(error);
    Result failure;
    failure.error = why.message;
    if (why.kind == WABDavSyncError::Kind::WrongPassword) {
        finish(failure);
        return;
    }
    d->lastFailure = failure;
    tryNext();
}

void WABDavDiscovery::cancel()
{
    ++d->generation;
    d->running = false;
    for (QDnsLookup *lookup : std::as_const(d->lookups)) {
        lookup->disconnect(this);
        lookup->abort();
        lookup->deleteLater();
    }
    d->lookups.clear();
    d->session.reset();
}

bool WABDavDiscovery::isRunning() const
{
    return d->running;
}

void WABDavDiscovery::finish(Result result)
{
    d->running = false;
    d->session.reset();
    emit finished(result);
}
