#include "platform/testmain/UrlCatcher.h"

#include "WTKButton.h"
#include "WTKDoubleButton.h"
#include "WTKMetalRollOverButton.h"
#include "WTKRollOverButton.h"
#include "WTKURLButton.h"

#include "platform/foundation/Log.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

QImage solid(QColor color, int size = 12)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

void sendEnter(QWidget &widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &event);
}

void sendLeave(QWidget &widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

QStringList logged;
void collect(const QString &line)
{
    logged << line;
}

} // namespace

TEST(URLButton, OpensOnlyWebAndMailLinks)
{
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"http://example.org/a", true},
        {"https://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:someone@example.org", true},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"x-custom-app://do/something", false},
        {"www.example.org", false},
        {"http:///nohost", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wtkURLButtonMayOpen(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

class URLButtonClick : public ::testing::Test
{
protected:
    URLButtonClick()
    {
        for (const char *scheme : {"https", "file", "x-custom-app"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
        button.resize(120, 16);
        button.setTitle(QStringLiteral("example.org"));
    }
    ~URLButtonClick() override
    {
        for (const char *scheme : {"https", "file", "x-custom-app"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        platform::setLogSink(nullptr);
    }
    UrlCatcher catcher;
    WTKURLButton button;
};

TEST_F(URLButtonClick, ClickOpensAWebLink)
{
    button.setButtonURL(QUrl(QStringLiteral("https://example.org/page")));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), QUrl(QStringLiteral("https://example.org/page")));
}

TEST_F(URLButtonClick, OtherSchemesAreRefusedAndLogged)
{
    logged.clear();
    platform::setLogSink(collect);
    for (const char *url : {"file:///etc/passwd", "x-custom-app://run"}) {
        button.setButtonURL(QUrl(QString::fromLatin1(url)));
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 8));
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("\"file\"")));
}

TEST_F(URLButtonClick, NoURLDoesNothing)
{
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST(URLButton, ModeShowsFromTheNextTitle)
{
    WTKURLButton button;
    button.setTitle(QStringLiteral("link"));
    EXPECT_EQ(button.titleColor(), QColor(Qt::blue));
    button.setActiveErrorMode(true);
    EXPECT_TRUE(button.isErrorModeActivated());
    EXPECT_EQ(button.titleColor(), QColor(Qt::blue));
    button.setTitle(QStringLiteral("link"));
    EXPECT_EQ(button.titleColor(), QColor(248, 214, 87));
    EXPECT_TRUE(button.isTitleUnderlined());
    button.setActiveNeutralMode(true);
    EXPECT_FALSE(button.isErrorModeActivated());
    button.setTitle(QStringLiteral("link"));
    EXPECT_FALSE(button.isTitleUnderlined());
    // The platform's gray: half of white, not Qt's lighter bluish grey.
    EXPECT_NEAR(button.titleColor().redF(), 0.5, 0.005);
    EXPECT_EQ(button.titleColor().red(), button.titleColor().blue());
}

TEST(RollOverButton, ShowsRollOverImageOnlyWhenUnlocked)
{
    WTKRollOverButton button;
    button.resize(16, 16);
    const QImage normal = solid(Qt::red), over = solid(Qt::green), replaced = solid(Qt::blue);
    button.setImage(normal);
    button.setRollOverImage(over);
    sendEnter(button);
    EXPECT_EQ(button.displayedImage(), normal); // locked after creation
    sendLeave(button);

    button.unlockTrackingRect();
    sendEnter(button);
    EXPECT_EQ(button.displayedImage(), over);
    button.setImage(replaced); // replaces the shown image at once
    EXPECT_EQ(button.displayedImage(), replaced);
    sendLeave(button);
    EXPECT_EQ(button.displayedImage(), replaced);

    button.setEnabled(false);
    sendEnter(button);
    EXPECT_EQ(button.displayedImage(), replaced);
    button.setEnabled(true);
    button.lockTrackingRect();
    sendEnter(button);
    EXPECT_EQ(button.displayedImage(), replaced);
}

TEST(MetalRollOverButton, SizesToContentWithinMaximum)
{
    const struct {
        qreal icon, title, max;
        int expected;
    } cases[] = {{16, 40.6, 200, 72}, {0, 300, 200, 200}, {16, 300, 150.7, 150}, {0, 0, 200, 16}};
    for (const auto &c : cases)
        EXPECT_EQ(wtkMetalRollOverWidth(c.icon, c.title, c.max), c.expected) << c.title;

    WTKMetalRollOverButton button;
    EXPECT_EQ(button.height(), 18);
    EXPECT_EQ(button.maxLength(), 200);
    button.setTitle(QString(80, QLatin1Char('W')));
    EXPECT_EQ(button.width(), 200);
    button.setMaxLength(400);
    button.setTitle(QStringLiteral("Tasks"));
    EXPECT_LT(button.width(), 80);
    const int plain = button.width();
    button.setWithBold(true);
    button.setTitle(QStringLiteral("Tasks"));
    EXPECT_GE(button.width(), plain);
}

// The title's colours by state: the skin's white over black while pressed,
// on or under the mouse; black over light grey otherwise; the platform's dark
// gray (a third of white) while disabled, whatever the mouse does.
TEST(MetalRollOverButton, TitleColoursFollowState)
{
    const struct {
        bool enabled, highlighted, on, rollOver;
        QRgb front, back;
    } cases[] = {
        {true, false, false, false, qRgb(0, 0, 0), qRgb(242, 242, 242)},
        {true, false, false, true, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {true, true, false, false, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {true, false, true, false, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {false, true, false, true, qRgb(85, 85, 85), qRgb(242, 242, 242)},
    };
    for (const auto &c : cases) {
        WTKMetalRollOverButtonCell cell;
        cell.setTitle(QStringLiteral("Tasks"));
        cell.setHighlighted(c.highlighted);
        cell.setState(c.on ? WTKOnState : WTKOffState);
        cell.setRollOver(c.rollOver);
        WTKCellDrawContext context;
        context.controlEnabled = c.enabled;
        QImage image(80, 18, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, 80, 18), context);
        painter.end();
        const auto row = QString::asprintf("enabled %d highlighted %d on %d roll-over %d", c.enabled, c.highlighted,
                                           c.on, c.rollOver);
        EXPECT_EQ(cell.frontColor().rgb(), c.front) << row.toStdString();
        EXPECT_EQ(cell.backColor().rgb(), c.back) << row.toStdString();
    }
}

// The pressed skin follows the held mouse: it goes when the mouse is dragged
// out of the button and comes back when it returns, and a release outside
// sends no click.
TEST(MetalRollOverButton, PressedSkinFollowsTheHeldMouse)
{
    WTKMetalRollOverButton button;
    button.setTitle(QStringLiteral("Europe/Paris"));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    const auto frontAfterPaint = [&] {
        button.grab();
        return button.cell().frontColor().rgb();
    };
    const auto drag = [&](const QPoint &to) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), button.mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &move);
    };
    const QPoint inside(10, 9);
    const QPoint outside(button.width() + 30, 9);
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(frontAfterPaint(), qRgb(255, 255, 255)) << "pressed: white on the skin";
    drag(outside);
    EXPECT_EQ(frontAfterPaint(), qRgb(0, 0, 0)) << "dragged out: no skin";
    drag(inside);
    EXPECT_EQ(frontAfterPaint(), qRgb(255, 255, 255)) << "dragged back in: pressed again";
    drag(outside);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, outside);
    EXPECT_EQ(frontAfterPaint(), qRgb(0, 0, 0));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(frontAfterPaint(), qRgb(0, 0, 0)) << "released: no skin left behind";
}

