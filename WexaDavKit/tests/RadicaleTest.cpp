// Discovery and the requests of a sync against a real CalDAV/CardDAV
// server: Radicale, started on a free loopback port (RadicaleServer.h).

#include "SessionFixture.h"

#include "RadicaleServer.h"
#include "WDVKCollectionClient.h"

namespace {

QByteArray event(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pelmora//Tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20261213T120000Z\r\nDTSTART:20261214T090000Z\r\nDTEND:20261214T100000Z\r\nSUMMARY:" + summary
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

QByteArray card(const QByteArray &uid, const QByteArray &name)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name
        + ";;;;\r\nEND:VCARD\r\n";
}

} // namespace

class RadicaleTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        if (RadicaleServer::program().isEmpty())
            GTEST_SKIP() << "radicale is not installed (scripts/install-deps installs it)";
        const QString failure = radicale.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        port = radicale.port();
    }

    std::pair<int, QByteArray> send(const QByteArray &method, const QString &path, const QByteArray &body,
                                    const QByteArray &contentType)
    {
        const RadicaleServer::Answer answer = radicale.send(method, path, body, contentType);
        return { answer.status, answer.etag };
    }

    QByteArray mkcalendarBody(const QByteArray &name)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><C:mkcalendar xmlns:D=\"DAV:\" "
               "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop><D:displayname>"
            + name + "</D:displayname></D:prop></D:set></C:mkcalendar>";
    }

    // A client of a session as "ann".
    WDVKCollectionClient &client()
    {
        if (!collections) {
            session = WDVKSession::initWithHostURL(radicale.url(), QStringLiteral("ann"), QStringLiteral("secret"));
            collections = std::make_unique<WDVKCollectionClient>(session);
        }
        return *collections;
    }

    RadicaleServer radicale;
    quint16 port = 0;
    std::unique_ptr<WDVKCollectionClient> collections;
};

TEST_F(RadicaleTest, DiscoversTwoCalendarsAndTheirEvents)
{
    QMap<QString, QByteArray> etags; // display name -> etag of its event
    for (const auto &[path, name] : { std::pair("/ann/work/", "Work"), std::pair("/ann/home/", "Home") }) {
        ASSERT_EQ(send("MKCALENDAR", QString::fromLatin1(path), mkcalendarBody(name), "application/xml").first, 201)
            << path;
        const auto [status, etag] = send("PUT", QString::fromLatin1(path) + QStringLiteral("event.ics"),
                                         event(QByteArray(name) + "-1", name + QByteArray(" meeting")),
                                         "text/calendar");
        ASSERT_EQ(status, 201);
        ASSERT_FALSE(etag.isEmpty());
        etags.insert(QString::fromLatin1(name), etag);
    }

    session = WDVKSession::initWithHostURL(
        QUrl(QStringLiteral("http://127.0.0.1:%1/.well-known/caldav").arg(port)), QStringLiteral("ann"),
        QStringLiteral("secret"));

    Outcome<bool> access;
    session->isCalDAVSupportedWithCompletionBlock(access.completion());
    ASSERT_TRUE(access.wait());
    ASSERT_FALSE(access.error) << access.error.description.toStdString();
    EXPECT_TRUE(access.result);

    Outcome<QStringList> collections;
    session->getPrincipalCollectionSetWithCompletionBlock(collections.completion());
    ASSERT_TRUE(collections.wait());
    ASSERT_FALSE(collections.error) << collections.error.description.toStdString();
    ASSERT_FALSE(collections.result.isEmpty());

    Outcome<WDVKSession::Principal> principal;
    session->getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(collections.result.first(),
                                                                         principal.completion());
    ASSERT_TRUE(principal.wait());
    ASSERT_FALSE(principal.error) << principal.error.description.toStdString();
    ASSERT_TRUE(principal.result);
    EXPECT_EQ(principal.result->principalURL(), QStringLiteral("/ann/"));
    EXPECT_EQ(principal.result->calendarHome(), QStringLiteral("/ann/"));

    Outcome<QList<WDVKSession::Calendar>> calendars;
    session->getCalendarCollectionSetForPrincipal(principal.result, calendars.completion());
    ASSERT_TRUE(calendars.wait());
    ASSERT_FALSE(calendars.error) << calendars.error.description.toStdString();
    QStringList names;
    for (const WDVKSession::Calendar &calendar : std::as_const(calendars.result))
        names.append(calendar->displayName());
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("Home"), QStringLiteral("Work") }));

    for (const WDVKSession::Calendar &calendar : std::as_const(calendars.result)) {
        SCOPED_TRACE(calendar->displayName().toStdString());
        Outcome<QList<WDVKSession::Resource>> resources;
        session->getResourcesSetForPrincipal(principal.result, calendar, WDVKSession::kResourcesWithData,
                                             resources.completion());
        ASSERT_TRUE(resources.wait());
        ASSERT_FALSE(resources.error) << resources.error.description.toStdString();
        ASSERT_EQ(resources.result.size(), 1);
        EXPECT_EQ(resources.result[0]->path(), QStringLiteral("event.ics"));
        EXPECT_EQ(resources.result[0]->etag().toUtf8(), etags.value(calendar->displayName()));
        // Radicale serves calendar data through REPORT only: in a PROPFIND
        // it lists the property as not found.
        EXPECT_TRUE(resources.result[0]->data().isEmpty());
    }
}

