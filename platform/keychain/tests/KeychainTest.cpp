// The secret store layer against a gnome-keyring-daemon of the test's own,
// started unlocked on the test's session bus.

#include "platform/keychain/Keychain.h"
#include "platform/testmain/KeyringDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class KeychainTest : public ::testing::Test
{
protected:
    KeyringDaemon keyring;
    QObject context;

    void SetUp() override
    {
        if (const QString why = keyring.start(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    platform::Keychain::Result wait(std::function<void(platform::Keychain::Done)> call)
    {
        std::optional<platform::Keychain::Result> result;
        call([&](const platform::Keychain::Result &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(platform::Keychain::Result{});
    }
};

} // namespace

TEST_F(KeychainTest, StoresReadsAndDeletesAPassword)
{
    const QString service = QStringLiteral("Pelmora SMTP test");
    const QString account = QStringLiteral("user@mail.example.org");
    using platform::Keychain;

    auto written = wait([&](Keychain::Done d) { Keychain::writePassword(service, account, QStringLiteral("s3cr\xc3\xa9t pw"), &context, d); });
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    auto read = wait([&](Keychain::Done d) { Keychain::readPassword(service, account, &context, d); });
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.password, QStringLiteral("s3cr\xc3\xa9t pw"));

    auto other = wait([&](Keychain::Done d) { Keychain::readPassword(service, QStringLiteral("nobody"), &context, d); });
    EXPECT_FALSE(other.ok);
    EXPECT_TRUE(other.notFound);

    auto removed = wait([&](Keychain::Done d) { Keychain::deletePassword(service, account, &context, d); });
    EXPECT_TRUE(removed.ok) << removed.error.toStdString();
    auto gone = wait([&](Keychain::Done d) { Keychain::readPassword(service, account, &context, d); });
    EXPECT_FALSE(gone.ok);
    EXPECT_TRUE(gone.notFound);
    EXPECT_TRUE(gone.password.isEmpty());

    // Nothing of the secret lies in the test's home in the clear.
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-r"), QStringLiteral("-l"), QStringLiteral("s3cr"), QDir::homePath()});
    grep.waitForFinished(10000);
    EXPECT_TRUE(grep.readAllStandardOutput().isEmpty());
}
