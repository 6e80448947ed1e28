#include "GalleryHelper.h"
#include "ViewTestSupport.h"

#include "WTKBorderView.h"
#include "WTKIconBars.h"
#include "WTKIconWindow.h"
#include "WTKInfoWindow.h"
#include "WTKRollOverButton.h"
#include "WTKScreenCornerView.h"

#include "WFKImageAdditions.h"

#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPainter>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {
const QRectF kScreen(0, 0, 1000, 800);
const QSizeF kReal(200, 100);
} // namespace

TEST(InfoWindowGeometry, FramesPerPositionWithAndWithoutDelta)
{
    struct Case {
        int position;
        QSizeF delta;
        QRectF square;
        QRectF frame;
    };
    const Case cases[] = {
        // Top left: 36 from the left, grown down from the square to 60 from the top.
        {0, {0, 0}, {36, 36, 24, 24}, {36, 60, 200, 100}},
        {0, {10, 30}, {36, 36, 24, 24}, {46, 90, 200, 100}},
        // Top right: 60 from the right edge.
        {1, {0, 0}, {940, 36, 24, 24}, {740, 60, 200, 100}},
        {1, {10, 30}, {940, 36, 24, 24}, {730, 90, 200, 100}},   // 30 lower
        // Bottom left: 36 from the bottom.
        {2, {0, 0}, {36, 740, 24, 24}, {36, 664, 200, 100}},
        {2, {10, 30}, {36, 740, 24, 24}, {46, 634, 200, 100}},   // 30 higher
        {3, {0, 0}, {940, 740, 24, 24}, {740, 664, 200, 100}},
        {3, {10, 30}, {940, 740, 24, 24}, {730, 634, 200, 100}},
        // Centre: the delta moves right and up.
        {4, {0, 0}, {488, 388, 24, 24}, {400, 350, 200, 100}},
        {4, {10, 30}, {488, 388, 24, 24}, {410, 320, 200, 100}},
        // Any other value is bottom left.
        {7, {0, 0}, {36, 740, 24, 24}, {36, 664, 200, 100}},
        {7, {10, 30}, {36, 740, 24, 24}, {46, 634, 200, 100}},
    };
    for (const Case &c : cases) {
        const QRectF square = WTKInfoWindowGeometry::squareFrame(c.position, kScreen);
        EXPECT_EQ(square, c.square) << c.position;
        EXPECT_EQ(WTKInfoWindowGeometry::finalFrame(c.position, square, c.delta, kReal, kScreen), c.frame)
            << c.position << " delta " << c.delta.height();
    }
    // A screen that does not start at the origin moves everything with it.
    const QRectF second(1000, 0, 1000, 800);
    EXPECT_EQ(WTKInfoWindowGeometry::squareFrame(0, second).topLeft(), QPointF(1036, 36));
}

TEST(InfoWindow, GrowsFromTheSquareAndFadesOnce)
{
    QPointer<WTKInfoWindow> window = new WTKInfoWindow(QRect(0, 0, 200, 100));
    window->setScreenGeometry(kScreen);
    EXPECT_EQ(window->height(), 24);
    EXPECT_EQ(window->realSize(), kReal);
    window->setWindowDelta(QSizeF(0, 30));
    window->displayWindowWithAnimation(true, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == QRect(740, 90, 200, 100); }, 3000));
    // The panel follows the window; the close button stays at the top left.
    EXPECT_EQ(window->insideView()->geometry(), QRect(0, 0, 200, 100));
    EXPECT_EQ(window->closeButton()->geometry(), QRect(8, 5, 16, 16));

    // The close button fades the window out; a second close while it fades
    // leaves the one timer running.
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(window->isFading());
    QTimer *timer = window->fadeTimer();
    window->close();   // ignored: still the one timer
    EXPECT_EQ(window->fadeTimer(), timer);
    EXPECT_EQ(window->findChildren<QTimer *>().size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 3000));
}

