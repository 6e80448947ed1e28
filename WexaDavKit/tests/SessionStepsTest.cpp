#include "SessionFixture.h"

#include "WDVKXMLNode.h"

#include <QCoreApplication>

#include <limits>

using StepsTest = SessionFixture;

namespace {

const QByteArray kFour = " xmlns:x1=\"urn:ietf:params:xml:ns:caldav\" xmlns:x2=\"http://calendarserver.org/ns/\""
                         " xmlns:x3=\"http://apple.com/ns/ical/\"";
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?><x0:propfind xmlns:x0=\"DAV:\"";

struct StepCase
{
    const char *name;
    std::function<void(WDVKSession &, int &done)> run;
    QByteArray method;
    QByteArray depth; // empty: no Depth header
    QByteArray path;
    QByteArray body;
};

} // namespace

class StepRequestTest : public SessionFixture, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(StepRequestTest, SendsTheExactRequest)
{
    const StepCase &c = GetParam();
    serveXml(multistatus(response("/x/", "<d:displayname>x</d:displayname>")), QStringLiteral("/dav/"));
    int done = 0;
    c.run(*session, done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done > 0; }, 20000));
    ASSERT_GE(server->requests().size(), 1);
    const RecordedRequest &sent = server->requests().first();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.headers.value("content-type"), QByteArray("text/xml"));
    EXPECT_EQ(sent.headers.contains("depth"), !c.depth.isEmpty());
    EXPECT_EQ(sent.headers.value("depth"), c.depth);
    EXPECT_EQ(sent.body, c.body);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepRequestTest,
    ::testing::Values(
        StepCase { "CalendarAccess",
            [](WDVKSession &s, int &done) { s.isCalDAVSupportedWithCompletionBlock([&done](bool, const WDVKError &) { ++done; }); },
            "OPTIONS", "", "/dav/", "" },
        StepCase { "PrincipalCollectionSet",
            [](WDVKSession &s, int &done) {
                s.getPrincipalCollectionSetWithCompletionBlock([&done](QStringList, const WDVKError &) { ++done; });
            },
            "PROPFIND", "0", "/dav/",
            kHead + "><x0:prop><x0:principal-collection-set/></x0:prop></x0:propfind>" },
        StepCase { "CurrentUserPrincipal",
            [](WDVKSession &s, int &done) {
                s.getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(QStringLiteral("principals/"),
                    [&done](WDVKSession::Principal, const WDVKError &) { ++done; });
            },
            "PROPFIND", "0", "/dav/principals/",
            kHead + "><x0:prop><x0:current-user-principal/></x0:prop></x0:propfind>" },
        StepCase { "PrincipalProperties",
            [](WDVKSession &s, int &done) {
                auto principal = std::make_shared<WDVKPrincipal>();
                principal->setPrincipalURL(QStringLiteral("/principals/me/"));
                s.completePrincipal(principal, [&done](WDVKSession::Principal, const WDVKError &) { ++done; });
            },
            "PROPFIND", "0", "/principals/me/",
            kHead + kFour
                + "><x0:prop><x0:displayname/><x1:calendar-home-set/><x1:calendar-user-address-set/></x0:prop></x0:propfind>" },
        StepCase { "CalendarCollections",
            [](WDVKSession &s, int &done) {
                auto principal = std::make_shared<WDVKPrincipal>();
                principal->setCalendarHome(QStringLiteral("/calendars/me/"));
                s.getCalendarCollectionSetForPrincipal(principal,
                    [&done](QList<WDVKSession::Calendar>, const WDVKError &) { ++done; });
            },
            "PROPFIND", "1", "/calendars/me/",
            kHead + kFour
                + "><x0:prop><x2:getctag/><x0:displayname/><x1:calendar-description/><x3:calendar-color/>"
                  "<x3:calendar-order/><x1:supported-calendar-component-set/><x0:resourcetype/><x0:owner/>"
                  "<x1:calendar-timezone/></x0:prop></x0:propfind>" },
        StepCase { "ResourcesWithData",
            [](WDVKSession &s, int &done) {
                auto calendar = std::make_shared<WDVKCalendarCollection>();
                calendar->setPath(QStringLiteral("/calendars/me/work/"));
                s.getResourcesSetForPrincipal(nullptr, calendar, 1,
                    [&done](QList<WDVKSession::Resource>, const WDVKError &) { ++done; });
            },
            "PROPFIND", "1", "/calendars/me/work/",
            kHead + kFour + "><x0:prop><x0:getetag/><x1:calendar-data/></x0:prop></x0:propfind>" },
        StepCase { "Resources",
            [](WDVKSession &s, int &done) {
                auto calendar = std::make_shared<WDVKCalendarCollection>();
                calendar->setPath(QStringLiteral("/calendars/me/work/"));
                s.getResourcesSetForPrincipal(nullptr, calendar, 2,
                    [&done](QList<WDVKSession::Resource>, const WDVKError &) { ++done; });
            },
            "PROPFIND", "1", "/calendars/me/work/",
            kHead + kFour + "><x0:prop><x0:getetag/></x0:prop></x0:propfind>" }),
    [](const ::testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

struct DavHeaderCase
{
    const char *name;
    QByteArray field; // empty: no DAV header
    QByteArray value;
    bool offered;
};

class DavHeaderTest : public SessionFixture, public ::testing::WithParamInterface<DavHeaderCase>
{
};

TEST_P(DavHeaderTest, CalendarAccessIsOneOfTheTokens)
{
    const DavHeaderCase &c = GetParam();
    serve([c](const RecordedRequest &) {
        CannedReply reply;
        if (!c.field.isEmpty())
            reply.headers.append({ c.field, c.value });
        return reply;
    });
    Outcome<bool> outcome;
    session->isCalDAVSupportedWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.result, c.offered);
}

