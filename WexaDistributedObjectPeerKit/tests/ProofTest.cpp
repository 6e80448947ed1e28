// The password proof: what verifies and what does not.

#include "WDOPKProof.h"

#include <gtest/gtest.h>

namespace {

WDOPKProof::Context context()
{
    WDOPKProof::Context c;
    c.clientNonce = QByteArray(32, 'c');
    c.serverNonce = QByteArray(32, 's');
    c.proverId = QStringLiteral("client-id");
    c.verifierId = QStringLiteral("owner-id");
    c.serverCertificateFingerprint = QByteArray(32, 'f');
    return c;
}

} // namespace

TEST(WDOPKProofTest, OnlyTheOwnersPasswordVerifies)
{
    struct Case
    {
        const char *name;
        QString owner;
        QString prover;
        bool verifies;
    };
    const QList<Case> cases = {
        {"no password on either side", QString(), QString(), true},
        {"no password and an empty one", QString(), QStringLiteral(""), true},
        {"the owner's password", QStringLiteral("s3cret"), QStringLiteral("s3cret"), true},
        {"a wrong password", QStringLiteral("s3cret"), QStringLiteral("S3cret"), false},
        {"no password where one is required", QStringLiteral("s3cret"), QString(), false},
        {"a password where none is required", QString(), QStringLiteral("s3cret"), false},
    };
    const WDOPKProof::Context c = context();
    for (const Case &cs : cases) {
        const QByteArray mac = WDOPKProof::proof(WDOPKProof::derivedKey(cs.prover, c.verifierId), WDOPKProof::Role::Client, c);
        EXPECT_EQ(WDOPKProof::verify(mac, cs.owner, WDOPKProof::Role::Client, c), cs.verifies) << cs.name;
    }
}

TEST(WDOPKProofTest, AProofFromAnotherSessionRelayOrRoleFails)
{
    const QString password = QStringLiteral("s3cret");
    const WDOPKProof::Context genuine = context();
    const QByteArray mac = WDOPKProof::proof(WDOPKProof::derivedKey(password, genuine.verifierId), WDOPKProof::Role::Client, genuine);
    ASSERT_TRUE(WDOPKProof::verify(mac, password, WDOPKProof::Role::Client, genuine));
    EXPECT_FALSE(mac.contains(password.toUtf8()));

    struct Case
    {
        const char *name;
        std::function<void(WDOPKProof::Context &)> change;
        WDOPKProof::Role role;
    };
    const QList<Case> cases = {
        {"replayed into a session with a new server nonce", [](auto &c) { c.serverNonce = QByteArray(32, 'n'); }, WDOPKProof::Role::Client},
        {"replayed with a new client nonce", [](auto &c) { c.clientNonce = QByteArray(32, 'n'); }, WDOPKProof::Role::Client},
        {"relayed through a server with another certificate", [](auto &c) { c.serverCertificateFingerprint = QByteArray(32, 'r'); }, WDOPKProof::Role::Client},
        {"claimed by another prover", [](auto &c) { c.proverId = QStringLiteral("intruder"); }, WDOPKProof::Role::Client},
        {"reflected back as the server's proof", [](auto &) {}, WDOPKProof::Role::Server},
    };
    for (const Case &cs : cases) {
        WDOPKProof::Context other = genuine;
        cs.change(other);
        EXPECT_FALSE(WDOPKProof::verify(mac, password, cs.role, other)) << cs.name;
    }
}

TEST(WDOPKProofTest, TheKeyIsSaltedWithTheOwnersId)
{
    EXPECT_EQ(WDOPKProof::derivedKey(QStringLiteral("pw"), QStringLiteral("a")).size(), 32);
    EXPECT_NE(WDOPKProof::derivedKey(QStringLiteral("pw"), QStringLiteral("a")), WDOPKProof::derivedKey(QStringLiteral("pw"), QStringLiteral("b")));
    EXPECT_NE(WDOPKProof::derivedKey(QString(), QStringLiteral("a")), WDOPKProof::derivedKey(QString(), QStringLiteral("b")));
    EXPECT_NE(WDOPKProof::derivedKey(QString(), QStringLiteral("a")), WDOPKProof::derivedKey(QStringLiteral("pw"), QStringLiteral("a")));
    EXPECT_EQ(WDOPKProof::randomNonce().size(), WDOPKProof::nonceSize);
    EXPECT_NE(WDOPKProof::randomNonce(), WDOPKProof::randomNonce());
}