// The pictures come from the toolkit's bundle by their names, so a file of
// that name replaces the drawn one everywhere it is shown.
TEST(InfoWindow, PicturesAreTheNamedOnes)
{
    const auto named = [](const char *name, const char *cls) {
        return WFKImageAdditions::imageNamedInBundleForClass(QLatin1String(name), QLatin1String(cls));
    };
    WTKInfoWindow window(QRect(0, 0, 200, 100));
    const struct {
        QImage shown;
        const char *name;
    } closePictures[] = {{window.closeButton()->image(), "WindowCloseFront.png"},
                         {window.closeButton()->rollOverImage(), "WindowCloseFrontRollover.png"},
                         {window.closeButton()->alternateImage(), "WindowCloseFrontPressed.png"}};
    for (const auto &c : closePictures) {
        ASSERT_FALSE(c.shown.isNull()) << c.name;
        EXPECT_EQ(c.shown, named(c.name, "WTKInfoWindow")) << c.name;
    }
    EXPECT_NE(closePictures[0].shown, closePictures[1].shown);
    EXPECT_NE(closePictures[0].shown, closePictures[2].shown);

    WTKScreenCornerView view;
    view.setWindowMode(1);
    const QImage screen = named("ScreenBackground", "WTKScreenCornerView");
    ASSERT_EQ(screen.size(), QSize(96, 65));
    const QImage rendered = renderWidget(view);
    // Away from the corner buttons the view is its picture.
    EXPECT_TRUE(colorNear(rendered.pixelColor(48, 32), screen.pixelColor(48, 32), 2));
    const QImage mark = named("desktopCorner.tiff", "WTKScreenCornerView");
    ASSERT_FALSE(mark.isNull());
    // The marked top-right button (62, 3) shows the mark over the picture.
    QImage expected = screen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&expected);
        painter.drawImage(QPointF(62, 3), mark);
    }
    EXPECT_TRUE(colorNear(rendered.pixelColor(62 + 16, 3 + 10), expected.pixelColor(62 + 16, 3 + 10), 4));
    EXPECT_FALSE(colorNear(expected.pixelColor(62 + 16, 3 + 10), screen.pixelColor(62 + 16, 3 + 10), 40));
}

TEST(ScreenCornerView, ArchivesItsModeOnly)
{
    WTKScreenCornerView view;
    view.setWindowMode(3);
    QVariantMap archive;
    view.encodeWithCoder(archive);
    ASSERT_TRUE(archive.contains(QStringLiteral("windowMode")));
    EXPECT_EQ(archive.value(QStringLiteral("windowMode")).metaType(), QMetaType::fromType<qint32>());
    EXPECT_EQ(archive.value(QStringLiteral("windowMode")).toInt(), 3);

    WTKScreenCornerView decoded;
    QSignalSpy chosen(&decoded, &WTKScreenCornerView::cornerChosen);
    decoded.initWithCoder(archive);
    EXPECT_EQ(decoded.windowMode(), 3);
    EXPECT_EQ(chosen.count(), 0) << "reading the mode back tells nobody";
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_FALSE(decoded.isCornerMarked(corner)) << corner;
    // Choosing the decoded corner is then already its mode: nothing happens.
    QTest::mouseClick(decoded.cornerButton(3), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 0);
}

TEST(InfoWindow, FadeTicks)
{
    auto *window = new WTKInfoWindow(QRect(0, 0, 100, 60));
    QPointer<WTKInfoWindow> guard = window;
    window->show();
    window->close();
    int ticks = 0;
    while (guard && ticks < 20) {
        window->fade();
        ++ticks;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 6);
}

