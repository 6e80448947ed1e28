// The window, shadow, font and tab view additions.

#include "WTKFontAdditions.h"
#include "WTKShadowAdditions.h"
#include "WTKTabViewAdditions.h"
#include "WTKWindowAdditions.h"
#include "WTKTableView.h"

#include <WFKColorAdditions.h>

#include <QDialog>
#include <QFontInfo>
#include <QStandardItemModel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(ShadowAdditions, TableOfShadowsInWidgetCoordinates)
{
    using namespace WTKShadowAdditions;
    const struct {
        const char *name;
        WTKShadow shadow;
        QPointF offset;
        qreal blur, white, alpha;
    } cases[] = {
        {"defaultTextShadow", defaultTextShadow(), {0, 1}, 1, 0.2, 1},
        {"defaultHUDTextShadow", defaultHUDTextShadow(), {0, -1}, 1, 0.05, 1},
        {"bigTextShadow", bigTextShadow(), {-1, 3}, 4, 0, 1},
        {"stepShadow", stepShadow(), {1, 4}, 3, 0.2, 0.8},
        {"reflectStepShadow", reflectStepShadow(), {2, 0}, 2, 0.2, 1},
        {"embossTextShadow", embossTextShadow(), {0, 1}, 0, 0.9, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.shadow.offset, c.offset) << c.name;
        EXPECT_EQ(c.shadow.blurRadius, c.blur) << c.name;
        EXPECT_NEAR(c.shadow.color.redF(), c.white, 0.003) << c.name;
        EXPECT_NEAR(c.shadow.color.alphaF(), c.alpha, 0.003) << c.name;
    }
}

TEST(ShadowAdditions, EachCallIsANewShadow)
{
    WTKShadow first = WTKShadowAdditions::defaultTextShadow();
    first.color = Qt::red;
    first.offset = QPointF(5, 5);
    const WTKShadow second = WTKShadowAdditions::defaultTextShadow();
    EXPECT_EQ(second.offset, QPointF(0, 1));
    EXPECT_NE(second.color, QColor(Qt::red));
}

TEST(FontAdditions, DetailFontsBySizeWithStandIns)
{
    const std::optional<QFont> fourteen = WTKFontAdditions::detailsFontWithSize(14);
    ASSERT_TRUE(fourteen) << "a Helvetica or a metric-compatible stand-in is installed";
    EXPECT_EQ(fourteen->pixelSize(), 14);
    EXPECT_FALSE(fourteen->bold());
    const std::optional<QFont> boldNeue = WTKFontAdditions::boldDetailsNeueFontWithSize(12);
    ASSERT_TRUE(boldNeue);
    EXPECT_EQ(boldNeue->pixelSize(), 12);
    EXPECT_TRUE(QFontInfo(*boldNeue).bold());
    EXPECT_TRUE(WTKFontAdditions::italicDetailsFont()->italic());
    EXPECT_EQ(WTKFontAdditions::boldDetailsFont()->pixelSize(), 11);
    EXPECT_FALSE(WTKFontAdditions::fontWithName(QStringLiteral("NoSuchFace-Bold"), 11)) << "nothing installed answers nothing";
    EXPECT_FALSE(WTKFontAdditions::detailsFontWithSize(0));
}

TEST(FontAdditions, TheListsFaceHasHelveticasStandIns)
{
    const std::optional<QFont> list = WTKFontAdditions::listFontWithSize(13);
    ASSERT_TRUE(list) << "Lucida Grande or a metric-compatible stand-in is installed";
    EXPECT_EQ(list->pixelSize(), 13);
    EXPECT_FALSE(list->bold());
    const QStringList faces{QStringLiteral("Lucida Grande"), QStringLiteral("Nimbus Sans"),
                            QStringLiteral("Nimbus Sans L"), QStringLiteral("Liberation Sans")};
    EXPECT_TRUE(faces.contains(list->family(), Qt::CaseInsensitive)) << list->family().toStdString();
}

struct TabFixture {
    TabFixture()
    {
        for (const char *id : {"general", "notes", "links"}) {
            auto *page = new QWidget;
            WTKTabViewAdditions::setIdentifier(page, QString::fromLatin1(id));
            tabs.addTab(page, QString::fromLatin1(id));
        }
    }
    QTabWidget tabs;
};

TEST(TabViewAdditions, FindAndRemoveByIdentifier)
{
    using namespace WTKTabViewAdditions;
    TabFixture f;
    EXPECT_TRUE(hasItemWithIdentifier(f.tabs, QStringLiteral("notes")));
    EXPECT_EQ(tabViewItemWithIdentifier(f.tabs, QStringLiteral("notes")), f.tabs.widget(1));
    EXPECT_EQ(tabViewItemWithIdentifier(f.tabs, QStringLiteral("missing")), nullptr);

    EXPECT_FALSE(removeTabViewItemWithIdentifier(f.tabs, QStringLiteral("missing")));
    EXPECT_EQ(f.tabs.count(), 3);
    EXPECT_FALSE(removeTabViewItemWithIdentifier(f.tabs, QVariant()));
    EXPECT_TRUE(removeTabViewItemWithIdentifier(f.tabs, QStringLiteral("notes")));
    EXPECT_EQ(f.tabs.count(), 2);
    EXPECT_FALSE(hasItemWithIdentifier(f.tabs, QStringLiteral("notes")));

    removeAllTabViewItems(f.tabs);
    EXPECT_EQ(f.tabs.count(), 0);
    removeAllTabViewItems(f.tabs);  // empty: nothing to do
    EXPECT_EQ(f.tabs.count(), 0);
}

