#include "WCLKDrawingStyle.h"
#include "WCLKEventBoundaryCanvas.h"
#include "WCLKEventMetalTextField.h"
#include "WCLKTitleCanvas.h"

#include "MouseSupport.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QFontMetricsF>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(TitleEditorsTest, MetalTitleIsCutAtItsEndAndDrawnFromTheLeft)
{
    const QString title = QStringLiteral("Quarterly planning of the whole department");
    EXPECT_EQ(WCLKEventMetalTextField::fittedText(QStringLiteral("June"), 200), QStringLiteral("June"));
    const QString cut = WCLKEventMetalTextField::fittedText(title, 120);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(title.startsWith(cut.chopped(1)));

    WCLKEventMetalTextField field;
    field.resize(300, 17);
    field.setText(QStringLiteral("June"));
    QImage image(field.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(220, 220, 220));
    field.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Dark text in the left part only, whatever the field's width.
    auto darkIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y).lightness() < 90;
        return n;
    };
    EXPECT_GT(darkIn(0, 60), 10);
    EXPECT_EQ(darkIn(100, 300), 0);
}

// The labels' and the task editor's fonts are in the toolkit's points, one
// to a pixel: the bold 13-point title fits whole in its 17-point line, which
// a 13-point size on a 96 dpi screen (17.3 pixels) did not.
TEST(TitleEditorsTest, TitleAndTaskEditorFontsAreInToolkitPoints)
{
    const QFont title = WCLKEventMetalTextField::titleFont();
    EXPECT_EQ(title.pixelSize(), 13);
    EXPECT_TRUE(title.bold());
    EXPECT_LE(QFontMetricsF(title).height(), 17.0);
    WCLKTaskCanvas task(nullptr);
    EXPECT_EQ(task.font().pixelSize(), 9);
    WCLKEventCanvas event(nullptr);
    EXPECT_TRUE(event.font().bold());
    EXPECT_EQ(event.font().pixelSize(), 11);
}

// The event editor's font is chosen once: turning "CalendarViewNeueFont"
// on or off while the program runs changes nothing until the next launch.
TEST(TitleEditorsTest, EventEditorFontIsChosenOncePerProcess)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("CalendarViewNeueFont");
    const bool was = defaults.boolForKey(key);
    const auto restore = qScopeGuard([&] { defaults.setBool(was, key); });
    const QStringList before = WCLKEventCanvas(nullptr).font().families();
    const bool neue = WCLKDrawingStyle::usesNeueFonts();
    defaults.setBool(!neue, key);
    EXPECT_EQ(WCLKDrawingStyle::usesNeueFonts(), neue);
    EXPECT_EQ(WCLKEventCanvas(nullptr).font().families(), before);
}

TEST(TitleEditorsTest, CanvasReportsItsOwnRecordOnce)
{
    QWidget host;
    host.resize(200, 100);
    QObject first, second;
    WCLKEventCanvas canvas(&host);
    EXPECT_TRUE(canvas.isHidden());
    QSignalSpy ended(&canvas, &WCLKTitleCanvas::editingEnded);
    canvas.beginEditing(&first, QStringLiteral("Lunch"), QRectF(10, 10, 120, 15), Qt::white);
    EXPECT_EQ(canvas.text(), QStringLiteral("Lunch"));
    EXPECT_EQ(canvas.geometry(), QRect(10, 10, 120, 15));
    EXPECT_TRUE(canvas.isEditing());
    // Editing another record starts over with that record.
    canvas.beginEditing(&second, QStringLiteral("Dinner"), QRectF(10, 30, 120, 15), Qt::white);
    canvas.setText(QStringLiteral("Supper"));
    QTest::keyClick(&canvas, Qt::Key_Return);
    Q_EMIT canvas.editingFinished(); // the focus leaving afterwards reports nothing more
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].value<QObject *>(), &second);
    EXPECT_EQ(ended[0][1].toString(), QStringLiteral("Supper"));
    EXPECT_FALSE(canvas.isEditing());
    // Escape lets go without a report.
    canvas.beginEditing(&first, QStringLiteral("Lunch"), QRectF(10, 10, 120, 15), Qt::white);
    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_TRUE(canvas.isHidden());
    EXPECT_EQ(ended.size(), 1);

    // The editor colour: a light record colour darkened, anything else white.
    EXPECT_EQ(WCLKTitleCanvas::textColorFor(QColor(), 0.4), QColor(Qt::white));
    EXPECT_EQ(WCLKTitleCanvas::textColorFor(QColor(0x38, 0x75, 0xD7), 0.4), QColor(Qt::white));
    const QColor light = WCLKTitleCanvas::textColorFor(QColor(250, 240, 150), 0.4);
    EXPECT_LT(light.lightness(), QColor(250, 240, 150).lightness());
    EXPECT_NE(light, QColor(Qt::white));
}

