// The white and yellow pages engines against a directory service run by the
// test: requests, paging, restricted answers, broken answers, decoding, TLS.

#include "DirectoryServer.h"

#include "PJHistoryManagedObject.h"
#include "WABPJEngine.h"
#include "WABPJEngineDelegate.h"
#include "WABPJHistoryModel.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"

#include "platform/foundation/Log.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class RecordingDelegate : public QObject, public WABPJEngineDelegate
{
public:
    QList<qint64> totals, processed;
    int stops = 0;
    std::function<void(PJHistoryManagedObject *)> afterProcessed;
    void updateSearchingForObjectProcessed(PJHistoryManagedObject *entry, qint64 count) override
    {
        processed.append(count);
        if (afterProcessed)
            afterProcessed(entry);
    }
    void updateSearchingForObjectTotal(PJHistoryManagedObject *, qint64 total) override { totals.append(total); }
    void stopSearchingForObject(PJHistoryManagedObject *) override { ++stops; }
};

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<WABPJHistoryModel>(dir.filePath(QStringLiteral("PJHistory.coredata")));
        ASSERT_TRUE(store->isOpen());
    }

    PJHistoryManagedObject *entry(qint64 type, const QString &last = QStringLiteral("Smith"))
    {
        PJHistoryManagedObject *e = store->insertSearch();
        e->setSearchtype(type);
        e->setText(type == 0 ? QStringLiteral("lastname") : QStringLiteral("business"), last);
        e->setText(QStringLiteral("city"), QStringLiteral("Springfield"));
        e->setText(QStringLiteral("country"), QStringLiteral("us"));
        e->setText(QStringLiteral("state"), QStringLiteral("IL"));
        return e;
    }

    // Runs the entry on the engine and waits for its stop report.
    void run(WABPJEngine &engine, PJHistoryManagedObject *e, const QUrl &base, qint64 max = 200)
    {
        engine.setDelegate(&delegate);
        engine.setBaseAddress(base);
        engine.setMaxNbrOfResults(max);
        e->findWithPlugin(&engine);
        EXPECT_EQ(e->status(), PJHistoryManagedObject::Searching);
        EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.stops == 1 && !engine.isRunning(); }, 60000));
        QCoreApplication::processEvents();
    }

    // The engine trusts the test service's own certificate.
    static void trustTestService(WABPJEngine &engine)
    {
        WABPJFetchOptions options;
        options.extraCaCertificates = {DirectoryServer::certificate()};
        engine.setFetchOptions(options);
    }

    static QList<QByteArray> recordsFromParameters(const QList<QByteArray> &requests)
    {
        QList<QByteArray> out;
        for (const QByteArray &r : requests) {
            const qsizetype at = r.indexOf("&RecordsFrom=");
            out.append(at < 0 ? QByteArray("first") : r.mid(at + 13));
        }
        return out;
    }

    // The white pages service's answers to a search for Smith: 45 results,
    // 20 a page, so a first answer and two further pages.
    static void routeFortyFiveInTwenties(DirectoryServer &server)
    {
        server.route("/dir/white.php?", directoryAnswer(45, 20, 0, 20));
        server.route("/dir/white.php?firstName=&lastName=Smith&zip=&city=Springfield&state=IL&country=us&RecordsFrom=20",
                     directoryAnswer(45, 20, 20, 20));
        server.route("/dir/white.php?firstName=&lastName=Smith&zip=&city=Springfield&state=IL&country=us&RecordsFrom=40",
                     directoryAnswer(45, 20, 40, 5));
    }

    QTemporaryDir dir;
    std::unique_ptr<WABPJHistoryModel> store;
    RecordingDelegate delegate;
};