TEST(DoubleButton, HalvesSwitchThePicture)
{
    WTKDoubleButton button;
    EXPECT_EQ(button.size(), QSize(53, 26));
    QSignalSpy left(&button, &WTKDoubleButton::leftActivated);
    QSignalSpy right(&button, &WTKDoubleButton::rightActivated);

    // Before awakeFromNib, pressing a half shows no pressed picture.
    QTest::mousePress(button.rightButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.pictureName().isEmpty());
    QTest::mouseRelease(button.rightButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(button.pictureName(), QStringLiteral("BlueRightStd.tif"));

    button.awakeFromNib();
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(button.pictureName(), QStringLiteral("BlueLeftStd.tif"));
    QTest::mousePress(button.rightButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.pictureName(), QStringLiteral("BlueRightPressed.tif"));
    QTest::mouseRelease(button.rightButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.pictureName(), QStringLiteral("BlueRightStd.tif"));
    EXPECT_EQ(right.count(), 2);

    button.setMetalMode();
    QTest::mouseClick(button.leftButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.pictureName(), QStringLiteral("LeftDoublePressed.tiff"));
    EXPECT_EQ(left.count(), 2);
}

// The halves' icons are drawn on the picture 5 points above its lower edge,
// at x 7 and 29, whatever their height.
TEST(DoubleButton, IconsStandOnTheSameLineAboveTheLowerEdge)
{
    WTKDoubleButton button;
    button.awakeFromNib();
    button.setImageForLeftButton(solid(Qt::red, 10));
    button.setImageForRightButton(solid(Qt::green, 12));
    const QImage picture = button.picture();
    ASSERT_EQ(picture.height(), 26);
    const struct {
        int x, height;
        QRgb colour;
    } icons[] = {{7, 10, qRgb(255, 0, 0)}, {29, 12, qRgb(0, 255, 0)}};
    for (const auto &icon : icons) {
        const int bottom = 26 - 5 - 1;
        EXPECT_EQ(picture.pixel(icon.x + 2, bottom), icon.colour) << icon.x;
        EXPECT_EQ(picture.pixel(icon.x + 2, bottom - icon.height + 1), icon.colour) << icon.x;
        EXPECT_NE(picture.pixel(icon.x + 2, bottom + 1), icon.colour) << icon.x;
        EXPECT_NE(picture.pixel(icon.x + 2, bottom - icon.height), icon.colour) << icon.x;
    }
}

// The Aqua pictures follow the desktop's accent: a grey one takes the
// graphite set. A change of the palette redraws the selected half in the
// new set and sends its action again; the metal look has one set only.
TEST(DoubleButton, TheAquaPicturesFollowTheAccent)
{
    const struct {
        QColor accent;
        bool graphite;
    } accents[] = {{QColor(48, 140, 198), false}, {QColor(128, 128, 128), true}, {QColor(96, 100, 104), true},
                   {QColor(200, 60, 60), false}};
    for (const auto &c : accents) {
        QPalette palette;
        palette.setColor(QPalette::Active, QPalette::Highlight, c.accent);
        EXPECT_EQ(wtkUsesGraphiteTint(palette), c.graphite) << c.accent.name().toStdString();
    }

    WTKDoubleButton button;
    button.awakeFromNib();
    QSignalSpy left(&button, &WTKDoubleButton::leftActivated);
    QSignalSpy right(&button, &WTKDoubleButton::rightActivated);
    QTest::mouseClick(button.rightButton(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(button.pictureName(), QStringLiteral("BlueRightStd.tif"));
    const QImage blue = button.picture();

    QPalette grey = button.palette();
    grey.setColor(QPalette::Active, QPalette::Highlight, QColor(128, 128, 128));
    button.setPalette(grey);
    EXPECT_EQ(button.pictureName(), QStringLiteral("GrafRightStd.tif"));
    EXPECT_NE(button.picture(), blue);
    EXPECT_EQ(right.count(), 2) << "the selected half's action is sent again";
    EXPECT_EQ(left.count(), 0);
    QTest::mousePress(button.leftButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.pictureName(), QStringLiteral("GrafLeftPressed.tif"));
    QTest::mouseRelease(button.leftButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.pictureName(), QStringLiteral("GrafLeftStd.tif"));

    button.setMetalMode();
    button.setPalette(QPalette());
    EXPECT_EQ(button.pictureName(), QStringLiteral("LeftDoublePressed.tiff"));
    EXPECT_EQ(left.count(), 2);
}
