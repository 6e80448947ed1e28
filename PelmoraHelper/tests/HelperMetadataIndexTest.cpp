// The metadata index kept by the helper: an index that fails is started
// again after the delay, one that ends cleanly (another server keeps the
// index) is left ended, and the helper ends the index it runs.

#include "PHMetadataIndex.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class HelperMetadataIndex : public ::testing::Test
{
protected:
    // A stand-in index program: notes each start in a file, then runs body.
    QString program(const QString &name, const QByteArray &body)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho started >> '" + dir.filePath(name + QStringLiteral(".log")).toUtf8() + "'\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    int starts(const QString &name) const
    {
        QFile log(dir.filePath(name + QStringLiteral(".log")));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }

    QTemporaryDir dir;
};

TEST_F(HelperMetadataIndex, AFailedIndexIsStartedAgainAndOneLeavingTheIndexToAnotherIsNot)
{
    const struct
    {
        const char *name;
        QByteArray body;
        bool startedAgain;
    } cases[] = {
        {"failing", "exit 3", true},
        {"crashing", "kill -SEGV $$", true},
        {"kept-elsewhere", "exit 0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        PHMetadataIndex index(program(name, c.body));
        index.setRestartDelay(50);
        ASSERT_TRUE(index.start());
        if (c.startedAgain)
            EXPECT_TRUE(QTest::qWaitFor([&] { return starts(name) >= 2; }, 5000)) << starts(name);
        else {
            // Not started again within the wait (ten times its restart delay).
            QTest::qWait(500);
            EXPECT_EQ(starts(name), 1);
        }
    }
}

TEST_F(HelperMetadataIndex, TheHelperEndsTheIndexItRunsAndStartsNothingWithoutOne)
{
    const QString pidFile = dir.filePath(QStringLiteral("serving.pid"));
    {
        PHMetadataIndex index(program(QStringLiteral("serving"), "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60"));
        ASSERT_TRUE(index.start());
        EXPECT_TRUE(index.isRunning());
        // Asked twice, one index runs.
        EXPECT_TRUE(index.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pidFile); }, 5000));
        EXPECT_EQ(starts(QStringLiteral("serving")), 1);
    }
    // Its destructor waited for the end: nothing of it runs now.
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // Nothing of it is left running after the wait.
    QTest::qWait(100);
    const pid_t ran = pid_t(pid.readAll().trimmed().toInt());
    ASSERT_GT(ran, 0);
    EXPECT_NE(::kill(ran, 0), 0) << "the index outlived the helper";
    PHMetadataIndex none{QString()};
    EXPECT_FALSE(none.start());
    EXPECT_FALSE(none.isRunning());
}

} // namespace
