#include "platform/foundation/PropertyList.h"
#include "platform/testmain/ZoneAndLocale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using platform::PlistFormat;
using platform::PlistUid;
namespace PropertyList = platform::PropertyList;

namespace {

QVariant roundTrip(const QVariant &value, PlistFormat format)
{
    QString error;
    const QByteArray bytes = PropertyList::write(value, format, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    PlistFormat detected = format == PlistFormat::Xml ? PlistFormat::Binary : PlistFormat::Xml;
    const QVariant back = PropertyList::read(bytes, &error, &detected);
    EXPECT_EQ(detected, format);
    return back;
}

QVariantMap everyType()
{
    return {
        {QStringLiteral("string"), QStringLiteral("héllo wörld ✓")},
        {QStringLiteral("empty string"), QString()},
        {QStringLiteral("true"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("zero"), qint64(0)},
        {QStringLiteral("negative"), qint64(-5)},
        {QStringLiteral("int64 min"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("int64 max"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("beyond int32"), qint64(3000000000LL)},
        {QStringLiteral("real"), 0.1},
        {QStringLiteral("negative real"), -1.5e300},
        {QStringLiteral("date"), QDateTime(QDate(2020, 2, 29), QTime(23, 59, 58), QTimeZone::utc())},
        {QStringLiteral("before 2001"), QDateTime(QDate(1990, 7, 1), QTime(8, 0, 1), QTimeZone::utc())},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff binary", 10)},
        {QStringLiteral("empty data"), QByteArray()},
        {QStringLiteral("uid"), QVariant::fromValue(PlistUid{42})},
        {QStringLiteral("array"), QVariantList{1, QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {QStringLiteral("dict"), QVariantMap{{QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), 1.25}}}}},
    };
}

} // namespace

class PropertyListFormats : public ::testing::TestWithParam<PlistFormat>
{
};

TEST_P(PropertyListFormats, EveryTypeRoundTrips)
{
    const QVariantMap original = everyType();
    const QVariantMap back = roundTrip(original, GetParam()).toMap();
    ASSERT_EQ(back.keys(), original.keys());
    for (auto it = original.cbegin(); it != original.cend(); ++it)
        EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
    // Read types are the canonical ones.
    EXPECT_EQ(back.value(QStringLiteral("negative")).metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(back.value(QStringLiteral("date")).toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(back.value(QStringLiteral("uid")).metaType(), QMetaType::fromType<PlistUid>());
}

TEST_P(PropertyListFormats, UnsignedBeyondInt64KeepsItsValue)
{
    const quint64 big = std::numeric_limits<quint64>::max() - 15;
    const QVariant back = roundTrip(QVariantList{QVariant::fromValue(big), qint64(-16)}, GetParam());
    const QVariantList list = back.toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].metaType().id(), QMetaType::ULongLong);
    EXPECT_EQ(list[0].toULongLong(), big);
    EXPECT_EQ(list[1].metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(list[1].toLongLong(), -16);
}

TEST_P(PropertyListFormats, ScalarRootsAndOtherIntegerTypes)
{
    EXPECT_EQ(roundTrip(QStringLiteral("just a string"), GetParam()), QVariant(QStringLiteral("just a string")));
    EXPECT_EQ(roundTrip(int(7), GetParam()).toLongLong(), 7);
    EXPECT_EQ(roundTrip(QVariant::fromValue(quint16(65535)), GetParam()).toLongLong(), 65535);
    EXPECT_EQ(roundTrip(QStringList{QStringLiteral("a"), QStringLiteral("b")}, GetParam()),
              QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    const QVariantHash hash{{QStringLiteral("x"), 1}};
    EXPECT_EQ(roundTrip(hash, GetParam()).toMap().value(QStringLiteral("x")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, PropertyListFormats,
                         ::testing::Values(PlistFormat::Xml, PlistFormat::Binary),
                         [](const auto &info) { return info.param == PlistFormat::Xml ? "Xml" : "Binary"; });

TEST(PropertyList, BinaryDatesKeepMilliseconds)
{
    // Before the plist epoch too, including the last second before it.
    for (const QDateTime &date : {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 250), QTimeZone::utc()),
                                  QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 250), QTimeZone::utc()),
                                  QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 750), QTimeZone::utc()),
                                  QDateTime(QDate(2040, 5, 5), QTime(5, 5, 5, 5), QTimeZone::utc())})
        EXPECT_EQ(roundTrip(date, PlistFormat::Binary).toDateTime(), date) << date.toString(Qt::ISODateWithMs).toStdString();
    const QDateTime paris(QDate(2021, 6, 1), QTime(12, 0, 0, 5), QTimeZone("Europe/Paris"));
    EXPECT_EQ(roundTrip(paris, PlistFormat::Binary).toDateTime(), paris.toUTC());
}

// A binary property list made of one date, seconds from 2001 as written.
QByteArray binaryDate(double seconds)
{
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    QByteArray data("bplist00\x33");
    for (int shift = 56; shift >= 0; shift -= 8)
        data.append(char((bits >> shift) & 0xff));
    data.append(char(8)); // the offset table: the one object at byte 8
    QByteArray trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    trailer[15] = 1; // one object
    trailer[31] = 17; // where the offset table starts
    return data + trailer;
}

TEST(PropertyList, BinaryDatesAreReadToTheNearestMillisecond)
{
    // Values a reading through whole seconds and microseconds would round
    // the wrong way or lose, beside values that such a reading holds exactly.
    const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    const struct {
        double seconds;
        qint64 msecs;
    } cases[] = {
        {0.0004999999, 0},
        {0.0005000001, 1},
        {-0.0005000001, -1},
        {-0.0004999999, 0},
        {1234567.0049999999, 1234567005},
        {0.0000001, 0},
        {-1.5, -1500},
        {-86400.25, -86400250},
        {12345.25, 12345250},
        {700000000.0, 700000000000},
        {4000000000.5, 4000000000500},
        {-3000000000.0, -3000000000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        QString error;
        const QVariant back = PropertyList::read(binaryDate(c.seconds), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(back.toDateTime(), epoch.addMSecs(c.msecs));
    }
}

TEST(PropertyList, BinaryDatesFarOutsideTheYearsAreRefused)
{
    // Past the 32-bit range of seconds the library's split into seconds and
    // microseconds gives INT32_MIN for both; negating that was undefined.
    for (const double seconds : {1e300, -1e300, 3e9 * 1e6, -2147483648.5e6, std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        QString error;
        EXPECT_FALSE(PropertyList::read(binaryDate(seconds), &error).isValid());
        EXPECT_TRUE(error.contains(QStringLiteral("outside the years"))) << error.toStdString();
    }
}

TEST(PropertyList, XmlDatesKeepTheSecondTheyFallIn)
{
    // XML keeps whole seconds. Before 2001 the library cut towards 2001, so
    // half a second before midnight became the next day (and year).
    const struct {
        QDateTime date;
        QDateTime written;
    } cases[] = {
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 500), QTimeZone::utc()),
         QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), QTimeZone::utc())},
        {QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 1), QTimeZone::utc()),
         QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59), QTimeZone::utc())},
        {QDateTime(QDate(1932, 12, 13), QTime(21, 21, 39, 900), QTimeZone::utc()),
         QDateTime(QDate(1932, 12, 13), QTime(21, 21, 39), QTimeZone::utc())},
        {QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 750), QTimeZone::utc()),
         QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0), QTimeZone::utc())},
        {QDateTime(QDate(2040, 5, 5), QTime(5, 5, 5, 999), QTimeZone::utc()),
         QDateTime(QDate(2040, 5, 5), QTime(5, 5, 5), QTimeZone::utc())},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundTrip(c.date, PlistFormat::Xml).toDateTime(), c.written)
            << c.date.toString(Qt::ISODateWithMs).toStdString();
}