// An information window is a status window: dragged by its background (a
// click does not close it), hiding while the application is not active and
// showing again when it is.
TEST(InfoWindow, IsAStatusWindowDraggedByItsBackground)
{
    QPointer<WTKInfoWindow> window = new WTKInfoWindow(QRect(100, 100, 200, 100));
    WTKStatusWindow *status = window;
    EXPECT_TRUE(status->canBeMoved());
    EXPECT_FALSE(status->closeWhenClicked());
    EXPECT_EQ(status->contentView(), window->insideView());
    window->resize(200, 100);
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPoint start = window->pos();
    // Pressed on the panel (not the close button) and dragged 30 right, 20 down.
    QWidget *panel = window->insideView();
    const QPoint grab(120, 60);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grab), QPointF(panel->mapToGlobal(grab)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &press);
    const QPoint to = panel->mapToGlobal(grab) + QPoint(30, 20);
    QMouseEvent drag(QEvent::MouseMove, QPointF(panel->mapFromGlobal(to)), QPointF(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel, &drag);
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
    EXPECT_TRUE(window->isVisible()) << "a click does not close it";

    // Out of sight while the application is in the background, back where
    // it was when the application returns: the reminder is not lost.
    const QPoint placed = window->pos();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(window->isVisible());
    ASSERT_FALSE(window.isNull());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), placed);
    window->closeNow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 3000));
}

TEST(InfoWindow, InsideViewsStayUnderTheCloseButton)
{
    auto *window = new WTKInfoWindow(QRect(0, 0, 200, 100));
    window->resize(200, 100);
    window->show();
    auto *first = new QLabel(QStringLiteral("One"));
    first->setGeometry(30, 30, 80, 20);
    auto *second = new QLabel(QStringLiteral("Two"));
    second->setGeometry(30, 50, 80, 20);
    window->setInsideView(first);
    window->setInsideView(second);
    window->setInsideView(nullptr);
    const QObjectList children = window->insideView()->children();
    EXPECT_EQ(children.last(), window->closeButton());
    EXPECT_EQ(first->geometry(), QRect(30, 30, 80, 20));
    EXPECT_EQ(second->parentWidget(), window->insideView());
    window->setWindowColor(QColor());   // ignored
    EXPECT_FALSE(window->windowColor().isValid());
    window->setWindowColor(QColor(20, 60, 120));
    EXPECT_EQ(window->windowColor(), QColor(20, 60, 120));

    const QImage image = renderWidget(*window);
    saveGalleryImage(QStringLiteral("info-window"), image);
    EXPECT_TRUE(colorNear(image.pixelColor(100, 90), QColor(20, 60, 120)));
    EXPECT_TRUE(isTransparent(image.pixelColor(0, 0)));   // rounded corner
    delete window;
}

TEST(ScreenCornerView, MarksOneCornerAndReports)
{
    WTKScreenCornerView view;
    view.resize(300, 300);
    view.show();
    EXPECT_EQ(view.size(), QSize(96, 65));
    QSignalSpy chosen(&view, &WTKScreenCornerView::cornerChosen);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_FALSE(view.isCornerMarked(corner));

    view.setWindowMode(2);
    EXPECT_EQ(view.windowMode(), 2);
    EXPECT_EQ(chosen.count(), 1);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(view.isCornerMarked(corner), corner == 2);

    QTest::mouseClick(view.cornerButton(2), Qt::LeftButton);   // already chosen
    EXPECT_EQ(chosen.count(), 1);
    QTest::mouseClick(view.cornerButton(1), Qt::LeftButton);
    EXPECT_EQ(view.windowMode(), 1);
    EXPECT_EQ(chosen.count(), 2);

    view.setWindowMode(1);   // from code the owner hears it again
    EXPECT_EQ(chosen.count(), 3);
    view.setWindowMode(9);
    EXPECT_EQ(view.windowMode(), 0);
    EXPECT_TRUE(view.isCornerMarked(0));

    view.setEnabled(false);
    EXPECT_FALSE(view.cornerButton(3)->isEnabled());
    view.setEnabled(true);
    view.setWindowMode(3);
    const QImage image = renderWidget(view);
    saveGalleryImage(QStringLiteral("screen-corner-view"), image);
    // The marked bottom-right corner shows a light window over the blue desktop.
    EXPECT_GT(image.pixelColor(78, 51).lightness(), 200);
    EXPECT_LT(image.pixelColor(17, 51).lightness(), 160);

    // A corner held down shows the same little window; let go unchosen, it
    // is plain again.
    QTest::mousePress(view.cornerButton(2), Qt::LeftButton);
    EXPECT_GT(renderWidget(view).pixelColor(17, 51).lightness(), 200);
    view.cornerButton(2)->setDown(false);
    EXPECT_LT(renderWidget(view).pixelColor(17, 51).lightness(), 160);
    EXPECT_EQ(view.windowMode(), 3) << "a press alone chooses nothing";
}