namespace {

// Writes down what a grip asks, and changes an event while told to.
class GripOwner : public WCLKEventBoundaryDelegate
{
public:
    QStringList calls;
    bool changing = false;
    WCLKEventBoundaryCanvas *grip = nullptr;

    bool isChangingEvent() const override { return changing; }
    void setChangingEvent(bool value) override
    {
        changing = value;
        calls << QStringLiteral("changing %1").arg(value);
    }
    void setBoundaryCanvas(WCLKEventBoundaryCanvas *canvas) override
    {
        grip = canvas;
        calls << QStringLiteral("grip");
    }
    void boundaryDragged(QMouseEvent *event) override
    {
        calls << QStringLiteral("dragged %1").arg(event->globalPosition().y() - grip->mapToGlobal(QPointF()).y());
    }
    void boundaryReleased(QMouseEvent *event) override
    {
        calls << QStringLiteral("released %1").arg(event->globalPosition().y() - grip->mapToGlobal(QPointF()).y());
    }
};

} // namespace

TEST(TitleEditorsTest, BoundaryGripHandsTheGestureToItsOwner)
{
    WCLKEventBoundaryCanvas grip;
    grip.resize(60, 6);
    EXPECT_EQ(grip.cursor().shape(), Qt::SizeVerCursor);
    // Without an owner the grip does nothing.
    mouse::drag(&grip, QPointF(30, 3), QPointF(30, 20));

    GripOwner owner;
    grip.setDelegate(&owner);
    mouse::press(&grip, QPointF(30, 3));
    mouse::move(&grip, QPointF(30, 12));
    mouse::release(&grip, QPointF(30, 20));
    EXPECT_EQ(owner.calls, (QStringList{"changing 1", "grip", "dragged 3", "dragged 12", "released 20", "changing 0"}));
    EXPECT_EQ(owner.grip, &grip);

    // An owner already changing an event (another grip of it) keeps its
    // gesture: a press starts nothing new, the moves and release still go on.
    owner.calls.clear();
    owner.changing = true;
    mouse::press(&grip, QPointF(30, 2));
    mouse::release(&grip, QPointF(30, 5));
    EXPECT_EQ(owner.calls, (QStringList{"released 5", "changing 0"}));
    // After the gesture, moves and releases are not passed on.
    owner.calls.clear();
    mouse::move(&grip, QPointF(30, 9));
    mouse::release(&grip, QPointF(30, 9));
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST(TitleEditorsTest, BoundaryGripDrawsANotchInItsMiddle)
{
    // A grip over the top edge of an event box, as a view would lay it.
    const QColor box(180, 205, 240);
    QImage image = galleryCanvas(QSize(61, 12), box);
    WCLKEventBoundaryCanvas grip;
    grip.resize(61, 6);
    grip.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // 61 wide: the notch starts at 28 and is 4 wide, gray over light gray.
    for (int x = 0; x < 61; ++x) {
        const bool notch = x >= 28 && x < 32;
        EXPECT_EQ(image.pixelColor(x, 1), notch ? QColor(128, 128, 128) : box) << x;
        EXPECT_EQ(image.pixelColor(x, 2), notch ? QColor(170, 170, 170) : box) << x;
        EXPECT_EQ(image.pixelColor(x, 0), box) << x;
        EXPECT_EQ(image.pixelColor(x, 3), box) << x;
    }
    // Narrower than the notch: it starts at the grip's left edge.
    QImage narrow = galleryCanvas(QSize(3, 4), box);
    QPainter painter(&narrow);
    WCLKEventBoundaryCanvas::draw(painter, QRectF(0, 0, 3, 4));
    painter.end();
    EXPECT_EQ(narrow.pixelColor(0, 1), QColor(128, 128, 128));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("calendar-boundary-grip"), image.scaled(image.size() * 8)));
}
