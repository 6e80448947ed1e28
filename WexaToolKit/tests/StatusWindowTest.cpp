#include "GalleryHelper.h"
#include "platform/testmain/EventuallyChecks.h"
#include "WTKAnimatedStatusWindow.h"
#include "WTKBigStringStatusWindow.h"
#include "WTKStatusWindow.h"
#include "WTKWindowAdditions.h"

#include <QPointer>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <vector>
#include <QSignalSpy>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EscapeCounter : public QObject, public WTKStatusWindowDelegate
{
    Q_OBJECT
public:
    int escapes = 0;
    void _escapeKeyPressed() override { ++escapes; }
};

} // namespace

TEST(StatusWindowGeometry, DragStopsAtTheTopOfTheScreenAndNewContentKeepsTheTopLeft)
{
    const QRect screen(0, 0, 1280, 800);
    struct Case { QPoint pointer; QPoint expected; };
    const QPoint grab(10, 5);
    const Case cases[] = {
        {{300, 300}, {290, 295}},  // anywhere on the screen
        {{300, 2}, {290, 0}},      // dragged above the top: held at the top
        {{-200, 900}, {-210, 895}}, // sideways and downwards without limit
    };
    for (const Case &c : cases)
        EXPECT_EQ(wtkStatusWindowDragOrigin(c.pointer, grab, screen), c.expected) << c.pointer.x() << "," << c.pointer.y();

    EXPECT_EQ(wtkStatusWindowFrameForContent(QRect(100, 200, 50, 40), QSize(80, 120)), QRect(100, 200, 80, 120));

    WTKStatusWindow window(QRect(100, 200, 50, 40));
    auto *content = new QWidget;
    content->resize(80, 120);
    window.setContentView(content);
    EXPECT_EQ(window.geometry(), QRect(100, 200, 80, 120)) << "a taller content grows the window downwards";
    EXPECT_EQ(window.contentView(), content);
    window.setContentView(nullptr);
    EXPECT_EQ(window.contentView(), content);
}

TEST(StatusWindow, EscapeGoesToADelegateThatWantsItAndIsConsumedEitherWay)
{
    WTKStatusWindow window(QRect(0, 0, 60, 40));
    EscapeCounter delegate;
    window.setDelegate(&delegate);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(&window, &escape);
    EXPECT_EQ(delegate.escapes, 1);

    {
        EscapeCounter gone;
        window.setDelegate(&gone);
    } // a destroyed delegate is not told
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    again.ignore();
    QApplication::sendEvent(&window, &again);
    EXPECT_TRUE(again.isAccepted()) << "the key is consumed";
    window.setDelegate(nullptr);
    QApplication::sendEvent(&window, &again);
}

TEST(StatusWindow, ClickClosesOrDragsAsConfigured)
{
    WTKStatusWindow window(QRect(100, 100, 60, 40));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.setCanBeMoved(false);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, 40), window.mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drag);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(window.pos(), QPoint(100, 100)) << "an immovable window stays";

    window.setCanBeMoved(true);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(window.initialLocation(), QPoint(10, 10));
    QApplication::sendEvent(&window, &drag);
    EXPECT_EQ(window.pos(), QPoint(130, 130));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(40, 40));

    window.setCloseWhenClicked(true);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(window.isVisible()) << "a click closes it and starts no drag";
    EXPECT_EQ(window.pos(), QPoint(130, 130));
}

TEST(AnimatedStatusWindow, FadesInAlwaysAndOutOnlyWithFading)
{
    WTKAnimatedStatusWindow window(QRect(50, 50, 80, 40));
    window.makeKeyAndOrderFront();
    EXPECT_TRUE(window.isVisible());
    EXPECT_LT(window.windowOpacity(), 0.5) << "shown transparent, then fading in";
    EXPECT_EVENTUALLY_EQ(window.windowOpacity(), 1.0);

    window.close();
    EXPECT_FALSE(window.isVisible()) << "without fading it closes at once";

    window.setUseFade(true);
    window.makeKeyAndOrderFront();
    EXPECT_EVENTUALLY_EQ(window.windowOpacity(), 1.0);
    QSignalSpy closed(&window, &WTKStatusWindow::closed);
    window.close();
    EXPECT_TRUE(window.isVisible()) << "still visible while fading out";
    EXPECT_TRUE(window.isFadingOut());
    window.close(); // a second close adds no second fade
    EXPECT_EVENTUALLY(!window.isVisible());
    EXPECT_EQ(closed.count(), 1);

    window.makeKeyAndOrderFront();
    window.closeNow();
    EXPECT_FALSE(window.isVisible()) << "closeNow never fades";

    window.setUseFade(false);
    window.makeKeyAndOrderFront();
    QTest::keyRelease(&window, Qt::Key_Escape);
    EXPECT_EVENTUALLY(!window.isVisible());
}

// Escape reaches the window whichever control inside has the focus: its
// press goes to the delegate and its release closes an animated window,
// even from editors that take key releases for themselves.
TEST(AnimatedStatusWindow, EscapeFromAFocusedControlInside)
{
    const std::vector<std::pair<const char *, std::function<QWidget *()>>> controls = {
        {"line edit", [] { return new QLineEdit; }},
        {"plain text edit", [] { return new QPlainTextEdit; }},
        {"text edit", [] { return new QTextEdit; }},
        {"list", [] { return new QListWidget; }},
    };
    for (const auto &[name, make] : controls) {
        SCOPED_TRACE(name);
        WTKAnimatedStatusWindow window(QRect(50, 50, 160, 80));
        EscapeCounter delegate;
        window.setDelegate(&delegate);
        QWidget *control = make();
        control->resize(160, 80);
        window.setContentView(control);
        window.makeKeyAndOrderFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        control->setFocus();
        QTest::keyPress(control, Qt::Key_Escape);
        EXPECT_EQ(delegate.escapes, 1);
        EXPECT_TRUE(window.isVisible()) << "the press alone closes nothing";
        QTest::keyRelease(control, Qt::Key_Escape);
        EXPECT_EVENTUALLY(!window.isVisible());
    }
}

