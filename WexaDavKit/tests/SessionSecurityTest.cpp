#include "SessionFixture.h"

#include "WDVKAuthenticationChallenge.h"

#include "platform/testmain/LogCapture.h"

namespace {

const QByteArray kPrincipals = multistatus(response("/", "<d:principal-collection-set><d:href>/p/</d:href>"
                                                         "</d:principal-collection-set>"));

QByteArray basic(const char *user, const char *password)
{
    return "Basic " + (QByteArray(user) + ':' + password).toBase64();
}

// Answers 401 with a Basic challenge unless the request carries the credential.
FakeDavServer::Handler guarded(const QByteArray &authorization)
{
    return [authorization](const RecordedRequest &request) {
        if (request.headers.value("authorization") == authorization)
            return FakeDavServer::multistatus(kPrincipals);
        return CannedReply { 401, { { "WWW-Authenticate", "Basic realm=\"cal\"" } }, "no" };
    };
}

// Fills the session's credentials when asked, and counts the questions.
class FillingDelegate : public WDVKSessionDelegate
{
public:
    QString user;
    QString password;
    QList<int> failureCounts;
    void davSessionDidReceiveAuthenticationChallenge(WDVKSession *session, WDVKAuthenticationChallenge &challenge,
                                                     WDVKRequest *) override
    {
        failureCounts.append(challenge.previousFailureCount());
        session->setUsername(user);
        session->setPassword(password);
    }
};

} // namespace

using SecurityTest = SessionFixture;

TEST_F(SecurityTest, ChallengeWithoutCredentialsFails)
{
    serve(guarded(basic("ann", "secret")));
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.domain, WDVKCalDAVErrorDomain);
    EXPECT_EQ(outcome.error.code, 0);
    EXPECT_EQ(outcome.error.description, QStringLiteral("Authentication challenge failed!"));
    EXPECT_EQ(outcome.error.failureReason, QStringLiteral("Authentication challenge failed!"));
    EXPECT_EQ(server->requests().size(), 1);
    drain();
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(SecurityTest, RightCredentialsAreSentOnChallenge)
{
    serve(guarded(basic("ann", "secret")), QStringLiteral("/"), QStringLiteral("ann"), QStringLiteral("secret"));
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.error) << outcome.error.description.toStdString();
    EXPECT_EQ(outcome.result, QStringList { QStringLiteral("/p/") });
}

TEST_F(SecurityTest, WrongCredentialsAreTriedOnce)
{
    LogCapture log;
    serve(guarded(basic("ann", "secret")), QStringLiteral("/"), QStringLiteral("ann"), QStringLiteral("wrong"));
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.code, 0);
    EXPECT_EQ(outcome.error.description, QStringLiteral("Authentication challenge failed!"));
    ASSERT_EQ(server->requests().size(), 2);
    EXPECT_EQ(server->requests()[1].headers.value("authorization"), basic("ann", "wrong"));
    for (const QString &line : LogCapture::lines())
        EXPECT_FALSE(line.contains(QStringLiteral("wrong"))) << line.toStdString();
}

TEST_F(SecurityTest, DelegateSuppliesAndMayCorrectCredentials)
{
    serve(guarded(basic("ann", "secret")));
    FillingDelegate delegate;
    delegate.user = QStringLiteral("ann");
    delegate.password = QStringLiteral("wrong");
    session->setDelegate(&delegate);
    Outcome<QStringList> failed;
    session->getPrincipalCollectionSetWithCompletionBlock(failed.completion());
    ASSERT_TRUE(failed.wait());
    EXPECT_EQ(failed.error.code, 0);
    // Asked without credentials, then after their refusal (still the same).
    EXPECT_EQ(delegate.failureCounts, (QList<int> { 0, 1 }));

    delegate.failureCounts.clear();
    session->setPassword(QStringLiteral("wrong"));
    delegate.password = QStringLiteral("secret");
    Outcome<QStringList> corrected;
    session->getPrincipalCollectionSetWithCompletionBlock(corrected.completion());
    ASSERT_TRUE(corrected.wait());
    EXPECT_FALSE(corrected.error) << corrected.error.description.toStdString();
    EXPECT_EQ(delegate.failureCounts, QList<int> { 1 });
}

TEST_F(SecurityTest, SameOriginRedirectKeepsMethodHeadersAndBody)
{
    serve([](const RecordedRequest &request) {
        if (request.path == "/.well-known/caldav")
            return CannedReply { 301, { { "Location", "/dav/" } }, "moved" };
        return FakeDavServer::multistatus(kPrincipals);
    }, QStringLiteral("/.well-known/caldav"));
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.error) << outcome.error.description.toStdString();
    EXPECT_EQ(outcome.result, QStringList { QStringLiteral("/p/") });
    ASSERT_EQ(server->requests().size(), 2);
    const RecordedRequest &first = server->requests()[0];
    const RecordedRequest &second = server->requests()[1];
    EXPECT_EQ(second.path, QByteArray("/dav/"));
    EXPECT_EQ(second.method, first.method);
    EXPECT_EQ(second.headers.value("depth"), QByteArray("0"));
    EXPECT_EQ(second.headers.value("content-type"), QByteArray("text/xml"));
    EXPECT_EQ(second.body, first.body);
}

TEST_F(SecurityTest, RedirectsStopAfterFive)
{
    serve([](const RecordedRequest &request) {
        const int n = request.path.mid(1).toInt();
        return CannedReply { 301, { { "Location", "/" + QByteArray::number(n + 1) } }, {} };
    }, QStringLiteral("/0"));
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.domain, WDVKCalDAVErrorDomain);
    EXPECT_EQ(outcome.error.code, 301);
    EXPECT_EQ(server->requests().size(), 6);
}

