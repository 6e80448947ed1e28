// Server accounts: what is kept in the settings (and what is not), the ticks
// a new look at the server keeps, and how what a person types becomes the
// URLs discovery tries.

#include "WABDavAccount.h"
#include "WABDavDiscovery.h"

#include "platform/foundation/UserDefaults.h"
#include "WexaDavKit/tests/FakeDavServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

WABDavAccountCollection collection(const QString &path, WABDavCollection::Kind kind, const QString &name,
                                   bool synced)
{
    WABDavAccountCollection entry;
    entry.collection.path = path;
    entry.collection.kind = kind;
    entry.collection.displayName = name;
    entry.synced = synced;
    return entry;
}

using Kind = WABDavCollection::Kind;

} // namespace

TEST(DavAccounts, SettingsKeepEachAccountWithItsTicksButNoPassword)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WABDavAccount account;
    account.identifier = QStringLiteral("a1");
    account.serverUrl = QUrl(QStringLiteral("https://dav.example.org/.well-known/caldav"));
    account.username = QStringLiteral("ann");
    account.collections = {collection(QStringLiteral("/ann/work/"), Kind::Events, QStringLiteral("Work"), true),
                           collection(QStringLiteral("/ann/work/"), Kind::Tasks, QStringLiteral("Work"), false),
                           collection(QStringLiteral("/ann/people/"), Kind::Contacts, QStringLiteral("People"), true)};
    account.collections[0].collection.color = QColor(QStringLiteral("#80ff8000"));
    {
        platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora"), folder.path());
        // An entry without a server is of no use and is skipped on reading.
        WABDavAccount broken;
        broken.identifier = QStringLiteral("a2");
        WABDavAccounts::save(defaults, {account, broken});
    }
    platform::UserDefaults reread(QStringLiteral("com.norvale.Pelmora"), folder.path());
    const QList<WABDavAccount> loaded = WABDavAccounts::load(reread);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].identifier, account.identifier);
    EXPECT_EQ(loaded[0].serverUrl, account.serverUrl);
    EXPECT_EQ(loaded[0].username, account.username);
    ASSERT_EQ(loaded[0].collections.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(loaded[0].collections[i].isSameAs(account.collections[i]));
        EXPECT_EQ(loaded[0].collections[i].synced, account.collections[i].synced);
        EXPECT_EQ(loaded[0].collections[i].collection.displayName, account.collections[i].collection.displayName);
    }
    EXPECT_EQ(loaded[0].collections[0].collection.color, QColor(QStringLiteral("#80ff8000")));
    EXPECT_EQ(loaded[0].syncedCollections().size(), 2);
    EXPECT_EQ(loaded[0].keychainAccount(), QStringLiteral("ann@dav.example.org:443"));
}

TEST(DavAccounts, ANewLookAtTheServerKeepsTheTicksOfKnownCollections)
{
    WABDavAccount account;
    account.collections = {collection(QStringLiteral("/ann/work/"), Kind::Events, QStringLiteral("Work"), true),
                           collection(QStringLiteral("/ann/work/"), Kind::Tasks, QStringLiteral("Work"), false),
                           collection(QStringLiteral("/ann/gone/"), Kind::Events, QStringLiteral("Gone"), true)};
    // The server now writes the path without its slash, renamed the
    // calendar, and offers a new address book; "Gone" went.
    account.mergeDiscovered({collection(QStringLiteral("/ann/work"), Kind::Events, QStringLiteral("Office"), false),
                             collection(QStringLiteral("/ann/work"), Kind::Tasks, QStringLiteral("Office"), false),
                             collection(QStringLiteral("/ann/people/"), Kind::Contacts, QStringLiteral("People"), false)});
    ASSERT_EQ(account.collections.size(), 3);
    EXPECT_TRUE(account.collections[0].synced);
    EXPECT_EQ(account.collections[0].collection.displayName, QStringLiteral("Office"));
    EXPECT_FALSE(account.collections[1].synced) << "the same path as tasks was not ticked";
    EXPECT_FALSE(account.collections[2].synced) << "a new collection waits for its tick";
}