INSTANTIATE_TEST_SUITE_P(Tokens, DavHeaderTest,
    ::testing::Values(DavHeaderCase { "CommaAndBlank", "DAV", "1, 2, access-control, calendar-access", true },
        DavHeaderCase { "CommaAlone", "DAV", "1,2,calendar-access,addressbook", true },
        DavHeaderCase { "BlanksAround", "Dav", "  1 ,  calendar-access  ", true },
        DavHeaderCase { "LowerCaseName", "dav", "calendar-access", true },
        DavHeaderCase { "OtherTokenOnly", "DAV", "1, 2, calendar-accessible, calendar-schedule", false },
        DavHeaderCase { "NoHeader", "", "", false }),
    [](const ::testing::TestParamInfo<DavHeaderCase> &info) { return std::string(info.param.name); });

TEST(DavValueTest, PrefersTheSpellingsInOrder)
{
    EXPECT_EQ(davValue({ { QStringLiteral("DAV"), QStringLiteral("a") }, { QStringLiteral("dav"), QStringLiteral("b") } }),
              QVariant(QStringLiteral("a")));
    EXPECT_EQ(davValue({ { QStringLiteral("Dav"), QStringLiteral("c") } }), QVariant(QStringLiteral("c")));
    EXPECT_FALSE(davValue({ { QStringLiteral("Allow"), QStringLiteral("GET") } }).isValid());
    // Header names are case-insensitive: a server's own spelling is found too.
    EXPECT_EQ(davValue({ { QStringLiteral("DaV"), QStringLiteral("d") } }), QVariant(QStringLiteral("d")));
}

TEST_F(StepsTest, PrincipalCollectionSetListsItsChildren)
{
    serveXml(multistatus(response("/", "<d:principal-collection-set><d:href>/principals/</d:href>"
                                        "<d:href>/groups/</d:href></d:principal-collection-set>")));
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.result, (QStringList { QStringLiteral("/principals/"), QStringLiteral("/groups/") }));

    server->setHandler([](const RecordedRequest &) {
        return FakeDavServer::multistatus(multistatus(response("/", "<d:principal-collection-set/>")));
    });
    Outcome<QStringList> empty;
    session->getPrincipalCollectionSetWithCompletionBlock(empty.completion());
    ASSERT_TRUE(empty.wait());
    EXPECT_FALSE(empty.error);
    EXPECT_TRUE(empty.result.isEmpty());

    server->setHandler([](const RecordedRequest &) {
        return FakeDavServer::multistatus(multistatus(response("/", "<d:displayname>x</d:displayname>")));
    });
    Outcome<QStringList> missing;
    session->getPrincipalCollectionSetWithCompletionBlock(missing.completion());
    ASSERT_TRUE(missing.wait());
    EXPECT_EQ(missing.error.domain, WDVKCalDAVErrorDomain);
    EXPECT_EQ(missing.error.code, -1);
    EXPECT_EQ(missing.error.description, QStringLiteral("Can't find \"principal-collection-set\" node!"));
    ASSERT_TRUE(missing.error.xmlDocument);
    EXPECT_TRUE(missing.error.xmlDocument->firstNodeWithName(QStringLiteral("multistatus")));
}

