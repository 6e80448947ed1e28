// The Console Log command's file: only this program's lines of the last 12
// hours, written inside the folder it is given.

#include "WABConsoleLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ConsoleLog, WritesTheLinesOfTheLastTwelveHoursOnly)
{
    WABConsoleLog::clear();
    const QDateTime now = QDateTime::currentDateTime();
    WABConsoleLog::record(now.addSecs(-13 * 3600), QStringLiteral("too old"));
    WABConsoleLog::record(now.addSecs(-11 * 3600), QStringLiteral("recent"));
    WABConsoleLog::record(now.addSecs(-60), QStringLiteral("latest"));

    QTemporaryDir folder;
    QString error;
    const QString path = WABConsoleLog::writeTo(folder.path(), now, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    EXPECT_EQ(path, folder.path() + QStringLiteral("/Logs/Console.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("recent\nlatest\n"));
    WABConsoleLog::clear();
}

TEST(ConsoleLog, AnUnwritableFolderIsReported)
{
    QTemporaryDir folder;
    QFile blocker(folder.path() + QStringLiteral("/Logs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    QString error;
    EXPECT_TRUE(WABConsoleLog::writeTo(folder.path(), QDateTime::currentDateTime(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
