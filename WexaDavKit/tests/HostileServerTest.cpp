// Servers that answer too much, too slowly or forever: memory stays within a
// small multiple of the answer cap and every operation ends by its deadline.

#include "SessionFixture.h"

#include "WDVKCollectionClient.h"
#include "WDVKXMLNode.h"

#include "platform/testmain/PeakMemory.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// An HTTP server on 127.0.0.1 that answers every request with a head and then
// a body it makes piece by piece as the client takes it: a prefix, a unit
// repeated, a suffix. With a trickle, one byte goes out per tick instead.
class StreamingServer : public QTcpServer
{
public:
    QByteArray prefix;
    QByteArray unit;
    qint64 repeats = 0;
    QByteArray suffix;
    bool announceLength = true;
    int trickleMs = 0;
    qint64 written = 0; // body bytes the server wrote, all connections

    StreamingServer() { listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
    qint64 bodySize() const { return prefix.size() + unit.size() * repeats + suffix.size(); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto offset = std::make_shared<qint64>(-1); // -1: the request is not in yet
        const auto pump = [this, socket, offset] {
            if (*offset < 0 || socket->state() != QAbstractSocket::ConnectedState)
                return;
            const qint64 total = bodySize();
            while (*offset < total && socket->bytesToWrite() < (256 << 10)) {
                QByteArray piece = next(*offset, trickleMs > 0 ? 1 : 64 << 10);
                *offset += piece.size();
                written += piece.size();
                socket->write(piece);
                if (trickleMs > 0)
                    return;
            }
            if (*offset >= total)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, [pump, this] {
            if (trickleMs == 0)
                pump();
        });
        if (trickleMs > 0) {
            auto *tick = new QTimer(socket);
            connect(tick, &QTimer::timeout, socket, pump);
            tick->start(trickleMs);
        }
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, offset, pump] {
            if (*offset >= 0 || !socket->readAll().contains("\r\n\r\n"))
                return;
            QByteArray head = "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\nConnection: close\r\n";
            if (announceLength)
                head += "Content-Length: " + QByteArray::number(bodySize()) + "\r\n";
            socket->write(head + "\r\n");
            *offset = 0;
            pump();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // Up to size bytes of the body from offset, within one of its parts.
    QByteArray next(qint64 offset, qint64 size) const
    {
        const qint64 unitsEnd = prefix.size() + unit.size() * repeats;
        if (offset < prefix.size())
            return prefix.mid(offset, size);
        if (offset < unitsEnd)
            return unit.mid((offset - prefix.size()) % unit.size(), size);
        return suffix.mid(offset - unitsEnd, size);
    }
};

QByteArray resourceUnit()
{
    QByteArray event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:"
        + QByteArray(800, 's') + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return response("/cal/r.ics", "<d:getetag>\"1\"</d:getetag><c:calendar-data>" + event + "</c:calendar-data>");
}

class HostileServerTest : public ::testing::Test
{
protected:
    StreamingServer server;
    std::shared_ptr<WDVKSession> session;

    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        session = WDVKSession::initWithHostURL(server.url(), QString(), QString());
    }
    // A multi-status answer of the unit repeated to about the size.
    void serveResponses(const QByteArray &unit, qint64 size)
    {
        const QByteArray head = multistatus("");
        server.prefix = head.left(head.indexOf("\n</d:multistatus>") + 1);
        server.suffix = "</d:multistatus>\n";
        server.unit = unit;
        server.repeats = size / unit.size();
        server.written = 0;
    }
    Outcome<QList<WDVKSession::Resource>> fetchResources()
    {
        Outcome<QList<WDVKSession::Resource>> outcome;
        auto calendar = std::make_shared<WDVKCalendarCollection>();
        calendar->setPath(QStringLiteral("/cal/"));
        session->getResourcesSetForPrincipal(nullptr, calendar, WDVKSession::kResourcesWithData, outcome.completion());
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.calls > 0; }, 60000));
        return outcome;
    }
};

} // namespace

TEST_F(HostileServerTest, ALargeAnswerUnderTheCapIsReadInBoundedMemory)
{
    serveResponses(resourceUnit(), 32 << 20);
    ASSERT_LT(server.bodySize(), WDVKXMLNode::kMaximumDocumentSize);

    ASSERT_TRUE(testing_memory::resetPeakResidentSize());
    const qint64 before = testing_memory::residentSize();
    const auto outcome = fetchResources();
    const qint64 growth = testing_memory::peakResidentSize() - before;
    ASSERT_FALSE(outcome.error) << outcome.error.description.toStdString();
    EXPECT_EQ(outcome.result.size(), server.repeats);
    // The tree the answer makes (its text as UTF-16, twice the bytes, and
    // the nodes) and the resources read from it (the answer's size again):
    // under five times the answer. Held whole as bytes, then parsed, it
    // took thirteen times.
    EXPECT_LT(growth, 5 * server.bodySize()) << "peak growth " << growth << " for an answer of " << server.bodySize();
}

