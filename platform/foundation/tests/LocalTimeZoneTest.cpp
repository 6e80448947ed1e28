#include "platform/foundation/LocalTimeZone.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace lz = platform::localtimezone;

namespace {

// Puts TZ back as the test found it.
class SavedZone
{
public:
    SavedZone()
        : m_zone(qgetenv("TZ"))
        , m_set(qEnvironmentVariableIsSet("TZ"))
    {
    }
    ~SavedZone()
    {
        if (m_set)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_zone;
    bool m_set;
};

QString zoneInfo(const char *name)
{
    return QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(name);
}

// The local offset, in hours, of midsummer noon 2031.
int localOffsetHours()
{
    return QDateTime(QDate(2031, 7, 1), QTime(12, 0)).offsetFromUtc() / 3600;
}

// Points `to` at a zone's file, as a change of the system's zone does: a new
// link renamed over the old one.
bool linkZone(const char *name, const QString &to)
{
    const QString next = to + QStringLiteral(".new");
    QFile::remove(next);
    return QFile::link(zoneInfo(name), next)
        && std::rename(QFile::encodeName(next).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

TEST(LocalTimeZone, OnlyAnUnsetZoneIsPinnedAndAPinnedOneStillFollowsTheSystem)
{
    SavedZone saved;
    struct Case
    {
        const char *given; // nullptr: unset
        bool pinned;
        QByteArray after;
    };
    const Case cases[] = {
        {nullptr, true, QByteArray(":/etc/localtime")},
        {"Asia/Tokyo", false, QByteArray("Asia/Tokyo")},
        {":/etc/localtime", false, QByteArray(":/etc/localtime")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given ? c.given : "unset");
        if (c.given)
            qputenv("TZ", c.given);
        else
            qunsetenv("TZ");
        EXPECT_EQ(lz::pin(), c.pinned);
        EXPECT_EQ(qgetenv("TZ"), c.after);
        EXPECT_EQ(lz::followsSystemZone(), c.after == ":/etc/localtime");
    }
    // A value already read answers the same; unset follows the system too.
    EXPECT_TRUE(lz::namesSystemZone(QByteArray()));
    EXPECT_TRUE(lz::namesSystemZone(":/etc/localtime"));
    EXPECT_FALSE(lz::namesSystemZone("Asia/Tokyo"));
    EXPECT_FALSE(lz::namesSystemZone(":/usr/share/zoneinfo/Asia/Tokyo"));
}

// The zone file is replaced while the program runs (the system's zone was
// changed): a pinned TZ alone keeps the zone first read; followed, local
// times take the new zone.
TEST(LocalTimeZone, AReplacedZoneFileIsReadAgainWhenFollowed)
{
    if (!QFile::exists(zoneInfo("Asia/Tokyo")) || !QFile::exists(zoneInfo("America/New_York")))
        GTEST_SKIP() << "no zone information installed";
    SavedZone saved;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("localtime"));
    ASSERT_TRUE(linkZone("Asia/Tokyo", file));
    qunsetenv("TZ");
    ASSERT_TRUE(lz::pin(file));
    EXPECT_EQ(localOffsetHours(), 9);
    ASSERT_TRUE(linkZone("America/New_York", file));
    EXPECT_EQ(localOffsetHours(), 9) << "the library read the zone file again by itself";

    QObject owner;
    lz::follow(&owner, file);
    ASSERT_TRUE(linkZone("America/New_York", file));
    QDeadlineTimer deadline(10000);
    while (localOffsetHours() != -4 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(localOffsetHours(), -4);
    EXPECT_EQ(qgetenv("TZ"), lz::pinnedValue(file));
}
