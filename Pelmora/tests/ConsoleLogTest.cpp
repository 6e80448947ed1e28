// The Console Log command's file: only this program's lines of the last 12
// hours, written inside the folder it is given.

#include "WABConsoleLog.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ConsoleLog, WritesTheLinesOfTheLastTwelveHoursOnly)
{
    WABConsoleLog::clear();
    const QDateTime now = QDateTime::currentDateTime();
    WABConsoleLog::record(now.addSecs(-13 * 3600), QStringLiteral("too old"), QStringLiteral("Pelmora"));
    WABConsoleLog::record(now.addSecs(-11 * 3600), QStringLiteral("recent"), QStringLiteral("Pelmora"));
    WABConsoleLog::record(now.addSecs(-60), QStringLiteral("latest"));

    QTemporaryDir folder;
    QString error;
    const QString path = WABConsoleLog::writeTo(folder.path(), now, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    EXPECT_EQ(path, folder.path() + QStringLiteral("/Logs/Console.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each message: its time, its sender when known and its text, each
    // followed by a tab; a newline ends it.
    const auto at = [&](int seconds) { return now.addSecs(seconds).toString(QStringLiteral("yy/MM/dd HH:mm:ss")); };
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              at(-11 * 3600) + QStringLiteral("\tPelmora\trecent\t\n") + at(-60) + QStringLiteral("\tlatest\t\n"));
    WABConsoleLog::clear();
}

TEST(ConsoleLog, ALoggedLineKeepsTheProgramApartFromTheText)
{
    WABConsoleLog::clear();
    WABConsoleLog::install();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    platform::log(QStringLiteral("a store [1:2] answered"));
    platform::setLogSink(nullptr);
    const QStringList lines = WABConsoleLog::linesSince(before);
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = lines.first().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 4) << lines.first().toStdString();
    EXPECT_TRUE(QDateTime::fromString(fields.at(0), QStringLiteral("yy/MM/dd HH:mm:ss")).isValid()) << fields.at(0).toStdString();
    EXPECT_EQ(fields.at(1), QCoreApplication::applicationName());
    EXPECT_EQ(fields.at(2), QStringLiteral("a store [1:2] answered"));
    EXPECT_TRUE(fields.at(3).isEmpty());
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