TEST_F(SecurityTest, RedirectToAnotherPortIsNotFollowed)
{
    FakeDavServer elsewhere(guarded(basic("ann", "secret")));
    ASSERT_TRUE(elsewhere.isListening());
    const QByteArray target = elsewhere.url(QStringLiteral("/dav/")).toEncoded();
    serve([target](const RecordedRequest &) { return CannedReply { 302, { { "Location", target } }, {} }; },
          QStringLiteral("/"), QStringLiteral("ann"), QStringLiteral("secret"));
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.code, 302);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(SecurityTest, CredentialsGoOnlyToTheSessionsServer)
{
    // The session's host is one port; a request of it reaches another (an
    // absolute calendar path), which asks for credentials.
    FakeDavServer other(guarded(basic("ann", "secret")));
    serve(guarded(basic("ann", "secret")), QStringLiteral("/"), QStringLiteral("ann"), QStringLiteral("secret"));
    auto calendar = calendarAt(other.url(QStringLiteral("/cal/")).toString());
    Outcome<QList<WDVKSession::Resource>> outcome;
    LogCapture log;
    session->getResourcesSetForPrincipal(nullptr, calendar, 0, outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.description, QStringLiteral("The password was not sent: %1 asked for it, but it belongs to %2.")
                                             .arg(other.url(QString()).toString(), server->url(QString()).toString()));
    EXPECT_EQ(outcome.error.failureReason, outcome.error.description);
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_FALSE(other.requests()[0].headers.contains("authorization"));
    EXPECT_TRUE(log.contains(QStringLiteral("no credentials sent to")));
}

TEST_F(SecurityTest, TrustedCertificateWorksAndAnUntrustedOneFails)
{
    trustTestCa();
    FakeDavServer trusted([](const RecordedRequest &) { return FakeDavServer::multistatus(kPrincipals); },
                          testServerCertificate(), testServerKey());
    ASSERT_TRUE(trusted.isListening());
    session = WDVKSession::initWithHostURL(trusted.url(), {}, {});
    Outcome<QStringList> good;
    session->getPrincipalCollectionSetWithCompletionBlock(good.completion());
    ASSERT_TRUE(good.wait());
    EXPECT_FALSE(good.error) << good.error.description.toStdString();
    EXPECT_EQ(good.result, QStringList { QStringLiteral("/p/") });

    FakeDavServer untrusted([](const RecordedRequest &) { return FakeDavServer::multistatus(kPrincipals); },
                            untrustedCertificate(), untrustedKey());
    session = WDVKSession::initWithHostURL(untrusted.url(), QStringLiteral("ann"), QStringLiteral("secret"));
    Outcome<QStringList> bad;
    session->getPrincipalCollectionSetWithCompletionBlock(bad.completion());
    ASSERT_TRUE(bad.wait());
    EXPECT_EQ(bad.error.domain, WDVKNetworkErrorDomain) << bad.error.description.toStdString() << " " << bad.error.code;
    EXPECT_TRUE(bad.result.isEmpty());
    EXPECT_TRUE(untrusted.requests().isEmpty());
}

TEST_F(SecurityTest, OnlyHttpIsFetched)
{
    session = WDVKSession::initWithHostURL(QUrl(QStringLiteral("file:///etc/")), {}, {});
    Outcome<QStringList> outcome;
    session->getPrincipalCollectionSetWithCompletionBlock(outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.error.code, -1);
    EXPECT_TRUE(outcome.error.description.startsWith(QStringLiteral("Unknown response type for request:")));
}

struct CredentialCase
{
    const char *challenge;
    const char *host;
    bool allowed;
    // What the text of withheld credentials says, when they are.
    const char *because = "";
};

class CredentialRuleTest : public ::testing::TestWithParam<CredentialCase>
{
};

TEST_P(CredentialRuleTest, OnlyTheSessionsServerOverTlsOrLoopback)
{
    const CredentialCase &c = GetParam();
    EXPECT_EQ(wdvkMayReceiveCredentials(QUrl(QString::fromLatin1(c.challenge)), QUrl(QString::fromLatin1(c.host))),
              c.allowed)
        << c.challenge << " for " << c.host;
    const QString text = wdvkWithheldCredentialsText(QUrl(QString::fromLatin1(c.challenge)), QUrl(QString::fromLatin1(c.host)));
    EXPECT_EQ(text.isEmpty(), c.allowed) << c.challenge;
    EXPECT_TRUE(text.contains(QLatin1String(c.because))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rules, CredentialRuleTest,
    ::testing::Values(CredentialCase { "https://dav.example.org/cal/", "https://dav.example.org/", true },
        CredentialCase { "https://dav.example.org:443/x", "https://DAV.example.org/", true },
        CredentialCase { "http://127.0.0.1:8080/x", "http://127.0.0.1:8080/", true },
        CredentialCase { "http://localhost:8080/x", "http://localhost:8080/", true },
        CredentialCase { "http://[::1]:8080/x", "http://[::1]:8080/", true },
        CredentialCase { "http://dav.example.org/x", "http://dav.example.org/", false, "http://dav.example.org asked for it over a connection that is not encrypted" },
        CredentialCase { "http://192.168.1.5/x", "http://192.168.1.5/", false, "not encrypted" },
        CredentialCase { "https://other.example.org/x", "https://dav.example.org/", false, "https://other.example.org asked for it, but it belongs to https://dav.example.org." },
        CredentialCase { "https://dav.example.org:8443/x", "https://dav.example.org/", false, "belongs to" },
        CredentialCase { "http://dav.example.org:443/x", "https://dav.example.org/", false, "belongs to" },
        CredentialCase { "http://127.0.0.1:8081/x", "http://127.0.0.1:8080/", false, "belongs to" }));