TEST_F(EngineTest, PagesUntilTheTotalAndEndsFinished)
{
    DirectoryServer server;
    routeFortyFiveInTwenties(server);
    WABWPController engine;
    PJHistoryManagedObject *e = entry(0);
    run(engine, e, server.baseAddress());

    EXPECT_EQ(recordsFromParameters(server.requests()), (QList<QByteArray>{"first", "20", "40"}));
    EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
    EXPECT_EQ(e->numberresults(), 45);
    ASSERT_EQ(e->contacts().size(), 45);
    EXPECT_EQ(e->contacts().at(44)->valueForProperty(kWCKLastNameProperty).toString(), QStringLiteral("Name44"));
    EXPECT_EQ(delegate.totals, QList<qint64>{45});
    EXPECT_EQ(delegate.processed, (QList<qint64>{20, 20, 5}));
    EXPECT_FALSE(e->restricted());
}

TEST_F(EngineTest, EachPageFollowsWhatTheEntryHoldsWhenItArrives)
{
    DirectoryServer server;
    routeFortyFiveInTwenties(server);
    WABWPController engine;
    PJHistoryManagedObject *e = entry(0);
    // A record the entry already holds stays in front of the run's records.
    e->setContacts(WABPJAnswer::records(QStringLiteral("<anyType xsi:type=\"ResultItem\"><last>Kept</last>"),
                                        {WABPJAnswer::Kind::White, {}}, 1));
    // Once the first page is in, the list is turned round, as a sort by the
    // user would: the later pages come behind it in that order.
    delegate.afterProcessed = [](PJHistoryManagedObject *target) {
        if (target->contacts().size() == 21) {
            QList<WCKPersonPtr> turned = target->contacts();
            std::reverse(turned.begin(), turned.end());
            target->setContacts(turned);
        }
    };
    run(engine, e, server.baseAddress());

    QStringList expected;
    for (int i = 19; i >= 0; --i)
        expected << QStringLiteral("Name%1").arg(i);
    expected << QStringLiteral("Kept");
    for (int i = 20; i < 45; ++i)
        expected << QStringLiteral("Name%1").arg(i);
    QStringList lastNames;
    for (const WCKPersonPtr &person : e->contacts())
        lastNames << person->valueForProperty(kWCKLastNameProperty).toString();
    EXPECT_EQ(lastNames.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
    EXPECT_EQ(e->numberresults(), 45);
    EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
}

TEST_F(EngineTest, FirstAnswerShapesEndTheRunEarly)
{
    struct Case
    {
        const char *name;
        QByteArray answer;
        qint64 numberResults;
        int records;
        int requests;
    };
    const QList<Case> cases{
        {"no further page when one page holds the total", directoryAnswer(20, 20, 0, 20), 20, 20, 1},
        {"a count of 0 does not page", directoryAnswer(45, 0, 0, 3), 45, 3, 1},
        {"a missing count does not page", directoryAnswer(45, -1, 0, 3), 45, 3, 1},
        {"records without a total reach nobody", directoryAnswer(-1, 20, 0, 4), 0, 0, 1},
        {"a total of 0", directoryAnswer(0, 20, 0, 2), 0, 0, 1},
        {"an empty answer", QByteArray(), 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delegate.stops = 0;
        DirectoryServer server;
        server.route("/dir/white.php?", c.answer);
        WABWPController engine;
        PJHistoryManagedObject *e = entry(0);
        run(engine, e, server.baseAddress());
        EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
        EXPECT_EQ(e->numberresults(), c.numberResults);
        EXPECT_EQ(e->contacts().size(), c.records);
        EXPECT_EQ(server.requests().size(), c.requests);
    }
}

TEST_F(EngineTest, RestrictedAnswerKeepsTheAddressOfMoreResultsAndDoesNotPage)
{
    DirectoryServer server;
    server.route("/dir/yellow.php?",
                 directoryAnswer(45, 20, 0, 20, "<restricted>true</restricted><rurl>https://example.org/more?q=1</rurl>"));
    WABYPController engine;
    PJHistoryManagedObject *e = entry(1, QStringLiteral("Bakery"));
    run(engine, e, server.baseAddress());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(e->restricted());
    EXPECT_EQ(e->moreresultsurl(), QStringLiteral("https://example.org/more?q=1"));
    EXPECT_EQ(e->numberresults(), 45);
    EXPECT_EQ(e->contacts().size(), 20);
    EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
}

TEST_F(EngineTest, TotalAboveTheMaximumIsCappedAndPagesStopBelowIt)
{
    DirectoryServer server;
    server.route("/dir/white.php?", directoryAnswer(500, 20, 0, 20));
    for (int from : {20, 40})
        server.route("/dir/white.php?firstName=&lastName=Smith&zip=&city=Springfield&state=IL&country=us&RecordsFrom="
                         + QByteArray::number(from),
                     directoryAnswer(500, 20, from, 20));
    WABWPController engine;
    PJHistoryManagedObject *e = entry(0);
    run(engine, e, server.baseAddress(), 50);
    EXPECT_EQ(recordsFromParameters(server.requests()), (QList<QByteArray>{"first", "20", "40"}));
    EXPECT_EQ(e->numberresults(), 50);
    EXPECT_EQ(e->contacts().size(), 60);
}

TEST_F(EngineTest, SearchValuesStayInsideTheirParameter)
{
    DirectoryServer server;
    server.route("/dir/white.php?", directoryAnswer(0, 0, 0, 0));
    WABWPController engine;
    PJHistoryManagedObject *e = entry(0, QStringLiteral("A&B=C"));
    e->setText(QStringLiteral("city"), QStringLiteral("x/y?z"));
    run(engine, e, server.baseAddress());
    ASSERT_EQ(server.requests().size(), 1);
    const QUrl url(QString::fromLatin1(server.requests().first()));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems().size(), 6);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lastName"), QUrl::FullyDecoded), QStringLiteral("A&B=C"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("city"), QUrl::FullyDecoded), QStringLiteral("x/y?z"));
    EXPECT_EQ(url.path(), QStringLiteral("/dir/white.php"));
}

TEST_F(EngineTest, ValuesGoInLatin1UnlessTheRequestNeedsMore)
{
    struct Case
    {
        const char *name;
        QString last, city;
        QByteArray lastSent, citySent;
    };
    const QList<Case> cases{
        {"every character fits Latin 1", QStringLiteral("Müller"), QStringLiteral("Köln"), "M%FCller", "K%F6ln"},
        {"one beyond it: the whole request in UTF-8", QStringLiteral("Müller"), QStringLiteral("Łódź"), "M%C3%BCller",
         "%C5%81%C3%B3d%C5%BA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryServer server;
        server.route("/dir/white.php?", directoryAnswer(45, 20, 0, 20));
        WABWPController engine;
        PJHistoryManagedObject *e = entry(0, c.last);
        e->setText(QStringLiteral("city"), c.city);
        delegate.stops = 0;
        run(engine, e, server.baseAddress());
        // The first request and both further pages carry the same escapes.
        ASSERT_EQ(server.requests().size(), 3);
        for (const QByteArray &request : server.requests()) {
            EXPECT_TRUE(request.contains("&lastName=" + c.lastSent + "&")) << request.constData();
            EXPECT_TRUE(request.contains("&city=" + c.citySent + "&")) << request.constData();
        }
    }
}

TEST_F(EngineTest, AnswersAreDecodedByTheirDeclaredCharacterSet)
{
    struct Case
    {
        const char *name;
        QByteArray contentType;
        QByteArray xmlDeclaration;
        QByteArray lastName;
        QString expected;
    };
    // A declared character set wins even over bytes that read as UTF-8.
    const QList<Case> cases{
        {"Content-Type charset", "text/xml; charset=ISO-8859-1", "<?xml version=\"1.0\"?>", "M\xC3\xBCller",
         QStringLiteral("MÃ¼ller")},
        {"XML declaration", "text/xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "M\xC3\xBCller",
         QStringLiteral("MÃ¼ller")},
        {"Content-Type before the XML declaration", "text/xml; charset=\"utf-8\"",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "M\xC3\xBCller", QStringLiteral("Müller")},
        {"UTF-8 without a declaration", "text/xml", "", "M\xC3\xBCller", QStringLiteral("Müller")},
        {"Latin-1 when not UTF-8", "text/xml", "", "M\xFCller", QStringLiteral("Müller")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delegate.stops = 0;
        DirectoryServer server;
        const QByteArray body = c.xmlDeclaration + "<total>1</total><count>1</count><anyType xsi:type=\"ResultItem\"><last>"
            + c.lastName + "</last></anyType>";
        server.route("/dir/white.php?", DirectoryServer::Answer{body, c.contentType, false});
        WABWPController engine;
        PJHistoryManagedObject *e = entry(0);
        run(engine, e, server.baseAddress());
        ASSERT_EQ(e->contacts().size(), 1);
        EXPECT_EQ(e->contacts().first()->valueForProperty(kWCKLastNameProperty).toString(), c.expected);
    }
}

TEST_F(EngineTest, ServerClosingMidAnswerEndsTheSearchFinished)
{
    DirectoryServer server;
    server.route("/dir/white.php?", DirectoryServer::Answer{directoryAnswer(45, 20, 0, 20), "text/xml", true});
    WABWPController engine;
    PJHistoryManagedObject *e = entry(0);
    run(engine, e, server.baseAddress());
    EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
    EXPECT_EQ(e->numberresults(), 0);
    EXPECT_TRUE(e->contacts().isEmpty());
}

TEST_F(EngineTest, AnswerLargerThanTheCapIsDropped)
{
    DirectoryServer server;
    server.route("/dir/white.php?", directoryAnswer(50, 50, 0, 50));
    WABWPController engine;
    WABPJFetchOptions options;
    options.maxBytes = 1000;
    engine.setFetchOptions(options);
    PJHistoryManagedObject *e = entry(0);
    run(engine, e, server.baseAddress());
    EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
    EXPECT_TRUE(e->contacts().isEmpty());
    EXPECT_EQ(e->numberresults(), 0);
}

TEST_F(EngineTest, NoUsableServiceAddressFailsTheRun)
{
    for (const QUrl &base : {QUrl(), QUrl(QStringLiteral("ftp://127.0.0.1/dir")), QUrl(QStringLiteral("file:///tmp"))}) {
        SCOPED_TRACE(base.toString().toStdString());
        delegate.stops = 0;
        WABWPController engine;
        PJHistoryManagedObject *e = entry(0);
        run(engine, e, base);
        EXPECT_EQ(e->status(), PJHistoryManagedObject::Failed);
    }
}

TEST_F(EngineTest, TlsServiceIsVerifiedAgainstTrustedCertificates)
{
    DirectoryServer server(true);
    server.route("/dir/white.php?", directoryAnswer(2, 2, 0, 2));
    {
        // Not trusted: the connection is refused, the run ends with nothing.
        WABWPController engine;
        PJHistoryManagedObject *e = entry(0);
        run(engine, e, server.baseAddress());
        EXPECT_TRUE(e->contacts().isEmpty());
    }
    delegate.stops = 0;
    WABWPController engine;
    trustTestService(engine);
    PJHistoryManagedObject *e = entry(0);
    run(engine, e, server.baseAddress());
    EXPECT_EQ(e->contacts().size(), 2);
    EXPECT_EQ(e->numberresults(), 2);
}


// What an engine logs, caught from the worker thread. Debug lines
// whose text holds the request, the answer or the entry are kept up to
// their fixed part.
QMutex loggedMutex;
QStringList logged;
void catchLine(const QString &line)
{
    const QMutexLocker lock(&loggedMutex);
    logged.append(line);
}

TEST_F(EngineTest, AnAnswerWithAnErrorStatusIsStillReadAsTheAnswer)
{
    // The service answered: its text counts, whatever the status; only a
    // connection that breaks or is refused gives no text.
    struct Case
    {
        const char *status;
        QByteArray body;
        qint64 numberResults;
        int records;
    };
    const Case cases[] = {
        {"500 Internal Server Error", directoryAnswer(2, 2, 0, 2), 2, 2},
        {"404 Not Found", directoryAnswer(3, 3, 0, 3), 3, 3},
        {"503 Service Unavailable", QByteArray(), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        delegate.stops = 0;
        DirectoryServer server;
        server.route("/dir/white.php?", DirectoryServer::Answer{c.body, "text/xml", false, {}, c.status});
        logged.clear();
        platform::setLogSink(catchLine);
        WABWPController engine;
        PJHistoryManagedObject *e = entry(0);
        run(engine, e, server.baseAddress());
        platform::setLogSink({});
        EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
        EXPECT_EQ(e->numberresults(), c.numberResults);
        EXPECT_EQ(e->contacts().size(), c.records);
        const QMutexLocker lock(&loggedMutex);
        EXPECT_TRUE(logged.filter(QStringLiteral("Connection failed!")).isEmpty()) << logged.join(u'\n').toStdString();
    }
}

TEST_F(EngineTest, RedirectsAreFollowedButNeverFromHttpsToHttp)
{
    DirectoryServer plain;
    DirectoryServer secure(true);
    plain.route("/moved/", directoryAnswer(3, 3, 0, 3));
    secure.route("/moved/", directoryAnswer(2, 2, 0, 2));
    const QByteArray movedPlain = plain.baseAddress().toString(QUrl::RemovePath).toLatin1() + "/moved/white.php";
    const QByteArray movedSecure = secure.baseAddress().toString(QUrl::RemovePath).toLatin1() + "/moved/white.php";
    // The body of the redirect itself is never read as the answer.
    const QByteArray decoy = directoryAnswer(9, 9, 0, 9);
    struct Case
    {
        const char *name;
        DirectoryServer &service;
        QByteArray location;
        int records;
        int plainMovedRequests;
    };
    const Case cases[] = {
        {"http to http", plain, movedPlain, 3, 1},
        {"http to https", plain, movedSecure, 2, 0},
        {"https to https", secure, movedSecure, 2, 0},
        {"https to http is refused", secure, movedPlain, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.service.route("/dir/white.php?", DirectoryServer::Answer{decoy, "text/xml", false, c.location});
        const qsizetype before = plain.requests().size();
        delegate.stops = 0;
        WABWPController engine;
        trustTestService(engine);
        PJHistoryManagedObject *e = entry(0);
        run(engine, e, c.service.baseAddress());
        EXPECT_EQ(e->status(), PJHistoryManagedObject::Finished);
        EXPECT_EQ(e->contacts().size(), c.records);
        EXPECT_EQ(e->numberresults(), c.records);
        const QList<QByteArray> asked = plain.requests().mid(before);
        EXPECT_EQ(std::count_if(asked.cbegin(), asked.cend(), [](const QByteArray &r) { return r.startsWith("/moved/"); }),
                  c.plainMovedRequests);
    }
}


TEST_F(EngineTest, EachEngineWritesItsOwnDebugLines)
{
    const QString id = QStringLiteral("<id>");
    struct Case
    {
        const char *name;
        qint64 type;
        QByteArray first; // the first answer; a total of 45 in 20s has two more pages
        QStringList lines;
    };
    const QList<Case> cases{
        {"white pages over three answers", 0, directoryAnswer(45, 20, 0, 20),
         {"[WP Engine] requestURL for", "[WP Engine] start parsing xml:", "[WP Engine] totalNbrOfResults: 45",
          "[WP] extractInfos from URL start...", "[WP] extractInfos from URL should decrementThreadCounter ...",
          "> [WP] start decrementThreadCounter <id>", "[WP] extractInfos from URL start...",
          "[WP] extractInfos from URL should decrementThreadCounter ...", "> [WP] start decrementThreadCounter <id>",
          "> [WP] finally we can stop decrementThreadCounter <id>"}},
        {"yellow pages over three answers", 1, directoryAnswer(45, 20, 0, 20),
         {"> yellowRequest =", "[YP Engine] start parsing xml:", "[YP Engine] totalNbrOfResults: 45",
          "*** let's threads... ***", "*** start new autorelease pool ***", "> start decrementThreadCounter <id>",
          "*** end new autorelease pool ***", "*** start new autorelease pool ***",
          "> start decrementThreadCounter <id>", "> finally we can stop decrementThreadCounter <id>",
          "*** end new autorelease pool ***"}},
        {"white pages, one answer", 0, directoryAnswer(20, 20, 0, 20),
         {"[WP Engine] requestURL for", "[WP Engine] start parsing xml:", "[WP Engine] totalNbrOfResults: 20",
          "[WP] threadCounter 0 you should call stopSearching..."}},
        {"yellow pages, one answer", 1, directoryAnswer(20, 20, 0, 20),
         {"> yellowRequest =", "[YP Engine] start parsing xml:", "[YP Engine] totalNbrOfResults: 20",
          "*** No more thread we just need to stop searching and display the current results... ***"}},
        {"white pages, no total", 0, directoryAnswer(-1, 20, 0, 2),
         {"[WP Engine] requestURL for", "[WP Engine] start parsing xml:",
          "[WP] no results you should call stopSearching..."}},
        {"yellow pages, no total", 1, directoryAnswer(-1, 20, 0, 2),
         {"> yellowRequest =", "[YP Engine] start parsing xml:"}},
        {"white pages, a total of 0", 0, directoryAnswer(0, 20, 0, 0),
         {"[WP Engine] requestURL for", "[WP Engine] start parsing xml:", "[WP Engine] totalNbrOfResults: 0",
          "[WP] totalNumber is 0 you should call stopSearching..."}},
        {"white pages, an empty answer", 0, QByteArray(),
         {"[WP Engine] requestURL for", "[WP] no html answer from server you should call stopSearching..."}},
        {"yellow pages, an empty answer", 1, QByteArray(), {"> yellowRequest ="}},
    };
    platform::setLogSink(catchLine);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        delegate.stops = 0;
        DirectoryServer server;
        const QByteArray script = c.type == 0 ? "white.php" : "yellow.php";
        // Every page gets the first answer: the pages' own records do not matter here.
        server.route("/dir/" + script + "?", c.first);
        std::unique_ptr<WABPJEngine> engine;
        if (c.type == 0)
            engine = std::make_unique<WABWPController>();
        else
            engine = std::make_unique<WABYPController>();
        engine->setDebug(true);
        PJHistoryManagedObject *e = entry(c.type);
        run(*engine, e, server.baseAddress());
        QStringList seen;
        {
            const QMutexLocker lock(&loggedMutex);
            for (QString line : std::as_const(logged)) {
                // The console form: "<date> <time> <program>[<pid>:<thread>] <text>".
                line = line.mid(line.indexOf(QLatin1String("] ")) + 2);
                line.replace(e->uniqueId(), id);
                for (const char *open : {"requestURL for", "start parsing xml:", "yellowRequest ="})
                    if (const qsizetype at = line.indexOf(QLatin1String(open)); at >= 0)
                        line.truncate(at + qsizetype(strlen(open)));
                seen.append(line);
            }
        }
        EXPECT_EQ(seen, c.lines) << seen.join(QLatin1Char('\n')).toStdString();
    }
    platform::setLogSink(nullptr);
}

} // namespace
