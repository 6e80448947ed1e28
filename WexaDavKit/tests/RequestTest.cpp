#include "SessionFixture.h"

#include "WDVKRequest.h"
#include "WDVKXMLNode.h"

#include <QMutex>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>

using RequestTest = SessionFixture;

namespace {

WDVKHttpRequest propfind(const QUrl &url)
{
    WDVKHttpRequest request;
    request.url = url;
    request.method = "PROPFIND";
    request.setHeader("Depth", "0");
    return request;
}

// Answers every request with the same bytes, then closes the connection.
class RequestTestRawServer : public QTcpServer
{
public:
    explicit RequestTestRawServer(QByteArray answer) : m_answer(std::move(answer)) { listen(QHostAddress::LocalHost, 0); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write(m_answer);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    QByteArray m_answer;
};

// Counts what a connection tells.
class RequestTestConnectionDelegate : public WDVKConnectionDelegate
{
public:
    int responses = 0;
    int finished = 0;
    int failed = 0;
    void connectionDidReceiveResponse(WDVKConnection *, const WDVKHttpResponse *) override { ++responses; }
    void connectionDidReceiveData(WDVKConnection *, const QByteArray &) override {}
    void connectionDidReceiveAuthenticationChallenge(WDVKConnection *, WDVKAuthenticationChallenge &) override {}
    void connectionDidFinishLoading(WDVKConnection *) override { ++finished; }
    void connectionDidFailWithError(WDVKConnection *, const WDVKError &) override { ++failed; }
};

struct RequestStatusCase
{
    const char *name;
    QByteArray answer;
    int status;
};

} // namespace

class RequestStatusTest : public SessionFixture, public ::testing::WithParamInterface<RequestStatusCase>
{
};

// An error status is reported once, with the status as code, whatever the
// page after it; the end of the exchange reports nothing more.
TEST_P(RequestStatusTest, ReportsTheStatusOnce)
{
    const RequestStatusCase &c = GetParam();
    RequestTestRawServer raw(c.answer);
    ASSERT_TRUE(raw.isListening());
    session = WDVKSession::initWithHostURL(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(raw.serverPort())), {}, {});
    auto request = WDVKRequest::initWithPath(QStringLiteral("/a"), session);
    int reports = 0;
    WDVKError reported;
    std::optional<WDVKHttpResponse> answer;
    request->sendRequest(propfind(request->URL()),
        [&](WDVKConnection *, const std::optional<WDVKHttpResponse> &response, const WDVKError &error) {
            ++reports;
            reported = error;
            answer = response;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, 20000));
    EXPECT_EQ(reported.domain, WDVKCalDAVErrorDomain);
    EXPECT_EQ(reported.code, c.status);
    EXPECT_TRUE(reported.description.startsWith(QStringLiteral("Error during request:PROPFIND http://127.0.0.1:")))
        << reported.description.toStdString();
    ASSERT_TRUE(reported.response);
    EXPECT_EQ(reported.response->statusCode, c.status);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->statusCode, c.status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !request->connection(); }, 20000));
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RequestStatusTest,
    ::testing::Values(
        RequestStatusCase { "NotFound", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot here.", 404 },
        // Announced far above the answer limit: still the server's failure.
        RequestStatusCase { "ServerErrorWithAHugePage",
            "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 200000000\r\nConnection: close\r\n\r\n<html>oops", 500 }),
    [](const ::testing::TestParamInfo<RequestStatusCase> &info) { return std::string(info.param.name); });

// A failure while the session cancels a challenge is an authentication
// failure around the connection's error; any other is the connection's
// error as it came. Either is the one report.
TEST_F(RequestTest, FailureDuringAChallengeCancelIsAnAuthenticationFailure)
{
    serveXml(multistatus(response("/", "<d:displayname>x</d:displayname>")));
    const WDVKError failure = WDVKError::make(WDVKNetworkErrorDomain, 5, QStringLiteral("Operation canceled"));
    for (const bool cancelling : { true, false }) {
        SCOPED_TRACE(cancelling ? "while cancelling" : "otherwise");
        auto request = WDVKRequest::initWithPath(QStringLiteral("/a"), session);
        int reports = 0;
        WDVKError reported;
        request->sendRequest(propfind(request->URL()),
            [&](WDVKConnection *, const std::optional<WDVKHttpResponse> &, const WDVKError &error) {
                ++reports;
                reported = error;
            });
        ASSERT_TRUE(request->connection());
        request->setAuthenticationChallengeCancelled(cancelling);
        request->connectionDidFailWithError(request->connection(), failure);
        request->setAuthenticationChallengeCancelled(false);
        ASSERT_EQ(reports, 1);
        EXPECT_EQ(reported.code, 5);
        if (cancelling) {
            EXPECT_EQ(reported.domain, WDVKCalDAVErrorDomain);
            EXPECT_EQ(reported.description, QStringLiteral("Authentication failed or cancelled!"));
            ASSERT_TRUE(reported.underlyingError);
            EXPECT_EQ(reported.underlyingError->domain, WDVKNetworkErrorDomain);
            EXPECT_EQ(reported.underlyingError->description, QStringLiteral("Operation canceled"));
        } else {
            EXPECT_EQ(reported.domain, WDVKNetworkErrorDomain);
            EXPECT_EQ(reported.description, QStringLiteral("Operation canceled"));
            EXPECT_FALSE(reported.underlyingError);
        }
        // The answer that still arrives reports nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !request->connection(); }, 20000));
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(RequestTest, AConnectionMadeNotToStartWaitsForStart)
{
    serveXml(multistatus(response("/later", "<d:displayname>x</d:displayname>")));
    auto delegate = std::make_shared<RequestTestConnectionDelegate>();
    WDVKHttpRequest http = propfind(server->url(QStringLiteral("/later")));
    QPointer<WDVKConnection> connection = new WDVKConnection(http, delegate, nullptr, false);
    drain();
    for (const RecordedRequest &request : server->requests())
        EXPECT_NE(request.path, QByteArray("/later"));
    EXPECT_EQ(delegate->responses, 0);

    connection->start();
    connection->start(); // once only
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->finished > 0; }, 20000));
    int sent = 0;
    for (const RecordedRequest &request : server->requests())
        sent += request.path == QByteArray("/later");
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(delegate->responses, 1);
    EXPECT_EQ(delegate->failed, 0);
    // Ended, it goes by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return connection.isNull(); }, 20000));
}