// Step 3 then step 4, each answer by the path asked.
TEST_F(StepsTest, CurrentPrincipalIsCompleted)
{
    serve([](const RecordedRequest &request) {
        if (request.path == "/principals/")
            return FakeDavServer::multistatus(multistatus(response("/principals/",
                "<d:current-user-principal><d:href>/principals/ann/</d:href></d:current-user-principal>")));
        return FakeDavServer::multistatus(multistatus(response("/principals/ann/",
            "<d:displayname>Ann</d:displayname>"
            "<c:calendar-home-set><d:href>/cal/ann/</d:href><d:href>/cal/other/</d:href></c:calendar-home-set>"
            "<c:calendar-user-address-set><d:href>urn:uuid:1234</d:href><d:href>MAILTO:Ann@Example.org</d:href>"
            "<d:href>mailto:second@example.org</d:href></c:calendar-user-address-set>")));
    });
    Outcome<WDVKSession::Principal> outcome;
    session->getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(QStringLiteral("/principals/"),
                                                                         outcome.completion());
    ASSERT_TRUE(outcome.wait());
    ASSERT_FALSE(outcome.error) << outcome.error.description.toStdString();
    ASSERT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.result->isCurrentPrincipal());
    EXPECT_EQ(outcome.result->principalURL(), QStringLiteral("/principals/ann/"));
    EXPECT_EQ(outcome.result->displayName(), QStringLiteral("Ann"));
    EXPECT_EQ(outcome.result->calendarHome(), QStringLiteral("/cal/ann/"));
    EXPECT_EQ(outcome.result->mailto(), QStringLiteral("Ann@Example.org"));
    ASSERT_EQ(server->requests().size(), 2);
    EXPECT_EQ(server->requests()[1].path, QByteArray("/principals/ann/"));
}

TEST_F(StepsTest, EmptyPrincipalHrefAsksTheHostItself)
{
    serve([](const RecordedRequest &request) {
        if (request.body.contains("current-user-principal"))
            return FakeDavServer::multistatus(multistatus(response("/dav/",
                "<d:current-user-principal><d:href/></d:current-user-principal>")));
        return FakeDavServer::multistatus(multistatus(response("/dav/",
            "<c:calendar-home-set><d:href>/cal/</d:href></c:calendar-home-set>")));
    }, QStringLiteral("/dav/"));
    Outcome<WDVKSession::Principal> outcome;
    session->getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(QStringLiteral("/principals/"),
                                                                         outcome.completion());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->principalURL(), QStringLiteral(""));
    EXPECT_FALSE(outcome.result->principalURL().isNull());
    ASSERT_EQ(server->requests().size(), 2);
    EXPECT_EQ(server->requests()[1].path, QByteArray("/dav/"));
}

struct PrincipalFailureCase
{
    const char *name;
    QByteArray answer;
    QString description;
};

class PrincipalFailureTest : public SessionFixture, public ::testing::WithParamInterface<PrincipalFailureCase>
{
};

TEST_P(PrincipalFailureTest, GivesNoPrincipal)
{
    const PrincipalFailureCase &c = GetParam();
    serveXml(multistatus(c.answer));
    Outcome<WDVKSession::Principal> outcome;
    session->getCurrentAutocompletedPrincipalFromPrincipalCollectionPath(QStringLiteral("/p/"), outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.error.domain, WDVKCalDAVErrorDomain);
    EXPECT_EQ(outcome.error.code, -1);
    EXPECT_EQ(outcome.error.description, c.description);
    EXPECT_TRUE(outcome.error.xmlDocument);
}

