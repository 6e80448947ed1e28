// Tables of the shell's small rules: versions and identifiers, the harmless
// exceptions, help addresses.

#include "ShellTestSupport.h"
#include "WABExceptionLogging.h"
#include "WABMenuController.h"
#include "WABVersion.h"

#include "platform/foundation/Log.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

TEST(ShellVersion, ComparisonTable)
{
    const struct {
        const char *current;
        const char *offered;
        int expected;
    } cases[] = {
        {"5.1", "5.1.1", -1},       {"5.1 beta 2", "5.1", -1},   {"5.1 beta 2", "5.1 beta 3", -1},
        {"5.1", "5.1", 0},          {"5.2", "5.1.9", 1},         {"5.1", "5.1 beta 3", 1},
        {"5", "5.0.0", 0},          {"5", "5.1", -1},            {"5.10", "5.9", 1},
        {"5.1.0", "5.1", 0},        {"5.1 beta 3", "5.1 beta 3", 0}, {"", "0.0.1", -1},
        {"6.0", "5.9.9", 1},
        // Only a third piece is a patch; a piece counts by the integer it starts with.
        {"5.1.2.7", "5.1", 0},      {"5.1", "5.1.2.7", 0},       {"5.1.1rc", "5.1.1", 0},
        {"5.1b", "5.0.9", 1},       {"5.1 beta 4a", "5.1 beta 3", 1},
    };
    for (const auto &c : cases) {
        LogCapture capture; // the comparison logs what it read
        EXPECT_EQ(WABVersion::compare(QLatin1String(c.current), QLatin1String(c.offered)), c.expected)
            << c.current << " vs " << c.offered;
    }
}

TEST(ShellVersion, IdentifierTable)
{
    const struct {
        const char *version;
        const char *number;
        const char *identifier;
        const char *last;
    } cases[] = {{"5.0.4", "504", "NV-APPL-0-504", "504"}, {"4.2", "42", "NV-APPL-0-42", "42"}};
    for (const auto &c : cases) {
        EXPECT_EQ(WABVersion::versionNumber(QLatin1String(c.version)), QLatin1String(c.number));
        const QString identifier = WABVersion::wexaIdentifier(QLatin1String(c.version));
        EXPECT_EQ(identifier, QLatin1String(c.identifier));
        const QVariantMap dictionary = WABVersion::wexaIdentifierDictionary(identifier);
        EXPECT_EQ(dictionary.value(QStringLiteral("WexaIdentifier")).toString(), identifier);
        const QVariantMap appl = dictionary.value(QStringLiteral("NV")).toMap();
        EXPECT_EQ(appl.value(QStringLiteral("APPL")).toMap().value(QStringLiteral("0")).toString(),
                  QLatin1String(c.last));
        EXPECT_EQ(dictionary.size(), 2);
    }
    LogCapture capture;
    EXPECT_TRUE(WABVersion::wexaIdentifierDictionary(QStringLiteral("NV-APPL-0-5-1")).isEmpty());
    EXPECT_TRUE(capture.lines().join(QString()).contains(QStringLiteral("Invalid WexaIdentifier!")));
}

TEST(ShellExceptions, IgnoreListTable)
{
    const struct {
        const char *name;
        const char *reason;
        bool ignored;
    } cases[] = {
        {"NSInternalInconsistencyException", "optimistic locking failure", true},
        {"X", "optimistic locking failure!", false},
        {"X", "Anonymous relationship owner for entity com.apple.calendars.AudioAlarm", true},
        {"X", "*** -[NSKeyedUnarchiver decodeObjectForKey:]: cannot decode object of class (GroupchatMessage)", true},
        {"X", "before Anonymous relationship owner for entity com.apple.calendars.Attendee after", true},
        // Store corruption is always logged.
        {"NSInternalInconsistencyException", "Fatal error. The database at x is corrupted.  SQLite error code:1",
         false},
        {"NSPortTimeoutException", "anything", true},
        {"X", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABExceptionLogging::isIgnored(QLatin1String(c.name), QLatin1String(c.reason)), c.ignored)
            << c.name << ": " << c.reason;
}

TEST(ShellExceptions, LoggedWithStackUnlessSwitchedOffOrIgnored)
{
    LogCapture capture;
    EXPECT_TRUE(WABExceptionLogging::logException(std::runtime_error("disk on fire")));
    const QString text = capture.lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Exception:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("disk on fire")));
    EXPECT_TRUE(text.contains(QStringLiteral("10.5+ new stack trace ("))) << text.toStdString();
    EXPECT_GT(capture.lines().size(), 3) << "the symbolised frames follow";

    capture.lines().clear();
    EXPECT_FALSE(WABExceptionLogging::logException(QStringLiteral("X"), QStringLiteral("optimistic locking failure")));
    WABExceptionLogging::setShouldLogExceptions(false);
    EXPECT_FALSE(WABExceptionLogging::logException(std::runtime_error("expected")));
    WABExceptionLogging::setShouldLogExceptions(true);
    EXPECT_TRUE(capture.lines().isEmpty());
}