TEST_F(RequestTest, CancelledRequestsNeverReport)
{
    serveXml(multistatus(response("/", "<d:displayname>x</d:displayname>")));
    int reports = 0;
    auto count = [&reports](WDVKConnection *, const std::optional<WDVKHttpResponse> &, const WDVKError &) { ++reports; };

    auto before = WDVKRequest::initWithPath(QStringLiteral("/before"), session);
    before->cancel();
    before->sendRequest(propfind(before->URL()), count);
    EXPECT_EQ(before->connection(), nullptr);

    auto during = WDVKRequest::initWithPath(QStringLiteral("/during"), session);
    during->sendRequest(propfind(during->URL()), count);
    ASSERT_TRUE(during->connection());
    during->cancel();

    // A URL that is not HTTP is refused from the event loop: a cancel
    // before then stops that report too.
    auto refused = WDVKRequest::initWithPath(QStringLiteral("ftp://127.0.0.1/refused"), session);
    refused->sendRequest(propfind(refused->URL()), count);
    refused->cancel();

    drain();
    EXPECT_EQ(reports, 0);
    for (const RecordedRequest &request : server->requests())
        EXPECT_NE(request.path, QByteArray("/before"));
}

TEST_F(RequestTest, MultiStatusReportsOnceAfterTheWholeBody)
{
    const QByteArray body = multistatus(response("/a", "<d:displayname>" + QByteArray(200000, 'x') + "</d:displayname>"));
    serveXml(body);
    auto request = WDVKRequest::initWithPath(QStringLiteral("/a"), session);
    int reports = 0;
    QByteArray received;
    std::optional<WDVKHttpResponse> answer;
    request->sendRequest(propfind(request->URL()),
        [&](WDVKConnection *, const std::optional<WDVKHttpResponse> &response, const WDVKError &error) {
            ++reports;
            received = request->data();
            answer = response;
            EXPECT_FALSE(error);
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, 20000));
    drain();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(received, body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->statusCode, 207);
}

// A parsed answer is read on a thread of its own, never on the thread that
// sent the request: the responses in order as they are parsed, then the
// rest of the document, on that one thread.
TEST_F(RequestTest, AParsedAnswerIsReadOffTheSendingThread)
{
    serveXml(multistatus(response("/c/1.ics", "") + response("/c/2.ics", "") + response("/c/3.ics", "")));
    auto request = WDVKRequest::initWithPath(QStringLiteral("/c/"), session);
    QMutex mutex;
    QStringList hrefs;
    QSet<QThread *> readers;
    request->setParsesAnswer(true);
    request->setResponseSink([&](const WDVKXMLNode &response) {
        QMutexLocker lock(&mutex);
        hrefs.append(response.firstNodeWithName(QStringLiteral("href"))->stringValue());
        readers.insert(QThread::currentThread());
    });
    QThread *reporter = nullptr;
    std::atomic<bool> ended = false;
    bool restIsTheMultiStatus = false;
    request->sendRequest(propfind(request->URL()),
        [&](WDVKConnection *, const std::optional<WDVKHttpResponse> &, const WDVKError &error) {
            reporter = QThread::currentThread();
            ASSERT_FALSE(error);
            request->finishDocument([&](std::shared_ptr<const WDVKXMLNode> rest, const WDVKError &failure) {
                QMutexLocker lock(&mutex);
                EXPECT_FALSE(failure);
                restIsTheMultiStatus = rest && rest->firstNodeWithName(QStringLiteral("multistatus"))
                    && rest->nodesWithName(QStringLiteral("response")).isEmpty();
                readers.insert(QThread::currentThread());
                ended = true;
            });
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, 20000));
    QMutexLocker lock(&mutex);
    EXPECT_EQ(reporter, QThread::currentThread());
    EXPECT_EQ(hrefs, QStringList({ QStringLiteral("/c/1.ics"), QStringLiteral("/c/2.ics"), QStringLiteral("/c/3.ics") }));
    ASSERT_EQ(readers.size(), 1);
    EXPECT_NE(*readers.begin(), QThread::currentThread());
    EXPECT_TRUE(restIsTheMultiStatus);
}
