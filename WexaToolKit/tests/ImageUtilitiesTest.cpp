#include "ViewTestSupport.h"

#include "PdfTestSupport.h"
#include "WTKImage.h"

#include "platform/foundation/Paths.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>

#include <thread>
#include <vector>


TEST(ImageUtilities, CheckBoxSizesAndLooks)
{
    const QColor blue(40, 90, 200);
    EXPECT_EQ(WTKImage::emptyImageWithColor(blue).size(), QSize(16, 17));
    EXPECT_EQ(WTKImage::checkedImageWithColor(blue).size(), QSize(16, 17));
    EXPECT_EQ(WTKImage::smixedImageWithColor(blue).size(), QSize(15, 14));

    // The box's middle takes the colour; no colour draws light grey.
    const QImage normal = WTKImage::emptyImageWithColor(blue);
    const QColor middle = pixelAt(normal, 8, 7);
    EXPECT_GT(middle.blue(), middle.red() + 60);
    const QColor grey = pixelAt(WTKImage::emptyImageWithColor(QColor()), 8, 7);
    EXPECT_NEAR(grey.red(), grey.blue(), 6);
    EXPECT_EQ(grey.alpha(), 255);

    // The disabled look draws every layer at 0.4; pressed takes 30 % away.
    const QImage disabled = WTKImage::emptyImageWithColorAndStatus(blue, false);
    EXPECT_LT(pixelAt(disabled, 8, 7).alpha(), 200);
    EXPECT_GT(pixelAt(disabled, 8, 7).alpha(), 80);
    const QImage pressed = WTKImage::emptyImageWithColorAndPressed(blue, true);
    EXPECT_NEAR(pixelAt(pressed, 8, 7).alpha(), 178, 3);

    // The check and the dash show in their states.
    EXPECT_NE(WTKImage::checkedImageWithColor(blue), normal);
    EXPECT_NE(WTKImage::mixedImageWithColor(blue), normal);
    EXPECT_NE(WTKImage::mixedImageWithColor(blue), WTKImage::checkedImageWithColor(blue));
    EXPECT_EQ(WTKImage::checkedImageWithColor(blue), WTKImage::checkedImageWithColor(blue, true, false));

    // The colour is laid over the shape's own pixels: a half-clear red keeps
    // the box opaque, the dark shape showing through, as an opaque dark red
    // would draw it; and one box's colour never reaches the next one.
    const QColor halfRed(255, 0, 0, 128);
    for (bool small : {false, true}) {
        const auto box = [small](const QColor &c) {
            return small ? WTKImage::semptyImageWithColor(c) : WTKImage::emptyImageWithColor(c);
        };
        const QImage tinted = box(halfRed);
        const QColor seen = pixelAt(tinted, 7, 7);
        const QColor dark = pixelAt(box(QColor(128, 0, 0)), 7, 7);
        EXPECT_EQ(seen.alpha(), 255) << small;
        EXPECT_NEAR(seen.red(), dark.red(), 3) << small;
        EXPECT_NEAR(seen.green(), dark.green(), 3) << small;
        EXPECT_EQ(box(halfRed), tinted) << small;
    }
}

TEST(ImageUtilities, SmallBoxOutlineFollowsTheColourLightness)
{
    const struct {
        QColor color;
        bool light;
    } cases[] = {
        {QColor(Qt::white), true},
        {QColor(Qt::blue), false},
        {QColor::fromRgbF(0.5, 0.7, 0.5), false}, // 178.5 of 255
        {QColor::fromRgbF(0.5, 0.8, 0.5), true},  // 204 of 255
        {QColor(), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WTKImage::isLightColorForSmallBox(c.color), c.light) << c.color.name().toStdString();
    // The two outlines differ in the picture.
    const QImage light = WTKImage::semptyImageWithColor(QColor(120, 200, 120));
    const QImage dark = WTKImage::semptyImageWithColor(QColor(120, 180, 120));
    EXPECT_NE(pixelAt(light, 1, 1), pixelAt(dark, 1, 1));
}

TEST(ImageUtilities, ColourDots)
{
    const QImage one = WTKImage::largeImageWithColor(Qt::red);
    EXPECT_EQ(one.size(), QSize(9, 9));
    EXPECT_GT(pixelAt(one, 4, 6).red(), 180);
    EXPECT_TRUE(isTransparent(pixelAt(one, 0, 0)));

    // Back (4, 4) shows at the top right, the middle dot (2, 2) in the
    // middle, the front dot (0, 0) at the bottom left.
    const QList<QColor> four{Qt::red, Qt::green, Qt::yellow, Qt::blue};
    const QImage many = WTKImage::largeImageWithColors(four);
    EXPECT_EQ(many.size(), QSize(13, 13));
    const QColor back = pixelAt(many, 11, 3);
    const QColor front = pixelAt(many, 3, 10);
    EXPECT_GT(back.red(), 180);
    EXPECT_LT(back.green(), 100);
    EXPECT_GT(front.blue(), 180);
    EXPECT_LT(front.red(), 100);
    // The third colour is never drawn.
    bool yellowSeen = false;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            const QColor c = pixelAt(many, x, y);
            yellowSeen |= c.red() > 200 && c.green() > 200 && c.blue() < 120;
        }
    EXPECT_FALSE(yellowSeen);

    // One colour: two stacked dots of it, at (2, 2) and (0, 0).
    const QImage single = WTKImage::largeImageWithColors({Qt::green});
    EXPECT_GT(pixelAt(single, 9, 5).green(), 150);
    EXPECT_GT(pixelAt(single, 3, 9).green(), 150);
    EXPECT_TRUE(isTransparent(pixelAt(single, 12, 0)));
    EXPECT_TRUE(isTransparent(pixelAt(WTKImage::largeImageWithColors({}), 6, 6)));
}