TEST(IconWindow, BarsFollowResizeAndHeights)
{
    struct Case {
        QSize window;
        double top, bottom;
        QRect topBar, bottomBar, content;
    };
    const Case cases[] = {
        {{400, 300}, 22, 26, {0, 0, 400, 22}, {0, 274, 400, 26}, {0, 22, 400, 278}},
        {{640, 480}, 22, 26, {0, 0, 640, 22}, {0, 454, 640, 26}, {0, 22, 640, 458}},
        {{400, 300}, 0, 26, {0, 0, 400, 0}, {0, 274, 400, 26}, {0, 0, 400, 300}},
        {{400, 300}, 30, 20, {0, 0, 400, 30}, {0, 280, 400, 20}, {0, 30, 400, 270}},
    };
    for (const Case &c : cases) {
        const auto layout = WTKIconWindowLayout::compute(c.window, c.top, c.bottom);
        EXPECT_EQ(layout.topBar, c.topBar);
        EXPECT_EQ(layout.bottomBar, c.bottomBar);
        EXPECT_EQ(layout.content, c.content);
    }

    WTKIconWindow window(QRect(50, 50, 400, 300));
    window.setContentView(new QWidget);
    window.show();
    EXPECT_EQ(window.topView()->geometry(), QRect(0, 0, 400, 22));
    EXPECT_EQ(window.bottomView()->geometry(), QRect(0, 274, 400, 26));
    window.resize(600, 350);
    EXPECT_EQ(window.topView()->geometry(), QRect(0, 0, 600, 22));
    EXPECT_EQ(window.bottomView()->geometry(), QRect(0, 324, 600, 26));
    EXPECT_EQ(window.contentView()->geometry(), QRect(0, 22, 600, 328));

    window.setTopHeight(0);
    EXPECT_TRUE(window.topView()->isHidden());
    window.setTopHeight(30);
    EXPECT_FALSE(window.topView()->isHidden());
    EXPECT_EQ(window.topView()->geometry(), QRect(0, 0, 600, 30));
    EXPECT_EQ(window.topView()->barHeight(), 30);

    // Bars in a metal panel take its heights; elsewhere 22 and 26.
    WTKMetalPanel panel;
    auto *top = new WTKIconTopView(&panel);
    auto *bottom = new WTKIconBottomView(&panel);
    EXPECT_EQ(top->barHeight(), 18);
    EXPECT_EQ(bottom->barHeight(), 20);
    QWidget plain;
    auto *plainTop = new WTKIconTopView(&plain);
    EXPECT_EQ(plainTop->barHeight(), 22);
    EXPECT_EQ(WTKIconWindow::animationResizeTime(), 0.25);
}

// Return in a metal panel presses its default button, whichever control has
// the focus; a disabled or cleared default button is not pressed.
TEST(MetalPanel, ReturnPressesTheDefaultButton)
{
    WTKMetalPanel panel;
    auto *field = new QLineEdit(&panel);
    auto *first = new QPushButton(QStringLiteral("OK"), &panel);
    auto *second = new QPushButton(QStringLiteral("Save"), &panel);
    QSignalSpy firstClicks(first, &QPushButton::clicked), secondClicks(second, &QPushButton::clicked);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(firstClicks.count(), 0) << "no default button yet";

    panel.setDefaultButtonCell(first);
    EXPECT_TRUE(first->isDefault());
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(firstClicks.count(), 2);

    panel.setDefaultButtonCell(second);
    EXPECT_FALSE(first->isDefault());
    EXPECT_TRUE(second->isDefault());
    second->setEnabled(false);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(secondClicks.count(), 0);
    second->setEnabled(true);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(secondClicks.count(), 1);
    EXPECT_EQ(firstClicks.count(), 2);

    panel.setDefaultButtonCell(nullptr);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(secondClicks.count(), 1);
    // The bar heights are plain values.
    panel.setTopHeight(30);
    panel.setBottomHeight(0);
    EXPECT_EQ(panel.topHeight(), 30);
    EXPECT_EQ(panel.bottomHeight(), 0);
}