// sync-collection: a first report lists every member with its ETag; one
// from the token it gave lists only what changed since, and what went.
TEST_F(RadicaleTest, SyncCollectionReportsChangesAndRemovalsSinceItsToken)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    for (const char *name : { "a", "b", "c" })
        ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/%1.ics").arg(QLatin1String(name)),
                                event(name, "First"), "text/calendar").status, 201);

    Outcome<WDVKCollectionClient::Changes> first;
    client().syncCollection(QStringLiteral("/ann/work/"), QString(), first.completion());
    ASSERT_TRUE(first.wait());
    ASSERT_FALSE(first.error) << first.error.description.toStdString();
    ASSERT_EQ(first.result.changed.size(), 3);
    EXPECT_TRUE(first.result.removed.isEmpty());
    ASSERT_FALSE(first.result.syncToken.isEmpty());
    for (const auto &member : std::as_const(first.result.changed))
        EXPECT_FALSE(member.etag.isEmpty()) << member.href.toStdString();

    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/b.ics"), event("b", "Changed"), "text/calendar").status, 201);
    ASSERT_EQ(radicale.send("DELETE", QStringLiteral("/ann/work/c.ics")).status, 200);

    Outcome<WDVKCollectionClient::Changes> second;
    client().syncCollection(QStringLiteral("/ann/work/"), first.result.syncToken, second.completion());
    ASSERT_TRUE(second.wait());
    ASSERT_FALSE(second.error) << second.error.description.toStdString();
    ASSERT_EQ(second.result.changed.size(), 1);
    EXPECT_EQ(second.result.changed[0].href, QStringLiteral("/ann/work/b.ics"));
    EXPECT_EQ(second.result.removed, QStringList { QStringLiteral("/ann/work/c.ics") });
    EXPECT_NE(second.result.syncToken, first.result.syncToken);

    Outcome<WDVKCollectionClient::Changes> stale;
    client().syncCollection(QStringLiteral("/ann/work/"), QStringLiteral("http://radicale.org/ns/sync/unknown"),
                            stale.completion());
    ASSERT_TRUE(stale.wait());
    EXPECT_TRUE(WDVKCollectionClient::isInvalidSyncToken(stale.error)) << stale.error.code;
}

TEST_F(RadicaleTest, MultigetAndEtagsGiveBodiesAndVersions)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    const QByteArray etag = radicale.send("PUT", QStringLiteral("/ann/work/a.ics"), event("a", "Alpha"), "text/calendar").etag;

    Outcome<QList<WDVKCollectionClient::Member>> listed;
    client().memberEtags(QStringLiteral("/ann/work/"), listed.completion());
    ASSERT_TRUE(listed.wait());
    ASSERT_EQ(listed.result.size(), 1);
    EXPECT_EQ(listed.result[0].etag.toUtf8(), etag);

    Outcome<QList<WDVKCollectionClient::Member>> fetched;
    client().multiget(QStringLiteral("/ann/work/"), WDVKCollectionClient::Kind::Calendar,
                      { QStringLiteral("/ann/work/a.ics"), QStringLiteral("/ann/work/missing.ics") },
                      fetched.completion());
    ASSERT_TRUE(fetched.wait());
    ASSERT_FALSE(fetched.error) << fetched.error.description.toStdString();
    ASSERT_EQ(fetched.result.size(), 2);
    for (const auto &member : std::as_const(fetched.result)) {
        SCOPED_TRACE(member.href.toStdString());
        if (member.href.endsWith(QLatin1String("a.ics"))) {
            EXPECT_EQ(member.status, 200);
            EXPECT_TRUE(member.data.contains("SUMMARY:Alpha"));
            EXPECT_EQ(member.etag.toUtf8(), etag);
        } else {
            EXPECT_EQ(member.status, 404);
        }
    }

    Outcome<WDVKCollectionClient::CollectionState> state;
    client().collectionState(QStringLiteral("/ann/work/"), state.completion());
    ASSERT_TRUE(state.wait());
    EXPECT_EQ(state.result.displayName, QStringLiteral("Work"));
    EXPECT_FALSE(state.result.ctag.isEmpty());
    EXPECT_FALSE(state.result.syncToken.isEmpty());
}