TEST(ImageUtilities, PdfPagesBecomeImages)
{
    const QByteArray pdf = makePdf({QSizeF(100, 150), QSizeF(300, 300)}, Qt::blue);
    const QList<QImage> pages = WTKImage::convertPDFToImages(pdf);
    ASSERT_EQ(pages.size(), 2);
    for (const QImage &page : pages) {
        EXPECT_EQ(page.size(), QSize(100, 150));
        EXPECT_TRUE(colorNear(pixelAt(page, 2, 2), Qt::white));
    }
    EXPECT_GT(pixelAt(pages.at(0), 50, 75).blue(), 200);

    // The page at an index is on white; the first page alone keeps its
    // transparent background.
    const QImage second = WTKImage::convertPDFToImage(pdf, 1);
    EXPECT_EQ(second.size(), QSize(100, 150));
    EXPECT_TRUE(colorNear(pixelAt(second, 1, 1), Qt::white));
    const QImage first = WTKImage::convertPDFToImage(pdf);
    EXPECT_EQ(first.size(), QSize(100, 150));
    EXPECT_TRUE(isTransparent(pixelAt(first, 2, 2)));
    EXPECT_GT(pixelAt(first, 50, 75).blue(), 200);

    EXPECT_TRUE(WTKImage::convertPDFToImage(pdf, 2).isNull());
    EXPECT_TRUE(WTKImage::convertPDFToImages(QByteArray("not a PDF document")).isEmpty());
    EXPECT_TRUE(WTKImage::convertPDFToImage(QByteArray()).isNull());
}

TEST(ImageUtilities, DraggedImagesStayInThePrivateFolder)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString folder = platform::paths::privateTemporaryFolder();
    ASSERT_FALSE(folder.isEmpty());

    for (const QString &name : {QStringLiteral("Portrait"), QStringLiteral("../../escape"),
                                QStringLiteral("a/b\\c"), QStringLiteral(".hidden"), QString(),
                                QString(400, QLatin1Char('x'))}) {
        const QString path = WTKImage::writeImageForDrag(picture, name);
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), QFileInfo(folder).absoluteFilePath()) << name.toStdString();
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".jpeg")));
        EXPECT_FALSE(info.fileName().startsWith(QLatin1Char('.')));
        EXPECT_LE(info.fileName().toUtf8().size(), 255);
        EXPECT_EQ(QImage(path).size(), QSize(20, 10));
    }
    // A second drag of the same name replaces the earlier file.
    EXPECT_EQ(WTKImage::writeImageForDrag(picture, QStringLiteral("Portrait")),
              WTKImage::writeImageForDrag(picture, QStringLiteral("Portrait")));
    EXPECT_TRUE(WTKImage::writeImageForDrag(QImage(), QStringLiteral("Nothing")).isEmpty());
}

TEST(ImageUtilities, GeneratorsRunOnAnyThread)
{
    const QColor color(200, 90, 40);
    const QImage expectedBox = WTKImage::scheckedImageWithColor(color, false, true);
    const QImage expectedDots = WTKImage::largeImageWithColors({Qt::red, color, Qt::blue});
    std::vector<std::thread> threads;
    std::vector<int> matches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                matches[t] += WTKImage::scheckedImageWithColor(color, false, true) == expectedBox
                    && WTKImage::largeImageWithColors({Qt::red, color, Qt::blue}) == expectedDots;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(matches[t], 20) << t;
}