namespace {
// Logs an exception from depth calls down.
[[gnu::noinline]] bool shellExceptionsLogAtDepth(int depth)
{
    if (depth == 0)
        return WABExceptionLogging::logException(std::runtime_error("deep down"));
    const bool logged = shellExceptionsLogAtDepth(depth - 1);
    // Not a tail call: every level keeps its frame.
    asm volatile("" ::: "memory");
    return logged;
}
} // namespace

// A deep stack is counted whole; at most its first 256 frames are written.
TEST(ShellExceptions, ADeepStackIsCountedWholeAndSymbolisedInPart)
{
    LogCapture capture;
    ASSERT_TRUE(shellExceptionsLogAtDepth(300));
    const QStringList lines = capture.lines();
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
        if (lines.at(i).contains(QLatin1String("10.5+ new stack trace (")))
            header = i;
    ASSERT_GE(header, 0) << lines.join(u'\n').toStdString();
    const QString counted = lines.at(header).section(QLatin1String("stack trace ("), 1).section(u' ', 0, 0);
    EXPECT_GE(counted.toInt(), 300) << lines.at(header).toStdString();
    EXPECT_EQ(lines.size() - header - 1, 256);
}

namespace {
// Throws from depth calls down.
[[gnu::noinline]] void shellExceptionsThrowAtDepth(int depth)
{
    if (depth == 0)
        throw std::runtime_error("thrown deep down");
    shellExceptionsThrowAtDepth(depth - 1);
    asm volatile("" ::: "memory");
}

// The frame count of the logged stack.
int loggedFrameCount(const QStringList &lines)
{
    for (const QString &line : lines)
        if (line.contains(QLatin1String("10.5+ new stack trace (")))
            return line.section(QLatin1String("stack trace ("), 1).section(u' ', 0, 0).toInt();
    return -1;
}
} // namespace

// An exception caught far above its throw, as the event loop catches it, is
// logged with the stack of the throw, not the short one of the catch; a copy
// of it (never thrown) with the stack where it is logged.
TEST(ShellExceptions, TheStackLoggedIsTheOneOfTheThrow)
{
    LogCapture capture;
    try {
        shellExceptionsThrowAtDepth(300);
        FAIL() << "nothing thrown";
    } catch (const std::exception &exception) {
        ASSERT_TRUE(WABExceptionLogging::logException(exception));
        EXPECT_GE(loggedFrameCount(capture.lines()), 300) << capture.lines().join(u'\n').toStdString();
        EXPECT_EQ(capture.lines().size(), 2 + 256) << "the description, the count, the first 256 frames";

        capture.lines().clear();
        const std::runtime_error copy(exception.what());
        ASSERT_TRUE(WABExceptionLogging::logException(copy));
        EXPECT_LT(loggedFrameCount(capture.lines()), 300);
    }
}

// An exception no one catches, on a thread of its own, is logged with its
// description before the program ends.
TEST(ShellExceptionsDeathTest, AnUncaughtExceptionIsLoggedBeforeTheEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::setLogSink(nullptr);
            WABExceptionLogging::installUncaughtExceptionLogging();
            std::thread([] { throw std::runtime_error("worker fault"); }).join();
        },
        "Exception:.*worker fault");
}

TEST(ShellHelp, OnlyWebAddressesAreAnswered)
{
    const QVariantMap table{{QStringLiteral("web"), QStringLiteral("https://example.org/help.html")},
                            {QStringLiteral("plain"), QStringLiteral("http://example.org/")},
                            {QStringLiteral("file"), QStringLiteral("file:///etc/passwd")},
                            {QStringLiteral("script"), QStringLiteral("javascript:alert(1)")},
                            {QStringLiteral("number"), 3}};
    EXPECT_EQ(WABMenuController::helpURLFromTable(table, QStringLiteral("web")).toString(),
              QStringLiteral("https://example.org/help.html"));
    EXPECT_TRUE(WABMenuController::helpURLFromTable(table, QStringLiteral("plain")).isValid());
    for (const char *key : {"file", "script", "number", "absent"})
        EXPECT_TRUE(WABMenuController::helpURLFromTable(table, QLatin1String(key)).isEmpty()) << key;
    EXPECT_EQ(WABMenuController::sharedInstance()->helpURLForKey(QStringLiteral("3.2_HELP_AB_CUSTOMFIELD")).scheme(),
              QStringLiteral("https"));
    WABMenuController::resetSharedInstance();
}

} // namespace
