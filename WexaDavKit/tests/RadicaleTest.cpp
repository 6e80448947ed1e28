// Discovery against a real CalDAV server: Radicale, started on a free
// loopback port with a plain htpasswd file and a storage folder of its own.

#include "SessionFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

constexpr int kStartTimeoutMs = 20000;

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray mkcalendarBody(const QByteArray &name)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><C:mkcalendar xmlns:D=\"DAV:\" "
           "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop><D:displayname>"
        + name + "</D:displayname></D:prop></D:set></C:mkcalendar>";
}

QByteArray event(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pelmora//Tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20261213T120000Z\r\nDTSTART:20261214T090000Z\r\nDTEND:20261214T100000Z\r\nSUMMARY:" + summary
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

class RadicaleTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("radicale"));
        if (program.isEmpty())
            GTEST_SKIP() << "radicale is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(folder.isValid());
        port = freeLoopbackPort();
        ASSERT_NE(port, 0);
        QFile users(folder.filePath(QStringLiteral("users")));
        ASSERT_TRUE(users.open(QIODevice::WriteOnly));
        users.write("ann:secret\n");
        users.close();
        QFile config(folder.filePath(QStringLiteral("config")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                    "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                                    "[storage]\nfilesystem_folder = %3\n"
                                    "[rights]\ntype = owner_only\n[web]\ntype = none\n[logging]\nlevel = warning\n")
                         .arg(port)
                         .arg(users.fileName(), folder.filePath(QStringLiteral("collections")))
                         .toUtf8());
        config.close();
        radicale.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        radicale.start(program, { QStringLiteral("--config"), config.fileName() });
        ASSERT_TRUE(radicale.waitForStarted(kStartTimeoutMs));
        QElapsedTimer clock;
        clock.start();
        bool ready = false;
        while (!ready && radicale.state() == QProcess::Running && clock.elapsed() < kStartTimeoutMs) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            ready = probe.waitForConnected(250);
            if (!ready)
                radicale.waitForFinished(100); // returns at once if it ended
        }
        ASSERT_TRUE(ready) << "radicale did not start listening";
    }

    void TearDown() override
    {
        if (radicale.state() != QProcess::NotRunning) {
            radicale.terminate();
            if (!radicale.waitForFinished(5000)) {
                radicale.kill();
                radicale.waitForFinished(5000);
            }
        }
    }

    // One authenticated request; the answer's status and ETag.
    std::pair<int, QByteArray> send(const QByteArray &method, const QString &path, const QByteArray &body,
                                    const QByteArray &contentType)
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
        request.setRawHeader("Authorization", "Basic " + QByteArray("ann:secret").toBase64());
        request.setRawHeader("Content-Type", contentType);
        QNetworkReply *reply = network.sendCustomRequest(request, method, body);
        const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, kStartTimeoutMs);
        const int status = finished ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        const QByteArray etag = reply->rawHeader("ETag");
        reply->deleteLater();
        return { status, etag };
    }

    QTemporaryDir folder;
    quint16 port = 0;
    QProcess radicale;
    QNetworkAccessManager network;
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