INSTANTIATE_TEST_SUITE_P(Principal, PrincipalFailureTest,
    ::testing::Values(
        PrincipalFailureCase { "NoCurrentPrincipal", response("/p/", "<d:displayname/>"),
            QStringLiteral("Too many or Zero principal(s)!") },
        PrincipalFailureCase { "TwoCurrentPrincipals",
            response("/p/", "<d:current-user-principal><d:href>/a/</d:href><d:href>/b/</d:href></d:current-user-principal>"),
            QStringLiteral("Too many or Zero principal(s)!") },
        // The same answer serves the completing request, which finds no home.
        PrincipalFailureCase { "NoCalendarHome",
            response("/p/", "<d:current-user-principal><d:href>/a/</d:href></d:current-user-principal>"
                            "<c:calendar-home-set/>"),
            QStringLiteral("principal has no calendar-home-set property!") }),
    [](const ::testing::TestParamInfo<PrincipalFailureCase> &info) { return std::string(info.param.name); });

TEST_F(StepsTest, TransportErrorHandsThePrincipalBack)
{
    serve([](const RecordedRequest &) { return CannedReply { 404, {}, "gone" }; });
    auto principal = principalAt(QStringLiteral("/p/"), QStringLiteral("/home/"));
    Outcome<WDVKSession::Principal> outcome;
    session->completePrincipal(principal, outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.result, principal);
    EXPECT_EQ(outcome.error.domain, WDVKCalDAVErrorDomain);
    EXPECT_EQ(outcome.error.code, 404);
    ASSERT_TRUE(outcome.error.response);
    EXPECT_EQ(outcome.error.response->statusCode, 404);
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(StepsTest, CalendarCollectionsAreReadField)
{
    const QByteArray calendar = "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>";
    serveXml(multistatus(
        response("/cal/ann/", "<d:resourcetype><d:collection/></d:resourcetype><d:displayname>Home</d:displayname>")
        + response("/cal/ann/work/", calendar
            + "<d:displayname>Work</d:displayname><cs:getctag>\"ct-1\"</cs:getctag>"
              "<c:calendar-description></c:calendar-description><ic:calendar-color>#11223380</ic:calendar-color>"
              "<ic:calendar-order></ic:calendar-order>"
              "<c:supported-calendar-component-set><c:comp name=\"VEVENT\"/><c:comp name=\"VTODO\"/><c:comp/>"
              "</c:supported-calendar-component-set>"
              "<c:calendar-timezone>BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nEND:VTIMEZONE\r\n"
              "END:VCALENDAR\r\n</c:calendar-timezone>")
        + response("/cal/ann/home/", calendar
            + "<d:displayname>Home calendar</d:displayname><c:calendar-description>Family</c:calendar-description>"
              "<ic:calendar-color>FF0000</ic:calendar-color><ic:calendar-order>12abc</ic:calendar-order>"
              "<c:calendar-timezone>BEGIN:VTIMEZONE\nTZID:Nowhere/Atlantis\nEND:VTIMEZONE</c:calendar-timezone>")
        + response("/cal/ann/misc/", calendar + "<ic:calendar-color>#F00</ic:calendar-color>")
        + response("/cal/ann/inbox/",
            "<d:resourcetype><d:collection/><c:schedule-inbox/></d:resourcetype><d:displayname>Inbox</d:displayname>")));
    Outcome<QList<WDVKSession::Calendar>> outcome;
    session->getCalendarCollectionSetForPrincipal(principalAt(QStringLiteral("/p/"), QStringLiteral("/cal/ann/")),
                                                  outcome.completion());
    ASSERT_TRUE(outcome.wait());
    ASSERT_FALSE(outcome.error) << outcome.error.description.toStdString();
    ASSERT_EQ(outcome.result.size(), 3);

    const WDVKCalendarCollection &work = *outcome.result[0];
    EXPECT_EQ(work.path(), QStringLiteral("/cal/ann/work/"));
    EXPECT_EQ(work.displayName(), QStringLiteral("Work"));
    EXPECT_EQ(work.ctag(), QStringLiteral("\"ct-1\""));
    EXPECT_TRUE(work.calendarDescription().isNull());
    EXPECT_EQ(work.color(), QColor(0x11, 0x22, 0x33, 0x80));
    EXPECT_EQ(work.order(), -1);
    EXPECT_EQ(work.supportedCalendarComponents(), (QStringList { QStringLiteral("VEVENT"), QStringLiteral("VTODO") }));
    EXPECT_EQ(work.timeZone().id(), QByteArray("Europe/Paris"));

    const WDVKCalendarCollection &home = *outcome.result[1];
    EXPECT_EQ(home.calendarDescription(), QStringLiteral("Family"));
    EXPECT_EQ(home.color(), QColor(255, 0, 0));
    EXPECT_EQ(home.order(), 12);
    EXPECT_FALSE(home.timeZone().isValid());

    const WDVKCalendarCollection &misc = *outcome.result[2];
    EXPECT_EQ(misc.order(), 0);
    EXPECT_FALSE(misc.color().isValid());
    EXPECT_TRUE(misc.displayName().isNull());
    EXPECT_TRUE(misc.supportedCalendarComponents().isEmpty());
}

struct CalendarTextCase
{
    const char *name;
    QByteArray properties;
    qint64 order;
    QByteArray zone; // empty: no zone
};

class CalendarTextTest : public SessionFixture, public ::testing::WithParamInterface<CalendarTextCase>
{
};

// The order is the leading integer of its text; the zone is named from
// "TZID:" to the line end, else to the next blank.
TEST_P(CalendarTextTest, OrderAndZoneAreReadFromTheirTexts)
{
    const CalendarTextCase &c = GetParam();
    serveXml(multistatus(response("/cal/ann/work/",
        "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>" + c.properties)));
    Outcome<QList<WDVKSession::Calendar>> outcome;
    session->getCalendarCollectionSetForPrincipal(principalAt(QStringLiteral("/p/"), QStringLiteral("/cal/ann/")),
                                                  outcome.completion());
    ASSERT_TRUE(outcome.wait());
    ASSERT_FALSE(outcome.error) << outcome.error.description.toStdString();
    ASSERT_EQ(outcome.result.size(), 1);
    EXPECT_EQ(outcome.result[0]->order(), c.order);
    EXPECT_EQ(outcome.result[0]->timeZone().isValid(), !c.zone.isEmpty());
    if (!c.zone.isEmpty())
        EXPECT_EQ(outcome.result[0]->timeZone().id(), c.zone);
}

INSTANTIATE_TEST_SUITE_P(Texts, CalendarTextTest,
    ::testing::Values(
        CalendarTextCase { "NegativeOrder", "<ic:calendar-order>-3</ic:calendar-order>", -3, "" },
        CalendarTextCase { "PlusSignAndBlanks", "<ic:calendar-order>  +5 </ic:calendar-order>", 5, "" },
        CalendarTextCase { "NoDigits", "<ic:calendar-order>first</ic:calendar-order>", 0, "" },
        CalendarTextCase { "SignAlone", "<ic:calendar-order>-</ic:calendar-order>", 0, "" },
        CalendarTextCase { "OrderTooLarge", "<ic:calendar-order>123456789012345678901234</ic:calendar-order>",
            std::numeric_limits<qint64>::max(), "" },
        CalendarTextCase { "OrderTooSmall", "<ic:calendar-order>-123456789012345678901234</ic:calendar-order>",
            std::numeric_limits<qint64>::min(), "" },
        CalendarTextCase { "ZoneEndsAtABlank",
            "<c:calendar-timezone>BEGIN:VTIMEZONE TZID:America/New_York END:VTIMEZONE</c:calendar-timezone>", 0,
            "America/New_York" },
        CalendarTextCase { "ZoneLineBeforeABlank",
            "<c:calendar-timezone>TZID:Asia/Tokyo\nX-NOTE:a b\n</c:calendar-timezone>", 0, "Asia/Tokyo" },
        CalendarTextCase { "ZoneWithoutAnEnd", "<c:calendar-timezone>TZID:Europe/Paris</c:calendar-timezone>", 0, "" },
        CalendarTextCase { "EmptyZone", "<c:calendar-timezone></c:calendar-timezone>", 0, "" }),
    [](const ::testing::TestParamInfo<CalendarTextCase> &info) { return std::string(info.param.name); });

class ResourcesTest : public SessionFixture, public ::testing::WithParamInterface<qint32>
{
};

TEST_P(ResourcesTest, OwnEntryIsDroppedAndDataOnlyWithBitZero)
{
    const qint32 options = GetParam();
    serveXml(multistatus(response("/cal/ann/work/", "<d:getetag>\"c\"</d:getetag>")
        + response("/cal/ann/work/a.ics",
                   "<d:getetag>\"e-a\"</d:getetag><c:calendar-data>BEGIN:VCALENDAR\nSUMMARY:Caf\xc3\xa9\nEND:VCALENDAR\n"
                   "</c:calendar-data>")
        + response("/cal/ann/work/b.ics", "<d:getetag>\"e-b\"</d:getetag>")));
    auto calendar = calendarAt(QStringLiteral("/cal/ann/work/"));
    Outcome<QList<WDVKSession::Resource>> outcome;
    session->getResourcesSetForPrincipal(nullptr, calendar, options, outcome.completion());
    ASSERT_TRUE(outcome.wait());
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.result.size(), 2);
    EXPECT_EQ(outcome.result[0]->path(), QStringLiteral("a.ics"));
    EXPECT_EQ(outcome.result[0]->etag(), QStringLiteral("\"e-a\""));
    EXPECT_EQ(outcome.result[0]->collection(), calendar);
    EXPECT_EQ(outcome.result[1]->path(), QStringLiteral("b.ics"));
    if (options & 1)
        EXPECT_EQ(outcome.result[0]->data(), QByteArray("BEGIN:VCALENDAR\nSUMMARY:Caf\xc3\xa9\nEND:VCALENDAR\n"));
    else
        EXPECT_TRUE(outcome.result[0]->data().isNull());
    EXPECT_TRUE(outcome.result[1]->data().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Options, ResourcesTest, ::testing::Values(0, 1, 2, 3));

struct BadAnswerCase
{
    const char *name;
    QByteArray body;
};

class BadAnswerTest : public SessionFixture, public ::testing::WithParamInterface<BadAnswerCase>
{
};

TEST_P(BadAnswerTest, GivesTheParsersError)
{
    serveXml(GetParam().body);
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.domain, WDVKXMLParserErrorDomain);
    EXPECT_TRUE(outcome.result.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswerTest,
    ::testing::Values(BadAnswerCase { "Malformed", "<d:multistatus xmlns:d=\"DAV:\"><d:response></d:multistatus>" },
        BadAnswerCase { "Empty", "" },
        BadAnswerCase { "ExternalEntity",
            "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
            "<d:multistatus xmlns:d=\"DAV:\"><d:principal-collection-set><d:href>&x;</d:href>"
            "</d:principal-collection-set></d:multistatus>" },
        BadAnswerCase { "InternalEntity",
            "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\">]>"
            "<d:multistatus xmlns:d=\"DAV:\"><d:principal-collection-set><d:href>&a;</d:href>"
            "</d:principal-collection-set></d:multistatus>" },
        BadAnswerCase { "UndeclaredEntity",
            "<d:multistatus xmlns:d=\"DAV:\"><d:principal-collection-set><d:href>&x;</d:href>"
            "</d:principal-collection-set></d:multistatus>" }),
    [](const ::testing::TestParamInfo<BadAnswerCase> &info) { return std::string(info.param.name); });

TEST_F(StepsTest, HttpErrorStatusIsReportedOnce)
{
    serve([](const RecordedRequest &) { return CannedReply { 404, {}, "<html>not here</html>" }; });
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.domain, WDVKCalDAVErrorDomain);
    EXPECT_EQ(outcome.error.code, 404);
    EXPECT_TRUE(outcome.error.description.startsWith(QStringLiteral("Error during request:PROPFIND http://127.0.0.1:")));
    // Nothing more arrives once the exchange ended.
    drain();
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(StepsTest, TwoOperationsCompleteOnTheStartingThread)
{
    serve([](const RecordedRequest &request) {
        if (request.body.contains("principal-collection-set"))
            return FakeDavServer::multistatus(multistatus(response("/",
                "<d:principal-collection-set><d:href>/p/</d:href></d:principal-collection-set>")));
        return FakeDavServer::multistatus(multistatus(response("/c/", "<d:getetag>\"1\"</d:getetag>")
            + response("/c/x.ics", "<d:getetag>\"2\"</d:getetag>")));
    });
    Outcome<QStringList> first;
    Outcome<QList<WDVKSession::Resource>> second;
    session->getPrincipalCollectionSetWithCompletionBlock(first.completion());
    session->getResourcesSetForPrincipal(nullptr, calendarAt(QStringLiteral("/c/")), 0, second.completion());
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(second.wait());
    EXPECT_EQ(first.result, QStringList { QStringLiteral("/p/") });
    ASSERT_EQ(second.result.size(), 1);
    EXPECT_EQ(second.result[0]->etag(), QStringLiteral("\"2\""));
    EXPECT_EQ(first.thread, QThread::currentThread());
    EXPECT_EQ(second.thread, QThread::currentThread());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}
