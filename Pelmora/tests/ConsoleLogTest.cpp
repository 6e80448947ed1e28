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

TEST(ConsoleLog, AFileThatCannotBeShownIsToldWithItsErrorOrItsPath)
{
    const QString path = QStringLiteral("/tmp/someone-Pelmora/Logs/Console.log");
    struct Case
    {
        const char *what;
        QString path;
        bool readable;
        QString informative; // empty: nothing told
    };
    const Case cases[] = {
        {"nothing written", QString(), false, QStringLiteral("No space left on device")},
        {"written, unreadable", path, false, QStringLiteral("The console log at path:%1 can't be opened.").arg(path)},
        {"written and readable", path, true, QString()},
    };
    for (const Case &c : cases) {
        const WABConsoleLog::Failure told =
            WABConsoleLog::failureToTell(c.path, QStringLiteral("No space left on device"), c.readable);
        EXPECT_EQ(told.informative, c.informative) << c.what;
        EXPECT_EQ(told.message, c.informative.isEmpty() ? QString() : QStringLiteral("The Console Log can't be opened!"))
            << c.what;
    }
}

} // namespace
