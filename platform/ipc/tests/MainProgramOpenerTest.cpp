// Handing a record to the main program: to the running instance on the bus,
// else by starting the program with the record's address.

#include "platform/ipc/MainProgramOpener.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using platform::MainProgramOpener;
using platform::SingleInstance;

class MainProgramOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: run under dbus-run-session";
    }

    MainProgramOpener opener()
    {
        return MainProgramOpener(
            QDBusConnection::sessionBus(),
            [this](const QStringList &arguments) {
                launches << arguments;
                return launchWorks;
            },
            service);
    }

    const QString service = QStringLiteral("com.norvale.PelmoraTest.o") + QUuid::createUuid().toString(QUuid::Id128);
    QList<QStringList> launches;
    bool launchWorks = true;
};

TEST_F(MainProgramOpenerTest, RunningProgramGetsTheAddressOverTheBus)
{
    // The program stands on its own connection, as another process would.
    const QString connectionName = QStringLiteral("program-") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusConnection programBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    {
        SingleInstance program(programBus, service);
        ASSERT_EQ(program.claim(), SingleInstance::Claim::Primary);
        QSignalSpy opened(&program, &SingleInstance::openRequested);

        const QString address = MainProgramOpener::contactAddress(QStringLiteral("ABCD-1234:ABPerson"));
        EXPECT_EQ(address, QStringLiteral("addressbook://ABCD-1234:ABPerson"));
        EXPECT_EQ(opener().open(address), MainProgramOpener::Outcome::Sent);
        ASSERT_TRUE(opened.wait(5000));
        EXPECT_EQ(opened.first().at(0).toStringList(), QStringList());
        EXPECT_EQ(opened.first().at(1).toStringList(), QStringList{address});
        EXPECT_TRUE(launches.isEmpty()) << "a running program is not started again";
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

TEST_F(MainProgramOpenerTest, ClosedProgramIsStartedWithTheAddress)
{
    const QString address = MainProgramOpener::contactAddress(QStringLiteral("ABCD-1234:ABPerson"));
    EXPECT_EQ(opener().open(address), MainProgramOpener::Outcome::Started);
    EXPECT_EQ(launches, QList<QStringList>{QStringList{address}});

    launchWorks = false;
    EXPECT_EQ(opener().open(address), MainProgramOpener::Outcome::Failed);

    // Nothing the program would take for an option of its own.
    launches.clear();
    launchWorks = true;
    for (const QString &bad : {QString(), QStringLiteral("-platform"), QStringLiteral("--help")})
        EXPECT_EQ(opener().open(bad), MainProgramOpener::Outcome::Failed) << bad.toStdString();
    EXPECT_TRUE(launches.isEmpty());
}

} // namespace