TEST(PropertyList, DatesOfAnyYearFrom1To9999AreWrittenAndReadBack)
{
    const QDateTime dates[] = {
        QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()),
        QDateTime(QDate(1900, 1, 1), QTime(0, 0), QTimeZone::utc()),
        QDateTime(QDate(1932, 12, 13), QTime(21, 21, 39, 900), QTimeZone::utc()),
        QDateTime(QDate(1901, 12, 13), QTime(20, 45, 51, 999), QTimeZone::utc()),
        QDateTime(QDate(2069, 1, 19), QTime(3, 14, 8, 1), QTimeZone::utc()),
        QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()),
        QDateTime(QDate(2206, 6, 6), QTime(6, 6, 6, 6), QTimeZone::utc()),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()),
    };
    const QString path = QDir::temp().filePath(QStringLiteral("pelmora-plist-dates-%1.plist").arg(QCoreApplication::applicationPid()));
    for (const QDateTime &date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODateWithMs).toStdString());
        const QDateTime second = date.addMSecs(-date.time().msec());
        EXPECT_EQ(roundTrip(date, PlistFormat::Binary).toDateTime(), date);
        EXPECT_EQ(roundTrip(date, PlistFormat::Xml).toDateTime(), second);
        for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
            QString error;
            ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{QStringLiteral("d"), date}}, format, &error)) << error.toStdString();
            const QVariant back = PropertyList::readFile(path, &error);
            EXPECT_EQ(back.toMap().value(QStringLiteral("d")).toDateTime(), format == PlistFormat::Xml ? second : date)
                << error.toStdString();
        }
    }
    QFile::remove(path);
}