// Where no window manager moves the window, a drag on its background or a
// bar moves it by hand; a drag in a control of the content does not.
TEST(IconWindow, DraggedByItsBackgroundAndBars)
{
    WTKIconWindow window(QRect(100, 100, 300, 200));
    auto *content = new QWidget;
    auto *field = new QLineEdit(content);
    field->setGeometry(10, 10, 120, 22);
    window.setContentView(content);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto dragBy = [](QWidget *on, QPoint from, QPoint by) {
        const QPoint origin = on->mapToGlobal(QPoint(0, 0));
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i) {
            const QPoint global = origin + from + by * i / 4;
            QMouseEvent move(QEvent::MouseMove, QPointF(on->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(on, &move);
        }
        QTest::mouseRelease(on, Qt::LeftButton, {}, on->mapFromGlobal(origin + from + by));
    };
    struct Case { QWidget *on; QPoint from; QPoint by; bool moves; };
    const Case cases[] = {
        {window.bottomView(), QPoint(150, 12), QPoint(40, 20), true},
        {window.topView(), QPoint(150, 8), QPoint(-30, 10), true},
        {content, QPoint(200, 100), QPoint(15, -15), true},
        {field, QPoint(20, 10), QPoint(50, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.on->metaObject()->className());
        const QPoint before = window.pos();
        dragBy(c.on, c.from, c.by);
        EXPECT_EQ(window.pos() - before, c.moves ? c.by : QPoint());
    }
    EXPECT_FALSE(window.isMinimized()) << "single clicks and drags never minimise";
    QTest::mouseDClick(window.topView(), Qt::LeftButton, {}, QPoint(150, 8));
    EXPECT_TRUE(window.isMinimized()) << "a double click on the top bar minimises the window";
}

namespace {
class MoveCounter : public QWidget
{
public:
    int moves = 0;
    QPoint last;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        ++moves;
        last = event->position().toPoint();
    }
};

class PrintDelegate : public QObject
{
    Q_OBJECT
public:
    int printed = 0;
    bool enabled = true;
public Q_SLOTS:
    void print(QObject *) { ++printed; }
    bool validateMenuItem(QAction *) { return enabled; }
};
} // namespace

TEST(IconWindow, MouseMovesGoToTheTrackingView)
{
    WTKIconWindow window(QRect(0, 0, 300, 200));
    auto *content = new MoveCounter;
    content->setMouseTracking(true);
    window.setContentView(content);
    MoveCounter tracker;
    tracker.setMouseTracking(true);
    window.setTrackingDetailsView(&tracker);

    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), content->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(content, &move);
    EXPECT_EQ(tracker.moves, 1);
    EXPECT_EQ(content->moves, 0);

    // Without a tracking view the move is dropped, quietly.
    window.setTrackingDetailsView(nullptr);
    QApplication::sendEvent(content, &move);
    EXPECT_EQ(tracker.moves, 1);
    EXPECT_EQ(content->moves, 0);
}

// A control inside the window's tracking view follows the pointer itself
// (a text's links change the cursor), the tracking view seeing the move too.
TEST(IconWindow, ControlsInsideTheTrackingViewStillGetTheirMoves)
{
    WTKIconWindow window(QRect(0, 0, 300, 200));
    auto *tracker = new MoveCounter;
    tracker->setMouseTracking(true);
    window.setContentView(tracker);
    auto *control = new MoveCounter;
    control->setParent(tracker);
    control->setGeometry(20, 20, 100, 40);
    control->setMouseTracking(true);
    window.setTrackingDetailsView(tracker);

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    EXPECT_EQ(control->moves, 1);
    EXPECT_GE(tracker->moves, 1);
    EXPECT_EQ(tracker->last, QPoint(25, 25));
}