// What discovery lists (a calendar home's collections, a calendar's
// resources with their bodies) is read response by response as the answer
// arrives: near the cap, the answer costs about what is read from it, not a
// tree of the whole.
TEST_F(HostileServerTest, DiscoveryAnswersAreReadResponseByResponse)
{
    const struct
    {
        const char *name;
        QByteArray unit;
        bool calendars;
    } cases[] = {
        // Collections that are no calendars: nothing is kept from them.
        { "a home of many other collections",
          response("/home/ann/other-collection/", "<d:resourcetype><d:collection/></d:resourcetype><d:displayname>Other</d:displayname>"),
          true },
        { "a calendar's resources with their bodies", resourceUnit(), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serveResponses(c.unit, 60 << 20);
        ASSERT_LT(server.bodySize(), WDVKXMLNode::kMaximumDocumentSize);
        ASSERT_TRUE(testing_memory::resetPeakResidentSize());
        const qint64 before = testing_memory::residentSize();
        qint64 growth = 0;
        if (c.calendars) {
            auto principal = std::make_shared<WDVKPrincipal>();
            principal->setCalendarHome(QStringLiteral("/home/ann/"));
            Outcome<QList<WDVKSession::Calendar>> outcome;
            session->getCalendarCollectionSetForPrincipal(principal, outcome.completion());
            ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.calls > 0; }, 60000));
            growth = testing_memory::peakResidentSize() - before;
            ASSERT_FALSE(outcome.error) << outcome.error.description.toStdString();
            EXPECT_TRUE(outcome.result.isEmpty());
        } else {
            const auto outcome = fetchResources();
            growth = testing_memory::peakResidentSize() - before;
            ASSERT_FALSE(outcome.error) << outcome.error.description.toStdString();
            EXPECT_EQ(outcome.result.size(), server.repeats);
        }
        // Held as a tree, a listing took about ten times the answer; read
        // response by response, a listing kept nothing and bodies about once
        // (read as text, kept as bytes).
        EXPECT_LT(growth, 3 * server.bodySize()) << "peak growth " << growth << " for an answer of " << server.bodySize();
    }
}

TEST_F(HostileServerTest, AnswersAboveTheCapAreRefusedWithoutBeingHeld)
{
    server.prefix = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>";
    server.unit = QByteArray(64 << 10, 'x');
    server.repeats = (200 << 20) / server.unit.size();
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "length announced" : "length not announced");
        server.announceLength = announced;
        server.written = 0;
        ASSERT_TRUE(testing_memory::resetPeakResidentSize());
        const qint64 before = testing_memory::residentSize();
        const auto outcome = fetchResources();
        const qint64 growth = testing_memory::peakResidentSize() - before;
        EXPECT_TRUE(outcome.error.description.contains(QStringLiteral("above the limit"))) << outcome.error.description.toStdString();
        EXPECT_LT(growth, 3 * WDVKXMLNode::kMaximumDocumentSize) << "peak growth " << growth;
        EXPECT_LT(server.written, 2 * WDVKXMLNode::kMaximumDocumentSize) << "the reading stopped at the cap";
    }
}

// What a sync reads (members and their ETags, bodies by multiget) is read
// response by response as the answer arrives: near the cap, the answer
// costs about what is read from it, not a tree of the whole, and an answer
// above the cap is refused as it passes it.
TEST_F(HostileServerTest, TheSyncsAnswersAreReadResponseByResponse)
{
    WDVKCollectionClient client(session);
    const struct
    {
        const char *name;
        QByteArray unit;
        bool bodies;
    } cases[] = {
        { "a listing of many small members", response("/cal/member-of-a-long-listing.ics", "<d:getetag>\"1\"</d:getetag>"), false },
        { "bodies", resourceUnit(), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serveResponses(c.unit, 60 << 20);
        ASSERT_LT(server.bodySize(), WDVKXMLNode::kMaximumDocumentSize);
        ASSERT_TRUE(testing_memory::resetPeakResidentSize());
        const qint64 before = testing_memory::residentSize();
        qint64 growth = 0;
        {
            Outcome<QList<WDVKCollectionClient::Member>> outcome;
            if (c.bodies)
                client.multiget(QStringLiteral("/cal/"), WDVKCollectionClient::Kind::Calendar, { QStringLiteral("/cal/r.ics") },
                                outcome.completion());
            else
                client.memberEtags(QStringLiteral("/cal/"), outcome.completion());
            ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.calls > 0; }, 60000));
            growth = testing_memory::peakResidentSize() - before;
            ASSERT_FALSE(outcome.error) << outcome.error.description.toStdString();
            EXPECT_EQ(outcome.result.size(), server.repeats);
        }
        // Held as a tree, the listing took ten times the answer; read response
        // by response, about once (the listing) to under three times (bodies,
        // read as text and kept as bytes).
        EXPECT_LT(growth, 4 * WDVKXMLNode::kMaximumDocumentSize) << "peak growth " << growth << " for an answer of " << server.bodySize();
    }

    serveResponses(response("/cal/member-of-a-long-listing.ics", "<d:getetag>\"1\"</d:getetag>"), 200 << 20);
    ASSERT_TRUE(testing_memory::resetPeakResidentSize());
    const qint64 before = testing_memory::residentSize();
    Outcome<QList<WDVKCollectionClient::Member>> refused;
    client.memberEtags(QStringLiteral("/cal/"), refused.completion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.calls > 0; }, 60000));
    const qint64 growth = testing_memory::peakResidentSize() - before;
    EXPECT_TRUE(refused.error.description.contains(QStringLiteral("above the limit"))) << refused.error.description.toStdString();
    EXPECT_TRUE(refused.result.isEmpty());
    EXPECT_LT(growth, 3 * WDVKXMLNode::kMaximumDocumentSize) << "peak growth " << growth;
}

TEST_F(HostileServerTest, ATricklingServerMeetsTheOperationsDeadline)
{
    server.prefix = multistatus(response("/cal/", "<d:displayname>slow</d:displayname>"));
    server.trickleMs = 100;
    session->setOperationTimeout(1000);
    QElapsedTimer clock;
    clock.start();
    const auto outcome = fetchResources();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error.domain, WDVKNetworkErrorDomain);
    EXPECT_TRUE(outcome.error.description.contains(QStringLiteral("within 1 seconds"))) << outcome.error.description.toStdString();
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_LT(server.written, server.bodySize()) << "the answer was still coming";
}