TEST(WindowAdditions, ActiveAppearanceDecision)
{
    using WTKWindowAdditions::hasActiveAppearance;
    EXPECT_TRUE(hasActiveAppearance(true, false, false, false));
    EXPECT_TRUE(hasActiveAppearance(false, true, false, false));
    EXPECT_FALSE(hasActiveAppearance(false, false, false, false));
    EXPECT_TRUE(hasActiveAppearance(false, false, true, true));
    EXPECT_FALSE(hasActiveAppearance(false, false, true, false));
    EXPECT_FALSE(WTKWindowAdditions::windowHasActiveAppearance(nullptr));
}

TEST(WindowAdditions, WindowWithAKeySheetLooksActive)
{
    QWidget window;
    window.resize(300, 200);
    QWidget other;
    other.resize(100, 100);
    window.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(WTKWindowAdditions::windowHasActiveAppearance(&window)) << "neither key, main nor with a sheet";

    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(WTKWindowAdditions::attachedSheet(&window), &sheet);
    EXPECT_TRUE(WTKWindowAdditions::windowHasActiveAppearance(&window));
    EXPECT_FALSE(WTKWindowAdditions::isKeyWindow(&window));
}

// A list with the inactive background takes the active colour while a sheet
// of its window is key, as the skinned controls do, and the inactive one
// while another window is key.
TEST(WindowAdditions, ListBackgroundFollowsTheLooksActiveTest)
{
    QWidget window;
    window.resize(300, 200);
    auto *table = new WTKTableView(&window);
    table->setGeometry(0, 0, 300, 200);
    QStandardItemModel model(1, 1);
    table->setModel(&model);
    table->setEnableBackgroundInactive(true);
    QWidget other;
    other.resize(100, 100);
    window.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const QPoint belowRows(150, 180);
    auto backgroundNow = [&] { return table->viewport()->grab().toImage().pixelColor(belowRows); };
    EXPECT_EQ(backgroundNow(), WFKColorAdditions::mailInactiveLikeBackgroundColor().toRgb());

    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(backgroundNow(), WFKColorAdditions::mailLikeBackgroundColor().toRgb());
}

TEST(WindowAdditions, ReallyCenterUsesTheWholeScreen)
{
    // A 400-point window on a 1000-point screen whose panels take 60 at the top.
    EXPECT_EQ(WTKWindowAdditions::reallyCenteredOrigin(QRect(0, 0, 1600, 1000), QRect(0, 60, 500, 400), 550),
              QPoint(550, 300));
    // An odd difference: the bottom edge stands floor(599 / 2) = 299 above the
    // screen's bottom, so the top edge is 300 below its top.
    EXPECT_EQ(WTKWindowAdditions::reallyCenteredOrigin(QRect(0, 0, 1600, 1000), QRect(0, 0, 500, 401), 550).y(), 300);
    EXPECT_EQ(WTKWindowAdditions::reallyCenteredOrigin(QRect(0, 40, 1600, 1001), QRect(0, 0, 500, 400), 550).y(), 341);

    QWidget window;
    window.resize(200, 100);
    WTKWindowAdditions::reallyCenter(&window);
    const QRect screen = window.screen()->geometry();
    const int free = screen.height() - window.frameGeometry().height();
    EXPECT_EQ(window.frameGeometry().y(), screen.y() + free - free / 2);
    WTKWindowAdditions::reallyCenter(nullptr);
}

// A panel opened from a window appears over its middle, kept on the part of
// the screen the panels leave free (a menu bar of 30 at the top here).
TEST(WindowAdditions, APanelIsCentredOnItsParentWithinTheFreeScreen)
{
    const QRect available(0, 30, 1600, 970);
    struct Case
    {
        const char *what;
        QRect parent;
        QSize window;
        QPoint origin;
    };
    const Case cases[] = {
        {"on the parent's middle", {100, 100, 1000, 700}, {400, 300}, {400, 300}},
        {"a parent at the top: not over the menu bar", {0, 30, 800, 200}, {400, 500}, {200, 30}},
        {"a parent at the right edge: not off the screen", {1300, 200, 300, 300}, {600, 200}, {1000, 250}},
        {"larger than the free part: its top-left on it", {0, 30, 1600, 970}, {2000, 1200}, {0, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WTKWindowAdditions::centeredOnParentOrigin(c.parent, c.window, available), c.origin);
    }

    QWidget parent;
    parent.setGeometry(200, 200, 800, 600);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QWidget panel;
    panel.resize(300, 200);
    WTKWindowAdditions::centerOnParent(&panel, &parent);
    const QRect host = parent.frameGeometry();
    EXPECT_EQ(panel.pos(), QPoint(host.x() + (host.width() - 300) / 2, host.y() + (host.height() - 200) / 2));

    // A window its contents size, centred before it is first shown, is
    // centred at the size it shows with.
    QWidget laidOut;
    auto *layout = new QVBoxLayout(&laidOut);
    auto *content = new QWidget;
    content->setMinimumSize(500, 420);
    layout->addWidget(content);
    WTKWindowAdditions::centerOnParent(&laidOut, &parent);
    laidOut.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&laidOut));
    // Its frame is not known before the first show: the origin may be off
    // by half the frame's margins, never by the window's growth.
    const QPoint expected = WTKWindowAdditions::centeredOnParentOrigin(
        parent.frameGeometry(), laidOut.frameGeometry().size(), laidOut.screen()->availableGeometry());
    EXPECT_LE((laidOut.frameGeometry().topLeft() - expected).manhattanLength(), 8)
        << laidOut.frameGeometry().x() << "," << laidOut.frameGeometry().y() << " " << laidOut.width() << "x"
        << laidOut.height();

    WTKWindowAdditions::centerOnParent(nullptr, &parent);
}

} // namespace