// The print command reaches the window along the responder chain; the
// window hands it to its delegate (its controller while it has none) when
// that answers it, and the delegate's validation decides the menu item.
TEST(IconWindow, PrintGoesToTheDelegateThatAnswersIt)
{
    using platform::ResponderChain;
    WTKIconWindow window(QRect(0, 0, 300, 200));
    auto *content = new QWidget;
    window.setContentView(content);
    EXPECT_EQ(ResponderChain::targetForAction("print:", content), &window);

    PrintDelegate controller, delegate;
    QObject silent;   // answers no print command: it stands for none
    QAction item;
    ResponderChain::bindAction(&item, "print:");
    ResponderChain::setWindowController(&window, &controller);
    struct Case {
        QObject *delegate;
        bool enabled;
        PrintDelegate *reached;
    };
    const Case cases[] = {
        {nullptr, true, &controller},
        {&delegate, false, &delegate},
    };
    delegate.enabled = false;
    for (const Case &c : cases) {
        window.setDelegate(c.delegate);
        EXPECT_EQ(ResponderChain::validateAction(&item, content), c.enabled);
        const int before = c.reached->printed;
        EXPECT_TRUE(ResponderChain::sendAction("print:", &item, content));
        EXPECT_EQ(c.reached->printed, before + 1);
    }
    EXPECT_EQ(controller.printed + delegate.printed, 2) << "each command reached one taker";

    // A delegate that takes no print command leaves the window to print
    // itself: the menu item is enabled and the window's picture is printed.
    window.setDelegate(&silent);
    ResponderChain::setWindowController(&window, nullptr);
    EXPECT_TRUE(ResponderChain::validateAction(&item, content));
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("window.pdf")));
    ASSERT_TRUE(window.printWindow(printer));
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
}

namespace {
// A record inspector that, like the real one, tracks the mouse and leaves a
// move unaccepted, so Qt hands the move on to its parents. It gives up after
// a bound so that an endless hand-over shows as a count, not a stack overflow.
class PassingTracker : public QWidget
{
public:
    static constexpr int bound = 64;
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        ++moves;
        if (moves < bound)
            event->ignore();
    }
};

struct TrackedWindow {
    WTKIconWindow window{QRect(0, 0, 300, 200)};
    QWidget *content = new QWidget;
    PassingTracker *tracker = new PassingTracker;

    TrackedWindow()
    {
        content->setMouseTracking(true);
        tracker->setMouseTracking(true);
        tracker->setParent(content);
        window.setContentView(content);
    }
};

void moveOver(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
} // namespace

// Each window hands a move to its tracking view once, whatever the view does
// with it and wherever the view lies: one window alone, two windows each
// tracking its own view, and two windows each tracking the other's view.
TEST(IconWindow, AMouseMoveReachesTheTrackingViewOnce)
{
    enum class Trackers { Alone, OwnViews, CrossedViews };
    for (const Trackers trackers : {Trackers::Alone, Trackers::OwnViews, Trackers::CrossedViews}) {
        SCOPED_TRACE(int(trackers));
        TrackedWindow first;
        std::optional<TrackedWindow> second;
        if (trackers != Trackers::Alone)
            second.emplace();
        PassingTracker *firstTracker = trackers == Trackers::CrossedViews ? second->tracker : first.tracker;
        first.window.setTrackingDetailsView(firstTracker);
        if (second)
            second->window.setTrackingDetailsView(trackers == Trackers::CrossedViews ? first.tracker
                                                                                     : second->tracker);

        moveOver(first.content);
        EXPECT_EQ(firstTracker->moves, 1);
        if (second) {
            PassingTracker *other = trackers == Trackers::CrossedViews ? first.tracker : second->tracker;
            EXPECT_EQ(other->moves, 0);
            moveOver(second->content);
            EXPECT_EQ(other->moves, 1);
            EXPECT_EQ(firstTracker->moves, 1);
        }
    }
}

namespace {
// A card's title over plain white content, so that what the bars draw
// stands out against it.
void dressAsCard(WTKIconWindow &window)
{
    window.setWindowTitle(QStringLiteral("Contact card"));
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    window.setContentView(content);
}
} // namespace

