#include "platform/foundation/ShortDateText.h"

#include <QLocale>
#include <QTimeZone>

#include <ctime>
#include <gtest/gtest.h>

namespace {

// Restores the default locale a test changed.
struct DefaultLocale
{
    QLocale saved;
    ~DefaultLocale() { QLocale::setDefault(saved); }
};

} // namespace

TEST(ShortDateText, GivesTheDefaultLocalesTextsAndFollowsItsChanges)
{
    DefaultLocale restore;
    const QDateTime utcMorning(QDate(2031, 3, 4), QTime(9, 30), QTimeZone::utc());
    const QDate day(2031, 12, 25);
    for (const char *name : {"en_US", "de_DE", "en_US", "ja_JP"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        SCOPED_TRACE(name);
        // Asked twice: the remembered text is the same as a fresh one.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(platform::shortDateTimeText(utcMorning),
                      QLocale().toString(utcMorning.toLocalTime(), QLocale::ShortFormat));
            EXPECT_EQ(platform::shortDateText(day), QLocale().toString(day, QLocale::ShortFormat));
        }
    }
    EXPECT_TRUE(platform::shortDateTimeText(QDateTime()).isEmpty());
    EXPECT_TRUE(platform::shortDateText(QDate()).isEmpty());
}

TEST(ShortDateText, SameMomentInAnotherZoneGivesTheSameLocalText)
{
    DefaultLocale restore;
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    const QDateTime utc(QDate(2031, 7, 1), QTime(12, 0), QTimeZone::utc());
    const QDateTime tokyo = utc.toTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(platform::shortDateTimeText(tokyo), platform::shortDateTimeText(utc));
    // A different moment is not taken for a remembered one.
    EXPECT_NE(platform::shortDateTimeText(utc.addSecs(60)), platform::shortDateTimeText(utc));
}

// Texts are remembered by instant: a change of TZ is seen at the next call,
// never answered with the former zone's text.
TEST(ShortDateText, FollowsAChangeOfTheZoneAtOnce)
{
    DefaultLocale restore;
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    const QByteArray saved = qgetenv("TZ");
    const QDateTime utc(QDate(2031, 7, 1), QTime(12, 0), QTimeZone::utc());
    for (const char *zone : {"Asia/Tokyo", "America/New_York", "Asia/Tokyo"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        tzset();
        EXPECT_EQ(platform::shortDateTimeText(utc), QLocale().toString(utc.toLocalTime(), QLocale::ShortFormat));
    }
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}