// Writes never overwrite blindly: a new resource is refused where one is,
// a change or removal is refused when the server's copy changed since.
TEST_F(RadicaleTest, ConditionalWritesAreRefusedOnAStaleVersion)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    const QString href = QStringLiteral("/ann/work/a.ics");

    Outcome<WDVKCollectionClient::WriteResult> made;
    client().put(href, event("a", "Mine"), "text/calendar", QString(), made.completion());
    ASSERT_TRUE(made.wait());
    ASSERT_FALSE(made.error) << made.error.description.toStdString();
    ASSERT_FALSE(made.result.etag.isEmpty());

    Outcome<WDVKCollectionClient::WriteResult> again;
    client().put(href, event("a", "Again"), "text/calendar", QString(), again.completion());
    ASSERT_TRUE(again.wait());
    EXPECT_EQ(again.error.code, 412);

    ASSERT_EQ(radicale.send("PUT", href, event("a", "Theirs"), "text/calendar").status, 201);
    Outcome<WDVKCollectionClient::WriteResult> stale;
    client().put(href, event("a", "Mine 2"), "text/calendar", made.result.etag, stale.completion());
    ASSERT_TRUE(stale.wait());
    EXPECT_EQ(stale.error.code, 412);
    Outcome<WDVKCollectionClient::WriteResult> staleRemoval;
    client().remove(href, made.result.etag, staleRemoval.completion());
    ASSERT_TRUE(staleRemoval.wait());
    EXPECT_EQ(staleRemoval.error.code, 412);
    EXPECT_TRUE(radicale.send("GET", href).body.contains("SUMMARY:Theirs"));

    Outcome<WDVKCollectionClient::Member> current;
    client().get(href, current.completion());
    ASSERT_TRUE(current.wait());
    Outcome<WDVKCollectionClient::WriteResult> removal;
    client().remove(href, current.result.etag, removal.completion());
    ASSERT_TRUE(removal.wait());
    EXPECT_FALSE(removal.error) << removal.error.description.toStdString();
    EXPECT_EQ(radicale.send("GET", href).status, 404);
}

TEST_F(RadicaleTest, FindsAddressBooksAndCalendarsOfTheHomes)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/tasks/"), "Chores", "VTODO").status, 201);
    ASSERT_EQ(radicale.makeAddressBook(QStringLiteral("/ann/people/"), "People").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/people/ann.vcf"), card("ann", "Ann"), "text/vcard").status, 201);

    Outcome<QString> home;
    client().addressBookHome(QStringLiteral("/ann/"), home.completion());
    ASSERT_TRUE(home.wait());
    ASSERT_FALSE(home.error) << home.error.description.toStdString();
    EXPECT_EQ(home.result, QStringLiteral("/ann/"));

    Outcome<QList<WDVKCollectionClient::Collection>> books;
    client().addressBooks(home.result, books.completion());
    ASSERT_TRUE(books.wait());
    ASSERT_EQ(books.result.size(), 1);
    EXPECT_EQ(books.result[0].href, QStringLiteral("/ann/people/"));
    EXPECT_EQ(books.result[0].displayName, QStringLiteral("People"));

    Outcome<QList<WDVKCollectionClient::Collection>> calendars;
    client().calendars(home.result, calendars.completion());
    ASSERT_TRUE(calendars.wait());
    ASSERT_EQ(calendars.result.size(), 1);
    EXPECT_EQ(calendars.result[0].components, QStringList { QStringLiteral("VTODO") });

    Outcome<QList<WDVKCollectionClient::Member>> cards;
    client().multiget(books.result[0].href, WDVKCollectionClient::Kind::AddressBook,
                      { QStringLiteral("/ann/people/ann.vcf") }, cards.completion());
    ASSERT_TRUE(cards.wait());
    ASSERT_EQ(cards.result.size(), 1);
    EXPECT_TRUE(cards.result[0].data.contains("FN:Ann"));
}