TEST(IconWindow, DrawsBarsTitleAndIcon)
{
    WTKIconWindow window(QRect(0, 0, 320, 160));
    dressAsCard(window);
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(200, 40, 40));
    window.setIcon(icon);
    const QImage image = renderWidget(window);
    saveGalleryImage(QStringLiteral("icon-window"), image);
    EXPECT_TRUE(colorNear(image.pixelColor(12, 10), QColor(200, 40, 40)));   // icon
    EXPECT_TRUE(colorNear(image.pixelColor(200, 21), QColor(64, 64, 64)));   // separator
    EXPECT_TRUE(colorNear(image.pixelColor(200, 134), QColor(94, 94, 94)));  // bottom edge
    EXPECT_TRUE(colorNear(image.pixelColor(200, 80), Qt::white));            // content
    // Removing the icon centres the title and leaves the corner plain.
    window.setIcon(QImage());
    const QImage plain = renderWidget(window);
    EXPECT_FALSE(colorNear(plain.pixelColor(12, 10), QColor(200, 40, 40), 40));
    // The centred title is written in the title-bar font at 13 points: its
    // dark pixels span the width that font gives the text.
    int left = plain.width(), right = -1;
    for (int y = 2; y < 18; ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixelColor(x, y).lightness() < 140) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    const double expected = QFontMetricsF(WTKIconTopView::titleFont()).horizontalAdvance(window.windowTitle());
    EXPECT_NEAR(right - left + 1, expected, 4);
    EXPECT_NEAR((left + right) / 2.0, plain.width() / 2.0, 3);
    EXPECT_EQ(WTKIconTopView::titleFont().pointSizeF(), 13);
}

// The bars and the engraved title follow the window's looks: while it is
// the active window the bottom bar shows its light gradient under a light
// line and the title takes the colours set (black over white 0.9 when none
// are); once another window is active only the dark edge stays and the
// title turns to fixed greys, whatever was set.
TEST(IconWindow, BarsAndTitleFollowTheActiveLook)
{
    WTKIconWindow window(QRect(0, 0, 320, 160));
    dressAsCard(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QColor white09 = QColor::fromRgbF(0.9, 0.9, 0.9);
    EXPECT_EQ(window.topView()->titleColors(), qMakePair(QColor(Qt::black), white09));
    window.setTitleTextFrontColor(QColor(200, 0, 0));
    window.setTitleTextBackColor(QColor(0, 0, 200));
    EXPECT_EQ(window.topView()->titleColors(), qMakePair(QColor(200, 0, 0), QColor(0, 0, 200)));

    // The bottom bar spans y 134..159: dark edge, light line, then the
    // gradient from 202 at its top to 167 at the bottom.
    const QImage active = renderWidget(window);
    EXPECT_TRUE(colorNear(active.pixelColor(160, 134), QColor(94, 94, 94)));
    EXPECT_TRUE(colorNear(active.pixelColor(160, 135), QColor(222, 222, 222)));
    const int upper = active.pixelColor(160, 137).red();
    const int lower = active.pixelColor(160, 158).red();
    EXPECT_NEAR(upper, 202, 4);
    EXPECT_NEAR(lower, 167, 4);
    // The lower corners are rounded: the content shows through at the very corner.
    EXPECT_TRUE(colorNear(active.pixelColor(0, 159), Qt::white, 40));

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isActiveWindow(); }));
    EXPECT_EQ(window.topView()->titleColors(),
              qMakePair(QColor::fromRgbF(0.357, 0.357, 0.357), QColor::fromRgbF(0.894, 0.894, 0.894)));
    const QImage inactive = renderWidget(window);
    EXPECT_TRUE(colorNear(inactive.pixelColor(160, 134), QColor(94, 94, 94)));
    EXPECT_TRUE(colorNear(inactive.pixelColor(160, 135), Qt::white));
    EXPECT_TRUE(colorNear(inactive.pixelColor(160, 150), Qt::white));
    saveGalleryImage(QStringLiteral("icon-window-inactive"), inactive);
    saveGalleryImage(QStringLiteral("icon-window-active"), active);
}

#include "InfoAndIconWindowTest.moc"
