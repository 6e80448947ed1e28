#include "platform/ui/DragImage.h"
#include "platform/ui/Painting.h"
#include "platform/ui/PasteboardTypes.h"

#include <QFontMetricsF>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

TEST(PasteboardTypes, NamesMapToMimeFormatsAndBack)
{
    EXPECT_EQ(platform::mimeTypeForPasteboardType(QStringLiteral("NSStringPboardType")), QStringLiteral("text/plain"));
    EXPECT_EQ(platform::pasteboardTypeForMimeType(QStringLiteral("TEXT/PLAIN")), QStringLiteral("NSStringPboardType"));
    EXPECT_TRUE(platform::mimeTypeForPasteboardType(QStringLiteral("NoSuchType")).isEmpty());

    platform::registerPasteboardType({QStringLiteral("TestPrivatePboardType"), QStringLiteral("application/x-test"), 8});
    EXPECT_EQ(platform::mimeTypeForPasteboardType(QStringLiteral("TestPrivatePboardType")), QStringLiteral("application/x-test"));
}

TEST(PasteboardTypes, DecodingReadsOnlyKnownTypesWithinTheirLimit)
{
    platform::registerPasteboardType({QStringLiteral("TinyPboardType"), QStringLiteral("application/x-tiny"), 4});
    QMimeData data;
    data.setData(QStringLiteral("application/x-tiny"), "1234");
    EXPECT_EQ(platform::decodePasteboardData(&data, QStringLiteral("TinyPboardType")), QByteArray("1234"));
    data.setData(QStringLiteral("application/x-tiny"), "12345");
    EXPECT_FALSE(platform::decodePasteboardData(&data, QStringLiteral("TinyPboardType")));
    data.setData(QStringLiteral("application/x-unknown"), "x");
    EXPECT_FALSE(platform::decodePasteboardData(&data, QStringLiteral("UnknownPboardType")));
    EXPECT_FALSE(platform::decodePasteboardData(nullptr, QStringLiteral("TinyPboardType")));

    QMimeData text;
    text.setData(QStringLiteral("text/plain"), QByteArray("a\0b", 3));
    EXPECT_EQ(platform::decodePasteboardString(&text), QStringLiteral("ab"));
    text.setData(QStringLiteral("text/plain"), QByteArray(5 * 1024 * 1024, 'x'));
    EXPECT_FALSE(platform::decodePasteboardString(&text));
}

// A type is offered under its registered format, under the lists' own
// "application/x-<name>" form, or under the name when it is a format; a
// format of another type is not the type.
TEST(PasteboardTypes, ATypeIsOfferedUnderEachFormItTravelsAs)
{
    platform::registerPasteboardType({QStringLiteral("TestRecordPboardType"), QStringLiteral("application/x-test-record"), 8});
    const struct
    {
        const char *format;
        const char *type;
        bool offered;
    } cases[] = {{"application/x-test-record", "TestRecordPboardType", true},
                 {"application/x-TestRecordPboardType", "TestRecordPboardType", true},
                 {"application/x-TestMarkPboardType", "TestMarkPboardType", true},
                 {"text/plain", "text/plain", true},
                 {"text/plain", "NSStringPboardType", true},
                 {"application/x-test-record", "TestMarkPboardType", false},
                 {"text/plain", "TestRecordPboardType", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + c.type);
        QMimeData data;
        data.setData(QLatin1String(c.format), "x");
        EXPECT_EQ(platform::offersPasteboardType(&data, QLatin1String(c.type)), c.offered);
    }
    EXPECT_FALSE(platform::offersPasteboardType(nullptr, QStringLiteral("TestRecordPboardType")));
}

TEST(PasteboardTypes, URLListsKeepOnlyAllowedSchemes)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 "# comment\r\nfile:///tmp/a.txt\r\nhttps://example.org/x\r\njavascript:alert(1)\r\n"
                 "not a url\r\nfile:///tmp/b%20c.txt\r\n");
    const QList<QUrl> web = platform::decodePasteboardURLs(&data, {QStringLiteral("https"), QStringLiteral("http")});
    ASSERT_EQ(web.size(), 1);
    EXPECT_EQ(web.first().host(), QStringLiteral("example.org"));
    EXPECT_EQ(platform::decodePasteboardFilenames(&data),
              (QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b c.txt")}));
    EXPECT_EQ(platform::decodePasteboardFilenames(&data, 1).size(), 1);
}

TEST(DragImage, BadgeDependsOnTheNumberOfDigits)
{
    struct Case {
        qint64 count;
        bool badge;
    };
    const Case cases[] = {{1, false}, {12, true}, {123, true}, {12345, true}, {123456, false}};
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0, 0, 255));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        const QImage image = platform::countBadgeDragImage(picture, c.count);
        ASSERT_EQ(image.size(), QSize(40, 40));
        // The picture fills the lower-left 32 x 32 square.
        EXPECT_EQ(image.pixelColor(4, 36), QColor(0, 0, 255));
        EXPECT_EQ(image.pixelColor(36, 36).alpha(), 0);
        // The badge takes the top right corner: reddish there when shown.
        const QColor corner = image.pixelColor(39 - 4, 10);
        if (c.badge)
            EXPECT_GT(corner.red(), 150);
        else
            EXPECT_EQ(corner.alpha(), 0);
    }
    EXPECT_EQ(platform::countBadgeSize(2)->width() < platform::countBadgeSize(5)->width(), true);
    EXPECT_FALSE(platform::countBadgeSize(6));
}

TEST(DragImage, DarkBackingIsTranslucentBlackBehindTheImage)
{
    QImage picture(20, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QImage backed = platform::darkBackedDragImage(picture);
    const QColor middle = backed.pixelColor(10, 10);
    EXPECT_EQ(middle.red(), 0);
    EXPECT_NEAR(middle.alpha(), 178, 2);
    EXPECT_LT(backed.pixelColor(0, 0).alpha(), 100); // the rounded corner
}

TEST(Painting, NamedGreysAreThePlatformsNotQts)
{
    struct Case {
        const char *name;
        QColor colour;
        QRgb rgb;
        Qt::GlobalColor qtNamesake;
    };
    const Case cases[] = {
        {"gray", platform::namedGray(), 0xff808080, Qt::gray},
        {"light gray", platform::namedLightGray(), 0xffaaaaaa, Qt::lightGray},
        {"dark gray", platform::namedDarkGray(), 0xff555555, Qt::darkGray},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.rgba(), c.rgb);
        EXPECT_NE(c.colour, QColor(c.qtNamesake));
    }
}

TEST(Painting, TruncationKeepsShortTextsAndElidesLongOnes)
{
    const QFontMetricsF metrics{QFont()};
    const QString text = QStringLiteral("A rather long title for a narrow column");
    EXPECT_EQ(platform::truncatedText(QStringLiteral("ab"), metrics, 200, platform::Truncation::Tail), QStringLiteral("ab"));
    const QString tail = platform::truncatedText(text, metrics, 60, platform::Truncation::Tail);
    const QString middle = platform::truncatedText(text, metrics, 60, platform::Truncation::Middle);
    EXPECT_TRUE(tail.endsWith(QChar(0x2026)));
    EXPECT_TRUE(middle.startsWith(QLatin1Char('A')));
    EXPECT_TRUE(middle.contains(QChar(0x2026)) && !middle.endsWith(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(tail), 60);
}

} // namespace
