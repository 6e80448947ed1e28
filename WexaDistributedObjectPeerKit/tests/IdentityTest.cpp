// The stored peer id and the peer's TLS identity file.

#include "WDOPKPeerIdentity.h"
#include "WDOPKTlsIdentity.h"

#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(WDOPKPeerIdentityTest, TheIdIsStoredAndSurvivesLaunches)
{
    QTemporaryDir folder;
    QString first;
    {
        platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora"), folder.path());
        first = WDOPKPeerIdentity::localPeerUniqueId(defaults);
        EXPECT_EQ(WDOPKPeerIdentity::localPeerUniqueId(defaults), first);
        const QString stored = defaults.stringForKey(WDOPKPeerIdentity::uniqueIdDefaultsKey);
        EXPECT_EQ(first, stored + QStringLiteral(" - ") + defaults.stringForKey(WDOPKPeerIdentity::machineIdDefaultsKey));
        EXPECT_FALSE(first.contains(QLatin1Char(':'))) << "no hardware address in the id";
    }
    // A new launch reads the same defaults from disk.
    platform::UserDefaults relaunched(QStringLiteral("com.norvale.Pelmora"), folder.path());
    EXPECT_EQ(WDOPKPeerIdentity::localPeerUniqueId(relaunched), first);
}

TEST(WDOPKTlsIdentityTest, MadeOncePrivateAndReused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("peer.pem"));
    QString error;
    const auto made = WDOPKTlsIdentity::loadOrCreate(path, &error);
    ASSERT_TRUE(made) << qPrintable(error);
    EXPECT_FALSE(made->key.isNull());
    EXPECT_TRUE(made->certificate.isSelfSigned());
    EXPECT_EQ(made->fingerprint().size(), 32);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto again = WDOPKTlsIdentity::loadOrCreate(path, &error);
    ASSERT_TRUE(again) << qPrintable(error);
    EXPECT_EQ(again->fingerprint(), made->fingerprint());
}

TEST(WDOPKTlsIdentityTest, AFileOthersCanReadOrThatHoldsNoKeyIsNotUsedNorReplaced)
{
    QTemporaryDir folder;
    const QString readable = folder.filePath(QStringLiteral("readable.pem"));
    ASSERT_TRUE(WDOPKTlsIdentity::loadOrCreate(readable));
    ::chmod(QFile::encodeName(readable).constData(), 0644);
    QString error;
    EXPECT_FALSE(WDOPKTlsIdentity::loadOrCreate(readable, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("private")));

    const QString garbage = folder.filePath(QStringLiteral("garbage.pem"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a key");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    EXPECT_FALSE(WDOPKTlsIdentity::loadOrCreate(garbage));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a key"));
}
