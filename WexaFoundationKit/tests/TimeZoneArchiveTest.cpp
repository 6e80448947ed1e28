// The default time zone as the user defaults keep it: a keyed archive of
// the zone, and the plain ids earlier versions stored.

#include "WFKTimeZoneArchive.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeZoneArchive, AZoneComesBackFromItsArchive)
{
    for (const char *id : {"Asia/Tokyo", "Europe/Paris", "UTC", "Etc/GMT+12"}) {
        SCOPED_TRACE(id);
        QString error;
        const QByteArray archive = WFKTimeZoneArchive::archivedTimeZone(QTimeZone(id), &error);
        ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
        // A keyed archive of one "NSTimeZone" naming the zone.
        const QVariantMap plist = platform::PropertyList::read(archive).toMap();
        EXPECT_EQ(plist.value(QStringLiteral("$archiver")).toString(), QStringLiteral("NSKeyedArchiver"));
        EXPECT_TRUE(plist.value(QStringLiteral("$objects")).toList().contains(QString::fromLatin1(id)));
        EXPECT_EQ(WFKTimeZoneArchive::unarchivedTimeZone(archive).id(), QByteArray(id));
    }
}

TEST(TimeZoneArchive, AnInvalidZoneHasNoArchive)
{
    QString error;
    EXPECT_TRUE(WFKTimeZoneArchive::archivedTimeZone(QTimeZone(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(TimeZoneArchive, StoredValuesOtherThanAZoneArchiveReadAsTheirIdOrNothing)
{
    const QByteArray otherClass = platform::KeyedArchiver::archivedDataWithRootObject(QStringLiteral("Asia/Tokyo"));
    const QByteArray tokyo = WFKTimeZoneArchive::archivedTimeZone(QTimeZone("Asia/Tokyo"));
    const struct
    {
        const char *what;
        QVariant stored;
        QByteArray zone; // empty: no zone
    } cases[] = {
        {"an id as text", QStringLiteral("Asia/Tokyo"), "Asia/Tokyo"},
        {"an id as bytes", QByteArray("Europe/Paris"), "Europe/Paris"},
        {"an unknown id", QStringLiteral("Mars/Olympus"), {}},
        {"nothing", QVariant(), {}},
        {"a number", 3, {}},
        {"a damaged archive", tokyo.left(tokyo.size() / 2), {}},
        {"an archive of a string", otherClass, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QTimeZone zone = WFKTimeZoneArchive::unarchivedTimeZone(c.stored);
        EXPECT_EQ(zone.isValid(), !c.zone.isEmpty());
        if (zone.isValid())
            EXPECT_EQ(zone.id(), c.zone);
    }
}

} // namespace
