#include "SessionFixture.h"

#include "WDVKRequest.h"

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

} // namespace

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