TEST(DavDiscovery, WhatIsTypedBecomesTheUrlsTried)
{
    using Record = WABDavDiscovery::ServiceRecord;
    const struct
    {
        const char *typed;
        QList<Record> tls, plain;
        QStringList expected;
        const char *email;
    } cases[] = {
        // An explicit URL is tried alone; a bare host gets the well-known
        // paths, calendars' first, then address books' (a server may offer
        // only contacts).
        {"https://dav.example.org/dav/", {}, {}, {QStringLiteral("https://dav.example.org/dav/")}, ""},
        {"http://127.0.0.1:5232", {}, {},
         {QStringLiteral("http://127.0.0.1:5232/.well-known/caldav"),
          QStringLiteral("http://127.0.0.1:5232/.well-known/carddav")},
         ""},
        {"dav.example.org", {}, {},
         {QStringLiteral("https://dav.example.org/.well-known/caldav"),
          QStringLiteral("https://dav.example.org/.well-known/carddav")},
         ""},
        // An e-mail address: its domain's service records, TLS first and by
        // priority (then weight), then the domain itself over TLS.
        {"ann@Example.org",
         {{QStringLiteral("b.example.org."), 8443, 20, 0}, {QStringLiteral("a.example.org."), 443, 10, 0}},
         {{QStringLiteral("plain.example.org."), 80, 0, 0}},
         {QStringLiteral("https://a.example.org/.well-known/caldav"),
          QStringLiteral("https://a.example.org/.well-known/carddav"),
          QStringLiteral("https://b.example.org:8443/.well-known/caldav"),
          QStringLiteral("https://b.example.org:8443/.well-known/carddav"),
          QStringLiteral("http://plain.example.org/.well-known/caldav"),
          QStringLiteral("http://plain.example.org/.well-known/carddav"),
          QStringLiteral("https://example.org/.well-known/caldav"),
          QStringLiteral("https://example.org/.well-known/carddav")},
         "ann@Example.org"},
        // "." says the service is not offered: only the domain is left.
        {"ann@example.org", {{QStringLiteral("."), 0, 0, 0}}, {},
         {QStringLiteral("https://example.org/.well-known/caldav"),
          QStringLiteral("https://example.org/.well-known/carddav")},
         "ann@example.org"},
        // A CardDAV service record is asked for address books only.
        {"ann@example.org", {{QStringLiteral("cards.example.org."), 443, 0, 0, true}}, {},
         {QStringLiteral("https://cards.example.org/.well-known/carddav"),
          QStringLiteral("https://example.org/.well-known/caldav"),
          QStringLiteral("https://example.org/.well-known/carddav")},
         "ann@example.org"},
        // A bare host is looked up as a domain too, its own URL before the fallback.
        {"example.org", {{QStringLiteral("dav.example.org"), 443, 0, 0}}, {},
         {QStringLiteral("https://dav.example.org/.well-known/caldav"),
          QStringLiteral("https://dav.example.org/.well-known/carddav"),
          QStringLiteral("https://example.org/.well-known/caldav"),
          QStringLiteral("https://example.org/.well-known/carddav")},
         ""},
        // Nothing usable.
        {"", {}, {}, {}, ""},
        {"ftp://files.example.org/", {}, {}, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const WABDavDiscovery::Input input = WABDavDiscovery::parseInput(QString::fromUtf8(c.typed));
        EXPECT_EQ(input.email, QString::fromUtf8(c.email));
        QStringList urls;
        for (const QUrl &url : WABDavDiscovery::candidateUrls(input, c.tls, c.plain))
            urls << url.toString();
        EXPECT_EQ(urls, c.expected);
    }
}

// A server that offers only address books: nothing at the well-known
// calendar address and no calendar home on its principal. Its address books
// are found; with none, the search fails rather than finding an empty account.
TEST(DavDiscovery, AServerOfferingOnlyAddressBooksIsFound)
{
    for (const bool offersBooks : {true, false}) {
        SCOPED_TRACE(offersBooks ? "with an address book home" : "without one");
        const auto answer = [](const QByteArray &href, const QByteArray &responses) {
            return FakeDavServer::multistatus(
                "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:a=\"urn:ietf:params:xml:ns:carddav\">"
                + (href.isEmpty() ? responses
                                  : "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + responses
                                        + "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>")
                + "</d:multistatus>");
        };
        FakeDavServer server([&](const RecordedRequest &request) -> CannedReply {
            if (request.path.startsWith("/.well-known/caldav"))
                return {404, {}, {}};
            if (request.path == "/ann/books/")
                return answer({}, "<d:response><d:href>/ann/books/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                                  "</d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                                  "<d:response><d:href>/ann/books/friends/</d:href><d:propstat><d:prop><d:resourcetype>"
                                  "<d:collection/><a:addressbook/></d:resourcetype><d:displayname>Friends</d:displayname>"
                                  "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>");
            if (request.body.contains("addressbook-home-set"))
                return offersBooks ? answer(request.path, "<a:addressbook-home-set><d:href>/ann/books/</d:href>"
                                                          "</a:addressbook-home-set>")
                                   : answer(request.path, "<d:displayname>Ann</d:displayname>");
            if (request.body.contains("principal-collection-set"))
                return answer(request.path, "<d:principal-collection-set><d:href>/principals/</d:href>"
                                            "</d:principal-collection-set>");
            if (request.body.contains("current-user-principal"))
                return answer(request.path, "<d:current-user-principal><d:href>/principals/ann/</d:href>"
                                            "</d:current-user-principal>");
            // The principal's own properties: a name, no calendar home.
            return answer(request.path, "<d:displayname>Ann</d:displayname>");
        });
        ASSERT_TRUE(server.isListening());

        WABDavDiscovery discovery;
        std::optional<WABDavDiscovery::Result> found;
        QObject::connect(&discovery, &WABDavDiscovery::finished,
                         [&](const WABDavDiscovery::Result &result) { found = result; });
        discovery.start(server.url().toString(), QStringLiteral("ann"), QStringLiteral("secret"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 20000));
        if (!offersBooks) {
            EXPECT_FALSE(found->ok);
            EXPECT_FALSE(found->error.isEmpty());
            continue;
        }
        ASSERT_TRUE(found->ok) << found->error.toStdString();
        ASSERT_EQ(found->collections.size(), 1);
        EXPECT_EQ(found->collections[0].collection.kind, Kind::Contacts);
        EXPECT_EQ(found->collections[0].collection.path, QStringLiteral("/ann/books/friends/"));
        EXPECT_EQ(found->collections[0].collection.displayName, QStringLiteral("Friends"));
        EXPECT_EQ(found->serverUrl.path(), QStringLiteral("/.well-known/carddav"));
    }
}