TEST(PropertyList, ValuesWithoutPlistFormAreErrors)
{
    const struct {
        const char *name;
        QVariant value;
    } cases[] = {
        {"invalid", QVariant()},
        {"url", QUrl(QStringLiteral("https://example.org"))},
        {"nested invalid", QVariantMap{{QStringLiteral("a"), QVariantList{1, QVariant()}}}},
        {"string with NUL", QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))},
        {"key with NUL", QVariantMap{{QString(QChar(0)), 1}}},
        {"invalid date", QDateTime()},
        {"date after the year 9999", QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc())},
        {"date before the year 1", QDateTime(QDate(-1, 12, 31), QTime(23, 59), QTimeZone::utc())},
        {"UID beyond 32 bits", QVariant::fromValue(PlistUid{quint64(1) << 32})},
    };
    for (const auto &c : cases) {
        for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
            QString error;
            EXPECT_TRUE(PropertyList::write(c.value, format, &error).isEmpty()) << c.name;
            EXPECT_FALSE(error.isEmpty()) << c.name;
        }
    }
}

// A UID is 32 bits wide: the XML form {"CF$UID": n} is one only while n
// fits, and a larger n stays a dictionary that both forms keep whole.
TEST(PropertyList, XmlUidsAreThoseThatFitIn32Bits)
{
    const struct
    {
        qint64 number;
        bool uid;
    } cases[] = {
        {0, true},
        {4294967295LL, true},
        {4294967296LL, false},
        {11111111111LL, false},
        {-1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const QByteArray xml = "<plist version=\"1.0\"><dict><key>CF$UID</key><integer>"
            + QByteArray::number(c.number) + "</integer></dict></plist>";
        QString error;
        const QVariant value = PropertyList::read(xml, &error);
        ASSERT_TRUE(value.isValid()) << error.toStdString();
        if (c.uid) {
            ASSERT_EQ(value.metaType(), QMetaType::fromType<PlistUid>());
            EXPECT_EQ(value.value<PlistUid>().value, quint64(c.number));
        } else {
            EXPECT_EQ(value, QVariant(QVariantMap{{QStringLiteral("CF$UID"), c.number}}));
        }
        for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary})
            EXPECT_EQ(roundTrip(value, format), value);
    }
}