TEST(BigStringStatusWindow, LargestSizeThatFitsAndGoesAwayWhenClicked)
{
    const auto tenPerPoint = [](int size) { return size * 10.0; };
    EXPECT_EQ(wtkBigStringFontSize(5000, tenPerPoint), 200) << "a short text uses 200 points";
    EXPECT_EQ(wtkBigStringFontSize(1500, tenPerPoint), 150);
    EXPECT_EQ(wtkBigStringFontSize(1499, tenPerPoint), 149) << "whole points only";
    EXPECT_EQ(wtkBigStringFontSize(-100, tenPerPoint), 0);

    QPointer<WTKBigStringStatusWindow> window = new WTKBigStringStatusWindow(QStringLiteral("555-0123"));
    EXPECT_GT(window->fontSize(), 20);
    EXPECT_EQ(window->displayedString(), QStringLiteral("555-0123"));
    const QSize size = window->size();
    EXPECT_GT(size.width(), size.height());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QImage image = galleryGrab(*window);
    saveGalleryImage(QStringLiteral("status-big-string"), image);
    // Dark translucent box at the edge, white letters somewhere inside.
    const QColor edge = image.pixelColor(size.width() / 2, 3);
    EXPECT_LT(edge.lightness(), 80);
    bool white = false;
    for (int x = 0; x < image.width() && !white; ++x)
        white = image.pixelColor(x, image.height() / 2).lightness() > 240;
    EXPECT_TRUE(white);
    // The line of text starts at the top of the box, centred across; the
    // margin is left below it.
    EXPECT_EQ(wtkBigStringBaseline(300, 200, 40), QPointF(50, 40));
    const QFontMetricsF metrics(wtkBigStringFont(window->fontSize()));
    const qreal glyphTop = metrics.ascent() + metrics.tightBoundingRect(QStringLiteral("555-0123")).top();
    int firstWhiteRow = -1;
    for (int y = 0; y < image.height() && firstWhiteRow < 0; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() > 240) {
                firstWhiteRow = y;
                break;
            }
    EXPECT_NEAR(firstWhiteRow, glyphTop, 3);

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EVENTUALLY(window.isNull()); // closed and deleted
}

// A window that hides with the application comes back with it, where it
// was; one its owner put away or closed meanwhile stays away, and one that
// does not hide with the application never leaves.
TEST(StatusWindow, OutOfSightWhileTheApplicationIsAwayAndBackUnlessPutAway)
{
    WTKStatusWindow window(QRect(120, 140, 80, 40));
    window.setHidesOnDeactivate(true);
    QSignalSpy closed(&window, &WTKStatusWindow::closed);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint placed = window.pos();

    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(window.isVisible());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(window.isVisible()) << "back with the application";
    EXPECT_EQ(window.pos(), placed);

    struct Case { const char *name; std::function<void()> putAway; };
    const Case cases[] = {
        {"hidden by its owner", [&] { window.hide(); }},
        {"closed by its owner", [&] { window.close(); }},
        {"closed at once", [&] { window.closeNow(); }},
    };
    for (const Case &c : cases) {
        window.show();
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        ASSERT_FALSE(window.isVisible()) << c.name;
        c.putAway();
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_FALSE(window.isVisible()) << c.name << " while out of sight: it stays away";
    }

    // Shown again by its owner while the application is away: a later
    // return does not show it a second time or hide it.
    window.show();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    window.show();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(window.isVisible());
    window.hide();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(window.isVisible()) << "a second return brings back nothing";
    EXPECT_GE(closed.count(), 1);

    WTKStatusWindow staying(QRect(10, 10, 60, 30));
    staying.show();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(staying.isVisible()) << "not hidden with the application unless asked";
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

// A big string goes away when another window becomes active, also when the
// application went to the background first: it never comes back with it.
TEST(BigStringStatusWindow, GoesAwayWhenAnotherWindowBecomesActive)
{
    for (const bool awayFirst : {false, true}) {
        QPointer<WTKBigStringStatusWindow> window = new WTKBigStringStatusWindow(QStringLiteral("Ada"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (awayFirst) {
            Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
            ASSERT_FALSE(window->isVisible()) << "hides with the application";
        }
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(window, &deactivate);
        EXPECT_EVENTUALLY(window.isNull()) << "closed and deleted, away first: " << awayFirst;
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        if (!window.isNull())
            delete window.data();
    }
}

// The big text casts a black shadow five points right and down, blurred
// over three points.
TEST(BigStringStatusWindow, TextShadowIsBlackOffsetAndBlurred)
{
    const WTKShadow shadow = wtkBigStringShadow();
    EXPECT_EQ(shadow.offset, QPointF(5, 5));
    EXPECT_EQ(shadow.blurRadius, 3);
    EXPECT_EQ(shadow.color, QColor(Qt::black));
}

// A status window always counts as key: the controls it shows keep their
// active look while another window is active.
TEST(StatusWindow, ItsControlsAlwaysLookActive)
{
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    WTKStatusWindow window(QRect(10, 10, 120, 60));
    auto *content = new QWidget;
    content->resize(120, 60);
    window.setContentView(content);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_NE(QApplication::activeWindow(), &window);
    EXPECT_TRUE(WTKWindowAdditions::windowHasActiveAppearance(content));
    QWidget plain;
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(WTKWindowAdditions::windowHasActiveAppearance(&plain)) << "an ordinary inactive window does not";
}

#include "StatusWindowTest.moc"