TEST(PropertyList, MalformedInputIsAnError)
{
    QByteArray binary = PropertyList::write(everyType(), PlistFormat::Binary);
    QByteArray corruptTrailer = binary;
    for (int i = 1; i <= 16; ++i)
        corruptTrailer[corruptTrailer.size() - i] = char(0xff);
    // Strings holding a NUL inside a binary plist, as a key and as a value.
    QByteArray nulKey = PropertyList::write(QVariantMap{{QStringLiteral("aXb"), 1}}, PlistFormat::Binary);
    nulKey.replace("aXb", QByteArray("a\0b", 3));
    QByteArray nulValue = PropertyList::write(QVariantList{QStringLiteral("cYd")}, PlistFormat::Binary);
    nulValue.replace("cYd", QByteArray("c\0d", 3));
    const QByteArray inputs[] = {
        nulKey,
        nulValue,
        QByteArray(),
        QByteArray("not a plist"),
        QByteArray("bplist00"),
        binary.left(binary.size() / 2),
        corruptTrailer,
        QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"),
    };
    for (const QByteArray &input : inputs) {
        QString error;
        EXPECT_FALSE(PropertyList::read(input, &error).isValid()) << input.left(40).toHex().constData();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(PropertyList, DeepNestingIsRefused)
{
    QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 600; ++i)
        xml += "<array>";
    for (int i = 0; i < 600; ++i)
        xml += "</array>";
    xml += "</plist>";
    QString error;
    EXPECT_FALSE(PropertyList::read(xml, &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    QVariant deep = QVariantList{};
    for (int i = 0; i < 600; ++i)
        deep = QVariantList{deep};
    EXPECT_TRUE(PropertyList::write(deep, PlistFormat::Binary, &error).isEmpty());
}

// The XML form's numbers are the C locale's whatever the numeric locale of
// the process (a German one writes decimal commas).
TEST(PropertyList, XmlNumbersKeepTheirPointUnderAnyLocale)
{
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(name);
        const testsupport::CLocaleScope numbers(LC_NUMERIC, name);
        ASSERT_TRUE(numbers.installed()) << "the locale is not installed (Debian's locales-all)";
        const QVariantMap values{{QStringLiteral("ratio"), 2.5}, {QStringLiteral("small"), -0.125}};
        QString error;
        const QByteArray xml = PropertyList::write(values, PlistFormat::Xml, &error);
        EXPECT_TRUE(xml.contains("<real>2.5")) << xml.toStdString();
        EXPECT_FALSE(xml.contains("2,5")) << xml.toStdString();
        EXPECT_EQ(PropertyList::read(xml, &error), QVariant(values)) << error.toStdString();
        const QByteArray written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                   "<dict><key>ratio</key><real>2.5</real></dict></plist>\n";
        EXPECT_EQ(PropertyList::read(written, &error).toMap().value(QStringLiteral("ratio")).toDouble(), 2.5)
            << error.toStdString();
    }
}

TEST(PropertyList, FilesAreWrittenAndReadBack)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/plist-file-test.plist");
    QString error;
    ASSERT_TRUE(PropertyList::writeFile(path, everyType(), PlistFormat::Xml, &error)) << error.toStdString();
    EXPECT_TRUE(QFile(path).open(QIODevice::ReadOnly));
    EXPECT_EQ(PropertyList::readFile(path, &error), QVariant(everyType()));

    // A failed write leaves the old file as it was.
    EXPECT_FALSE(PropertyList::writeFile(path, QVariant(), PlistFormat::Xml, &error));
    EXPECT_EQ(PropertyList::readFile(path), QVariant(everyType()));

    error.clear();
    EXPECT_FALSE(PropertyList::readFile(dir + QStringLiteral("/missing.plist"), &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}
