#include "WTKBGButtonCell.h"
#include "WTKBarsArtwork.h"
#include "platform/testmain/EventuallyChecks.h"
#include "WTKNMButton.h"
#include "WTKNMNavigationBar.h"
#include "WTKTRNavigationBar.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <cmath>

namespace {

QImage render(const WTKNavigationBarBase &bar, bool active = true)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    bar.draw(painter, active);
    return image;
}

// A bar of three titled buttons, 300 x 22, in the given mode.
template<typename Bar>
std::unique_ptr<Bar> threeButtonBar(qint64 mode = 0)
{
    auto bar = std::make_unique<Bar>();
    bar->setMode(mode);
    bar->resize(300, 23);
    for (const char *title : {"Tasks", "Events", "Notes"})
        bar->addButtonWithTitle(QLatin1String(title), QImage());
    return bar;
}

} // namespace

TEST(NavigationBarLayout, SegmentRectsShareTheWidthAndGiveTheRemainderToTheLast)
{
    const struct {
        qreal width;
        qint64 count;
        QList<int> xs, widths;
    } cases[] = {
        {100, 3, {0, 33, 66}, {33, 33, 34}},
        {99, 3, {0, 33, 66}, {33, 33, 33}},
        {100.7, 3, {0, 33, 66}, {33, 33, 34}},
        {2, 3, {0, 0, 0}, {0, 0, 2}},
        {50, 1, {0}, {50}},
        {50, 0, {}, {}},
    };
    for (const auto &c : cases) {
        const QList<QRect> rects = wtkNavigationBarSegmentRects(c.width, c.count, 2, 19);
        ASSERT_EQ(rects.size(), c.xs.size()) << c.width << "/" << c.count;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].x(), c.xs[i]) << c.width << "/" << c.count << " #" << i;
            EXPECT_EQ(rects[i].width(), c.widths[i]) << c.width << "/" << c.count << " #" << i;
            EXPECT_EQ(rects[i].y(), 2);
            EXPECT_EQ(rects[i].height(), 19);
        }
    }
}

TEST(NavigationBarLayout, HitIndexFindsTheButtonUnderThePoint)
{
    const struct {
        QPointF point;
        qint64 count;
        qint64 expected;
    } cases[] = {
        {{0, 0}, 3, 0},      {{32.9, 10}, 3, 0}, {{33, 10}, 3, 1},   {{65.5, 22}, 3, 1},
        {{66, 10}, 3, 2},    {{99.5, 10}, 3, 2}, {{100, 10}, 3, 2},  // the last button's extra point
        {{100.5, 10}, 3, -1}, {{-0.5, 10}, 3, -1}, {{50, 22.5}, 3, -1}, {{50, 10}, 0, -1},
        {{1, 10}, 200, 199}, // narrower than its button count: all goes to the last
    };
    for (const auto &c : cases)
        EXPECT_EQ(wtkNavigationBarHitIndex(c.point, QSizeF(100, 22), c.count), c.expected)
            << c.point.x() << "," << c.point.y() << " of " << c.count;
}

TEST(NavigationBarLayout, FittedRectsGiveEachTitleTheRoomItNeeds)
{
    const struct {
        const char *what;
        qreal width;
        QList<qreal> needed;
        QList<int> widths;
    } cases[] = {
        {"every title fits: equal buttons", 300, {50, 90, 60}, {100, 100, 100}},
        {"a long title: its need, the rest shared", 300, {40, 140, 40}, {66, 166, 68}},
        {"a fraction of need counts whole", 300, {40.2, 140.5, 40}, {67, 167, 66}},
        {"needs past the width: the short ones first", 300, {200, 50, 200}, {125, 50, 125}},
        {"no need within an even share", 100, {100, 50, 50}, {34, 33, 33}},
        {"no button", 100, {}, {}},
    };
    for (const auto &c : cases) {
        const QList<QRect> rects = wtkNavigationBarFittedRects(c.width, c.needed, 2, 19);
        ASSERT_EQ(rects.size(), c.widths.size()) << c.what;
        int x = 0;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i], QRect(x, 2, c.widths[i], 19)) << c.what << " #" << i;
            x += rects[i].width();
        }
    }
}

namespace {

// A bar 620 wide holding the contact window's nine tabs: each title fits
// its button, the buttons lie side by side across the bar, and a click in
// a button's middle selects that button.
void expectTitlesFitAndClicksHit(WTKNavigationBarBase &bar, const char *kind)
{
    const QStringList titles{QStringLiteral("Identity"), QStringLiteral("Emails"),  QStringLiteral("Phones"),
                             QStringLiteral("Addresses"), QStringLiteral("Chat & Web"), QStringLiteral("Dates"),
                             QStringLiteral("Relations"), QStringLiteral("Custom"),  QStringLiteral("Note")};
    for (const QString &title : titles)
        bar.addButtonWithTitle(title, QImage());
    int right = 0;
    for (qint64 i = 0; i < bar.numberOfButtons(); ++i) {
        const QRect button = bar.buttonRects().value(i);
        EXPECT_GE(button.width(), bar.buttonCellAtIndex(i)->widthForTitle()) << kind << " " << titles[i].toStdString();
        EXPECT_EQ(button.x(), right) << kind << " " << titles[i].toStdString();
        right = button.x() + button.width();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, button.center());
        EXPECT_EQ(bar.selectedSegment(), i) << kind << " " << titles[i].toStdString();
    }
    EXPECT_EQ(right, 620) << kind;
}

} // namespace

// The equal share cut the contact window's "Addresses" and "Chat & Web", and
// the contact list's "Communications" and "File Attachments", while short
// titles beside them had room to spare.
TEST(NavigationBars, LongTitlesTakeTheRoomShortOnesLeave)
{
    WTKTRNavigationBar tabs;
    tabs.setMode(6);
    tabs.setImagePosition(WTKImagePosition::NoImage);
    tabs.resize(620, 24);
    expectTitlesFitAndClicksHit(tabs, "TR");
    WTKNMNavigationBar records;
    records.resize(620, 23);
    expectTitlesFitAndClicksHit(records, "NM");
}

TEST(TRNavigationBar, StylesButtonsByTheModeAtTheTimeTheyAreAdded)
{
    const struct {
        qint64 mode;
        const char *center;
        const char *right;
        bool separators;
        qint64 offset;
    } cases[] = {
        {0, "TRTab-Center-Normal.tiff", "TRTab-Right-Selected.tiff", false, 0},
        {1, "NMTab-Center-Normal.tiff", "NMTab-Right-Selected.tiff", false, 0},
        {2, "NMFTab-Center-Normal.tiff", "NMFTab-Right-Selected.tiff", false, 0},
        {3, "EPTab-Center-Normal.tiff", "NMTab-Right-Selected.tiff", false, 0},
        {4, "HUDTab-Center-Normal.tiff", "HUDTab-Right-Separator.tiff", false, 0},
        {5, "", "", true, 3},
        {6, "", "", true, 3},
        {9, "", "", false, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(wtkTRNavigationBarImageName(c.mode, WTKTabPiece::Center, WTKTabLook::Normal), QLatin1String(c.center));
        EXPECT_EQ(wtkTRNavigationBarImageName(c.mode, WTKTabPiece::Right, WTKTabLook::Selected), QLatin1String(c.right));
        const WTKTRNavigationBarStyle style = wtkTRNavigationBarStyle(c.mode);
        EXPECT_EQ(style.drawsSeparators, c.separators) << c.mode;
        EXPECT_EQ(style.verticalOffset, c.offset) << c.mode;
    }
    // The new-metal tabs have no selected-pressed edges; HUD bodies are pressed
    // in every look but the normal one.
    EXPECT_TRUE(wtkTRNavigationBarImageName(2, WTKTabPiece::Left, WTKTabLook::SelectedPressed).isEmpty());
    EXPECT_EQ(wtkTRNavigationBarImageName(2, WTKTabPiece::Left, WTKTabLook::Pressed),
              QStringLiteral("NMFTab-Left-Pressed.tiff"));
    EXPECT_EQ(wtkTRNavigationBarImageName(4, WTKTabPiece::Center, WTKTabLook::Selected),
              QStringLiteral("HUDTab-Center-Pressed.tiff"));

    // Changing the mode later leaves existing buttons as they are.
    auto bar = threeButtonBar<WTKTRNavigationBar>(6);
    bar->setMode(0);
    bar->addButtonWithTitle(QStringLiteral("More"), QImage());
    EXPECT_EQ(bar->buttonCellAtIndex(0)->verticalOffset(), 3);
    EXPECT_EQ(bar->buttonCellAtIndex(3)->verticalOffset(), 0);
}

// A tab's title lies whole inside the bar, near its middle, at the heights
// the bars are given (a contact window's 20, a calendar's 23) and for every
// style's offset: the tabs drew their titles from above the bar's top, which
// cut "Card" and "Activities" off at the top.
TEST(TRNavigationBar, TitlesLieWholeInsideTheBar)
{
    for (const qint64 mode : {0, 1, 5, 6}) {
        auto bar = threeButtonBar<WTKTRNavigationBar>(mode);
        const WTKBGButtonCell *cell = bar->buttonCellAtIndex(0);
        ASSERT_TRUE(cell->centresTitle()) << mode;
        for (const int height : {17, 20, 23}) {
            for (const qreal line : {12.0, 13.0, 15.0}) {
                const qreal top = wtkBGButtonTitleTop(4, height, line, cell->verticalOffset(), cell->centresTitle());
                EXPECT_GE(top, 4) << mode << " " << height << " " << line;
                EXPECT_LE(top + line, 4 + height) << mode << " " << height << " " << line;
                // No more than its offset (and a rounding) above the middle.
                EXPECT_LE(std::abs(top + line / 2 - (4 + height / 2.0)), cell->verticalOffset() + 0.5)
                    << mode << " " << height << " " << line;
            }
        }
    }
}

TEST(TRNavigationBar, SeparatorsFollowTheSelection)
{
    const QList<QRect> buttons = wtkNavigationBarSegmentRects(300, 3, 0, 22);
    // Button 0 selected: the line left of button 1 is dark, the one left of
    // button 2 light, next to button 1's dark right edge.
    const QList<WTKBarLine> lines = wtkTRNavigationBarSeparators(buttons, {true, false, false}, {false, false, false});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].rect, QRect(100, 0, 1, 20));
    EXPECT_TRUE(lines[0].dark);
    EXPECT_EQ(lines[1].rect, QRect(199, 0, 1, 21));
    EXPECT_TRUE(lines[1].dark);
    EXPECT_EQ(lines[2].rect, QRect(200, 0, 1, 20));
    EXPECT_FALSE(lines[2].dark);

    // The last button after a pressed one gets a dark line; a pressed or
    // clicked button none.
    const QList<WTKBarLine> pressed = wtkTRNavigationBarSeparators(buttons, {false, false, false}, {false, true, false});
    ASSERT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed[1].rect.x(), 200);
    EXPECT_TRUE(pressed[1].dark);
    // One button alone: a light line at its left edge.
    const QList<WTKBarLine> single = wtkTRNavigationBarSeparators({QRect(0, 0, 80, 22)}, {false}, {false});
    ASSERT_EQ(single.size(), 1);
    EXPECT_FALSE(single[0].dark);
}

// The edge pictures a bar gives its buttons as they are added, highlighted
// and pressed, in the new-metal skin whose left and right edges differ: the
// rims next to the selected or pressed button go, so no two rims overlap.
TEST(TRNavigationBar, EdgePicturesFollowAddingHighlightingAndPressing)
{
    WTKTRNavigationBar bar;
    bar.setMode(2);
    bar.resize(400, 22);
    for (const char *title : {"Main", "Details", "Members", "Note"})
        bar.addButtonWithTitle(QLatin1String(title), QImage());
    // "" for no picture, else the skin picture of that name.
    auto shows = [](const QImage &image, const char *name) {
        if (!*name)
            return image.isNull();
        const QImage skin = WTKBarsArtwork::toolkitImage(QLatin1String(name));
        return !skin.isNull() && image.cacheKey() == skin.cacheKey();
    };
    const char *rightNormal = "NMFTab-Right-Normal.tiff", *rightSelected = "NMFTab-Right-Selected.tiff",
               *rightPressed = "NMFTab-Right-Pressed.tiff", *leftNormal = "NMFTab-Left-Normal.tiff",
               *leftSelected = "NMFTab-Left-Selected.tiff", *leftPressed = "NMFTab-Left-Pressed.tiff";

    // Added: the first button's left edge is a right-edge piece, the others
    // have a line there; every button but the last has its right edge.
    const WTKBGButtonCell *first = bar.buttonCellAtIndex(0);
    EXPECT_TRUE(shows(first->leftPartImage(), rightNormal));
    EXPECT_TRUE(shows(first->leftPartAlternateImage(), rightSelected));
    EXPECT_TRUE(shows(first->leftPartAlternateGrayPressedImage(), rightPressed));
    EXPECT_FALSE(first->hasLeftLine());
    for (qint64 i = 0; i < 4; ++i) {
        const WTKBGButtonCell *cell = bar.buttonCellAtIndex(i);
        EXPECT_EQ(cell->hasLeftLine(), i > 0) << i;
        EXPECT_EQ(cell->hasRightLine(), i < 3) << i;
        EXPECT_TRUE(shows(cell->rightPartImage(), i < 3 ? rightNormal : "")) << i;
        if (i > 0)
            EXPECT_TRUE(shows(cell->leftPartImage(), "")) << i;
    }

    // Highlighting 2: no left pieces but the selected look's, none on the
    // first button; no right piece on the button before it nor on the last.
    bar.highlightButtonAtIndex(2);
    const struct {
        const char *leftAlternate;
        const char *right;
        const char *rightAlternate;
    } highlighted[] = {
        {"", rightNormal, rightSelected},
        {leftSelected, "", ""},
        {leftSelected, rightNormal, rightSelected},
        {leftSelected, "", ""},
    };
    for (qint64 i = 0; i < 4; ++i) {
        const WTKBGButtonCell *cell = bar.buttonCellAtIndex(i);
        EXPECT_TRUE(shows(cell->leftPartImage(), "")) << i;
        EXPECT_TRUE(shows(cell->leftPartAlternateImage(), highlighted[i].leftAlternate)) << i;
        EXPECT_TRUE(shows(cell->rightPartImage(), highlighted[i].right)) << i;
        EXPECT_TRUE(shows(cell->rightPartAlternateImage(), highlighted[i].rightAlternate)) << i;
        EXPECT_EQ(cell->clicked(), i == 2) << i;
    }

    // Pressing, with button 2 selected: a pressed button gets its own left
    // edge (the one before it losing its right edge) unless it follows the
    // selected button or is the first, and its own right edge unless it comes
    // just before the selected button or is the last.
    const struct {
        qint64 pressed;
        const char *left;
        const char *leftGray;
        const char *right;
        const char *rightGray;
        bool previousLosesItsRightEdge;
    } presses[] = {
        {1, leftNormal, leftPressed, "", "", true},
        {3, "", "", "", "", false},
        {0, "", "", rightNormal, rightPressed, false},
    };
    for (const auto &c : presses) {
        bar.highlightButtonAtIndex(2);
        bar.pressButtonAtIndex(c.pressed);
        const WTKBGButtonCell *cell = bar.buttonCellAtIndex(c.pressed);
        EXPECT_TRUE(shows(cell->leftPartImage(), c.left)) << c.pressed;
        EXPECT_TRUE(shows(cell->leftPartAlternateGrayPressedImage(), c.leftGray)) << c.pressed;
        // The new-metal skin has no selected-pressed edges.
        EXPECT_TRUE(shows(cell->leftPartAlternatePressedImage(), "")) << c.pressed;
        EXPECT_TRUE(shows(cell->rightPartImage(), c.right)) << c.pressed;
        EXPECT_TRUE(shows(cell->rightPartAlternateGrayPressedImage(), c.rightGray)) << c.pressed;
        if (c.pressed > 0 && c.previousLosesItsRightEdge)
            EXPECT_TRUE(shows(bar.buttonCellAtIndex(c.pressed - 1)->rightPartImage(), "")) << c.pressed;
        for (qint64 i = 0; i < 4; ++i)
            EXPECT_EQ(bar.buttonCellAtIndex(i)->pressed(), i == c.pressed) << c.pressed << " " << i;
        EXPECT_EQ(bar.highligthedButtonIndex(), 2);
    }
    bar.pressButtonAtIndex(-1);
    for (qint64 i = 0; i < 4; ++i)
        EXPECT_FALSE(bar.buttonCellAtIndex(i)->pressed()) << i;
}

// A bar with no button draws nothing at all, not even its skin's ground.
TEST(TRNavigationBar, AnEmptyBarDrawsNothing)
{
    WTKTRNavigationBar bar;
    bar.setMode(0);
    bar.resize(120, 22);
    const QImage empty = render(bar);
    for (int y = 0; y < empty.height(); ++y) {
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_EQ(empty.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
    bar.addButtonWithTitle(QStringLiteral("Main"), QImage());
    EXPECT_NE(render(bar), empty);
}

TEST(TRNavigationBar, SegmentedInterfaceAddsSelectsAndFindsTags)
{
    WTKTRNavigationBar bar;
    bar.resize(100, 22);
    bar.setSegmentCount(2);
    bar.setSegmentCount(3);
    EXPECT_EQ(bar.segmentCount(), 5);
    bar.setSegmentCount(0);
    bar.setSegmentCount(-2);
    EXPECT_EQ(bar.segmentCount(), 5);
    EXPECT_EQ(bar.labelForSegment(4), QString());

    bar.buttonCellAtIndex(1)->setTag(7);
    bar.buttonCellAtIndex(3)->setTag(7);
    EXPECT_TRUE(bar.selectSegmentWithTag(7));
    EXPECT_EQ(bar.selectedSegment(), 3);
    EXPECT_FALSE(bar.selectSegmentWithTag(8));
    EXPECT_EQ(bar.selectedSegment(), 3);
    EXPECT_TRUE(bar.buttonCellAtIndex(3)->clicked());

    // Indexes outside the buttons are ignored.
    bar.setLabel(QStringLiteral("x"), 5);
    bar.setSelectedSegment(9);
    bar.pressButtonAtIndex(9);
    bar.setEnabledForSegment(false, -3);
    EXPECT_EQ(bar.buttonCellAtIndex(5), nullptr);
    EXPECT_EQ(bar.selectedSegment(), 3);

    // Unselecting clears the look only.
    bar.setSelected(false, 3);
    EXPECT_FALSE(bar.buttonCellAtIndex(3)->clicked());
    EXPECT_EQ(bar.selectedSegment(), 3);
    EXPECT_EQ(bar.rectForSegment(4), QRect(80, 0, 20, 22));
}

TEST(TRNavigationBar, DisablingClearsTheSelectedLookButKeepsTheIndex)
{
    auto bar = threeButtonBar<WTKTRNavigationBar>();
    bar->highlightButtonAtIndex(1);
    bar->setEnabled(false);
    EXPECT_FALSE(bar->buttonCellAtIndex(1)->clicked());
    EXPECT_FALSE(bar->buttonCellAtIndex(0)->isEnabled());
    bar->setEnabled(true);
    EXPECT_TRUE(bar->buttonCellAtIndex(0)->isEnabled());
    EXPECT_FALSE(bar->buttonCellAtIndex(1)->clicked());
    EXPECT_EQ(bar->selectedSegment(), 1);

    // A button added to a disabled bar starts enabled; the bar still ignores
    // the mouse until it is enabled again.
    bar->setEnabled(false);
    bar->addButtonWithTitle(QStringLiteral("Files"), QImage());
    EXPECT_TRUE(bar->buttonCellAtIndex(3)->isEnabled());
    EXPECT_FALSE(bar->buttonCellAtIndex(0)->isEnabled());
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, bar->rectForSegment(3).center());
    EXPECT_EQ(bar->selectedSegment(), 1);
}

TEST(TRNavigationBar, MouseClicksSelectAndSendTheRightAction)
{
    auto bar = threeButtonBar<WTKTRNavigationBar>();
    QObject owner;
    QList<std::pair<int, QObject *>> sent;
    auto cellAction = [&](int which) { return [&, which](QObject *sender) { sent.append({which, sender}); }; };
    bar->addButtonWithTitle(QStringLiteral("Files"), QImage(), &owner, cellAction(3));
    bar->setEnabledAtIndex(false, 2);

    // A click on the fourth button sends its own action with the bar.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(260, 10));
    EXPECT_EQ(bar->selectedSegment(), 3);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], std::make_pair(3, static_cast<QObject *>(bar.get())));

    // Over a disabled button nothing happens.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(160, 10));
    EXPECT_EQ(bar->selectedSegment(), 3);
    EXPECT_EQ(sent.size(), 1);

    // A bar-level action takes the place of the buttons' own.
    bar->setTarget(&owner);
    bar->setAction(cellAction(-1));
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(260, 10));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].first, -1);
}

TEST(TRNavigationBar, DraggingOffTheBarCancelsTheClick)
{
    auto bar = threeButtonBar<WTKTRNavigationBar>();
    bar->highlightButtonAtIndex(0);
    int sent = 0;
    bar->setTarget(bar.get());
    bar->setAction([&](QObject *) { ++sent; });

    QTest::mousePress(bar.get(), Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_TRUE(bar->buttonCellAtIndex(1)->pressed());
    QTest::mouseMove(bar.get(), QPoint(150, 40));
    EXPECT_FALSE(bar->buttonCellAtIndex(1)->pressed());
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(bar->selectedSegment(), 0);
    EXPECT_TRUE(bar->buttonCellAtIndex(0)->clicked());

    // A bar without buttons ignores the mouse.
    WTKTRNavigationBar empty;
    empty.resize(100, 22);
    QTest::mouseClick(&empty, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(empty.selectedSegment(), 0);
}

TEST(TRNavigationBar, PulsingAddsAButtonOnceAndStopsCleanly)
{
    auto bar = threeButtonBar<WTKTRNavigationBar>();
    bar->startPulsingButtonAtIndex(1);
    bar->startPulsingButtonAtIndex(1);
    EXPECT_TRUE(bar->isPulsing());
    WTKBGButtonCell *cell = bar->buttonCellAtIndex(1);
    EXPECT_TRUE(cell->clicked());
    EXPECT_TRUE(cell->pressed());
    bar->refreshDisplay();
    EXPECT_LT(cell->alphaLayer(), 1.0);
    // One stop is enough: it was added once.
    bar->stopPulsingButtonAtIndex(1);
    EXPECT_FALSE(bar->isPulsing());
    EXPECT_DOUBLE_EQ(cell->alphaLayer(), 1.0);

    bar->startPulsingButtonAtIndex(0);
    bar->startPulsingButtonAtIndex(2);
    bar->stopPulsingAllButtons();
    EXPECT_FALSE(bar->isPulsing());
    for (qint64 i = 0; i < 3; ++i) {
        EXPECT_FALSE(bar->buttonCellAtIndex(i)->clicked()) << i;
        EXPECT_FALSE(bar->buttonCellAtIndex(i)->pressed()) << i;
    }
}

// The address, e-mail and phone editors pulse a label's button over a
// selected tab: the pulse runs until its last button stops, and stopping
// leaves that button unmarked though the bar still answers its index.
TEST(TRNavigationBar, PulseRunsUntilTheLastButtonStopsAndLeavesTheSelectionUnmarked)
{
    auto bar = threeButtonBar<WTKTRNavigationBar>(6);
    bar->highlightButtonAtIndex(1);
    bar->startPulsingButtonAtIndex(1);
    bar->startPulsingButtonAtIndex(2);

    bar->stopPulsingButtonAtIndex(0); // never pulsed: nothing changes
    EXPECT_TRUE(bar->isPulsing());
    EXPECT_TRUE(bar->buttonCellAtIndex(1)->clicked());

    bar->stopPulsingButtonAtIndex(2);
    EXPECT_TRUE(bar->isPulsing());
    EXPECT_FALSE(bar->buttonCellAtIndex(2)->clicked());
    bar->refreshDisplay();
    EXPECT_LT(bar->buttonCellAtIndex(1)->alphaLayer(), 1.0);
    EXPECT_DOUBLE_EQ(bar->buttonCellAtIndex(2)->alphaLayer(), 1.0);

    bar->stopPulsingButtonAtIndex(1);
    EXPECT_FALSE(bar->isPulsing());
    EXPECT_FALSE(bar->buttonCellAtIndex(1)->clicked());
    EXPECT_FALSE(bar->buttonCellAtIndex(1)->pressed());
    EXPECT_EQ(bar->selectedSegment(), 1);
}

// Buttons take the bar's image position as they are added; "no image" is
// read as the image left of the title, for the bar too.
TEST(TRNavigationBar, ButtonsTakeTheImagePositionOfTheMomentTheyAreAdded)
{
    WTKTRNavigationBar bar;
    EXPECT_EQ(bar.imagePosition(), WTKImagePosition::ImageLeft);
    bar.setImagePosition(WTKImagePosition::ImageAbove);
    bar.addButtonWithTitle(QStringLiteral("Card"), QImage());
    bar.setImagePosition(WTKImagePosition::NoImage);
    bar.addButtonWithTitle(QStringLiteral("Maps"), QImage());
    EXPECT_EQ(bar.buttonCellAtIndex(0)->imagePosition(), WTKImagePosition::ImageAbove);
    EXPECT_EQ(bar.buttonCellAtIndex(1)->imagePosition(), WTKImagePosition::ImageLeft);
    EXPECT_EQ(bar.imagePosition(), WTKImagePosition::ImageLeft);
    // No button is drawn selected until one is highlighted, though the
    // index answers the first.
    EXPECT_EQ(bar.selectedSegment(), 0);
    EXPECT_FALSE(bar.buttonCellAtIndex(0)->clicked());
}

TEST(TRNavigationBar, TabWidgetBindingSwitchesPagesAndStopsThePulse)
{
    QTabWidget tabs;
    for (const char *label : {"General", "Notes", "Links"})
        tabs.addTab(new QWidget, QLatin1String(label));
    auto bar = threeButtonBar<WTKTRNavigationBar>();
    bar->startPulsingButtonAtIndex(2);
    bar->setTabView(&tabs);
    EXPECT_FALSE(bar->isPulsing()); // no timer ticking over removed cells
    ASSERT_EQ(bar->numberOfButtons(), 3);
    EXPECT_EQ(bar->labelForSegment(1), QStringLiteral("Notes"));

    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(tabs.currentIndex(), 2);
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(120, 10));
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST(NMNavigationBar, BaseLineOpensUnderTheSelectedTabInAnActiveWindow)
{
    // 300 wide, 23 tall, tab [100, 200) selected.
    const QList<WTKBaseLineRun> active = wtkNMNavigationBarBaseLine(300, 23, 100, 100, true);
    auto covers = [](const QList<WTKBaseLineRun> &runs, int x, int y) {
        for (const WTKBaseLineRun &run : runs) {
            if (run.rect.contains(x, y))
                return run.white;
        }
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(covers(active, 150, 22), -1.0); // open under the tab
    EXPECT_DOUBLE_EQ(covers(active, 150, 21), -1.0);
    EXPECT_DOUBLE_EQ(covers(active, 50, 22), 0.864);
    EXPECT_DOUBLE_EQ(covers(active, 50, 21), 0.447);
    EXPECT_DOUBLE_EQ(covers(active, 250, 21), 0.447);
    EXPECT_DOUBLE_EQ(covers(active, 198, 21), 0.864); // the rounded corner point
    EXPECT_DOUBLE_EQ(covers(active, 99, 21), 0.864);

    // No selection: unbroken lines; inactive: unbroken whatever is selected.
    const QList<WTKBaseLineRun> none = wtkNMNavigationBarBaseLine(300, 23, 0, 0, true);
    EXPECT_DOUBLE_EQ(covers(none, 0, 22), 0.864);
    EXPECT_DOUBLE_EQ(covers(none, 150, 21), 0.447);
    const QList<WTKBaseLineRun> inactive = wtkNMNavigationBarBaseLine(300, 23, 100, 100, false);
    EXPECT_DOUBLE_EQ(covers(inactive, 150, 22), 0.9);
    EXPECT_DOUBLE_EQ(covers(inactive, 150, 21), 0.5);
}

TEST(NMNavigationBar, FirstTabIsDrawnSelectedAndShortTitlesAreKept)
{
    auto bar = threeButtonBar<WTKNMNavigationBar>();
    bar->addButtonWithTitle(QStringLiteral("File Attachments"), QStringLiteral("Attach."), QImage());
    EXPECT_EQ(bar->shortLabelForSegment(3), QStringLiteral("Attach."));
    EXPECT_EQ(bar->shortLabelForSegment(0), QString(""));
    EXPECT_FALSE(bar->shortLabelForSegment(0).isNull());

    const QImage image = render(*bar);
    // Tab 0 (highlighted index 0 from the start) shows the light selected
    // body; tab 1 the darker normal one; the base line is open under tab 0.
    const QColor selected = image.pixelColor(5, 19), normal = image.pixelColor(80, 19);
    EXPECT_GT(selected.lightness(), normal.lightness() + 15);
    EXPECT_EQ(qGray(image.pixel(30, 21)), 165); // open under tab 0: the ground shows
    EXPECT_EQ(qGray(image.pixel(150, 21)), 114); // the dark base line under tab 2

    // Inactive: no selected body, no separators.
    const QImage inactive = render(*bar, false);
    EXPECT_EQ(inactive.pixelColor(5, 19), inactive.pixelColor(80, 19));
}

// The edges drawn at the tab boundaries of a bar of three 100-point tabs:
// in an active window a separator at the right end of every tab but the
// last, replaced around the selected tab by its rims (no left rim on the
// first tab, no right rim on the last); in an inactive one nothing at all.
TEST(NMNavigationBar, SeparatorsAndSelectedRimsFollowTheSelectionInAnActiveWindowOnly)
{
    // What shows around a boundary: the grey of the point left of it and of
    // the point on it (a separator 138 | 236; the selected tab's right rim
    // 255 | 112, its left rim 112 | 255), or the normal tab body ('-').
    enum Edge { None, Separator, RightRim, LeftRim };
    const struct {
        qint64 highlighted;
        bool active;
        Edge at100, at200, atEnd;
    } cases[] = {
        {-1, true, Separator, Separator, None}, {0, true, RightRim, Separator, None},
        {1, true, LeftRim, RightRim, None},     {2, true, Separator, LeftRim, None},
        {1, false, None, None, None},           {-1, false, None, None, None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "highlighted " << c.highlighted << (c.active ? " active" : " inactive"));
        auto bar = threeButtonBar<WTKNMNavigationBar>();
        bar->highlightButtonAtIndex(c.highlighted);
        const QImage image = render(*bar, c.active);
        const int y = 12;
        // The tab body beside each boundary, away from the titles.
        auto body = [&](int x) { return qGray(image.pixel(x, y)); };
        auto expectEdge = [&](Edge edge, int boundary, int bodyLeft, int bodyRight) {
            const int left = qGray(image.pixel(boundary - 1, y)), on = qGray(image.pixel(boundary, y));
            switch (edge) {
            case None:
                EXPECT_EQ(left, body(bodyLeft)) << "at " << boundary;
                EXPECT_EQ(on, body(bodyRight)) << "at " << boundary;
                break;
            case Separator:
                EXPECT_EQ(left, 138) << "at " << boundary;
                EXPECT_EQ(on, 236) << "at " << boundary;
                break;
            case RightRim:
                EXPECT_EQ(left, 255) << "at " << boundary;
                EXPECT_EQ(on, 112) << "at " << boundary;
                break;
            case LeftRim:
                EXPECT_EQ(left, 112) << "at " << boundary;
                EXPECT_EQ(on, 255) << "at " << boundary;
                break;
            }
        };
        // The bar's left end: never a rim before the first tab.
        expectEdge(None, 1, 5, 5);
        expectEdge(c.at100, 100, 95, 105);
        expectEdge(c.at200, 200, 195, 205);
        // The bar's right end: never a separator or a rim past the last tab.
        expectEdge(c.atEnd, 299, 290, 290);
    }
}

TEST(NMNavigationBar, HighlightingAndPressingTrackTheirIndexes)
{
    auto bar = threeButtonBar<WTKNMNavigationBar>();
    bar->pressButtonAtIndex(2);
    EXPECT_EQ(bar->pressedButtonIndex(), 2);
    EXPECT_TRUE(bar->buttonCellAtIndex(2)->pressed());
    bar->pressButtonAtIndex(-1);
    EXPECT_EQ(bar->pressedButtonIndex(), 2);
    bar->highlightButtonAtIndex(1);
    EXPECT_EQ(bar->pressedButtonIndex(), -1);
    EXPECT_TRUE(bar->buttonCellAtIndex(1)->clicked());
    bar->setTag(5, 0);
    bar->setTag(5, 2);
    bar->selectSegmentWithTag(5);
    EXPECT_EQ(bar->selectedSegment(), 2);
    EXPECT_EQ(bar->tagForSegment(2), 5);
    bar->selectSegmentWithTag(6);
    EXPECT_EQ(bar->selectedSegment(), 2);

    // An empty bar still paints its ground and full base lines.
    WTKNMNavigationBar empty;
    empty.resize(60, 23);
    const QImage image = render(empty);
    EXPECT_EQ(qGray(image.pixel(30, 5)), 165);
    EXPECT_EQ(qGray(image.pixel(30, 22)), 220);
    EXPECT_EQ(qGray(image.pixel(30, 21)), 114);
}

TEST(NMButton, ReturnKeyMakesItPulseUntilDisabledOrRekeyed)
{
    WTKNMButton button;
    button.resize(90, 30);
    EXPECT_EQ(button.height(), 22);
    EXPECT_EQ(button.cell().verticalOffset(), 7);

    const QImage normalMiddle = wtkSkin("NM-mid-N.tiff");
    EXPECT_EQ(button.cell().middleImage(), normalMiddle);
    button.setKeyEquivalent(QStringLiteral("\r"));
    EXPECT_TRUE(button.isPulsing());
    EXPECT_TRUE(button.cell().clicked());
    EXPECT_EQ(button.cell().middleImage(), wtkSkin("NM-mid-P-blue.tiff"));
    EXPECT_EQ(button.cell().middleAlternateImage(), wtkSkin("NM-mid-PP-blue.tiff"));
    button.setEnabled(false);
    EXPECT_FALSE(button.isPulsing());
    EXPECT_FALSE(button.cell().clicked());
    // Stopping puts the normal pictures back.
    EXPECT_EQ(button.cell().middleImage(), normalMiddle);
    EXPECT_EQ(button.cell().middleAlternateImage(), wtkSkin("NM-mid-P-blue.tiff"));
    // Disabled: a new key changes nothing.
    button.setKeyEquivalent(QStringLiteral("R"));
    EXPECT_FALSE(button.isPulsing());
    button.setKeyEquivalent(QStringLiteral("\r"));
    button.setEnabled(true);
    EXPECT_TRUE(button.isPulsing());
    button.setKeyEquivalent(QStringLiteral("x"));
    EXPECT_FALSE(button.isPulsing());

    // A pulse starts from the selected look, never from a pressed one.
    button.cell().setPressed(true);
    button.setKeyEquivalent(QStringLiteral("\r"));
    ASSERT_TRUE(button.isPulsing());
    EXPECT_FALSE(button.cell().pressed());
}

// A pulsing default button is drawn blue and its pulse fades with the
// timer; a click on it starts the fade again from the full blue, and the
// pulse goes on after the click.
TEST(NMButton, TheDefaultButtonPulsesBlueAndAClickRestartsTheFade)
{
    WTKNMButton button;
    button.resize(90, 22);
    button.setTitle(QStringLiteral("OK"));
    auto middle = [&] { return button.grab().toImage().pixelColor(45, 4); };
    const QColor grey = middle();
    EXPECT_LT(std::abs(grey.blue() - grey.red()), 10) << "a normal button is grey";

    button.setKeyEquivalent(QStringLiteral("\r"));
    const QColor blue = middle();
    EXPECT_GT(blue.blue(), blue.red() + 40) << "a default button is blue";

    EXPECT_EVENTUALLY(button.cell().alphaLayer() < 1.0);
    EXPECT_GT(middle().blue(), middle().red() + 40) << "the steady blue stays under the fade";

    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(45, 11));
    EXPECT_DOUBLE_EQ(button.cell().alphaLayer(), 1.0);
    EXPECT_TRUE(button.cell().clicked());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(45, 11));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(button.isPulsing());
    EXPECT_TRUE(button.cell().clicked());

    // A disabled button takes no click.
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(45, 11));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button.cell().clicked());
}

// Return in the window presses its default button; once the button has
// another key, Return no longer does.
TEST(NMButton, ReturnInTheWindowPressesTheDefaultButton)
{
    QWidget window;
    window.resize(200, 60);
    auto *button = new WTKNMButton(&window);
    button->setGeometry(10, 10, 90, 22);
    button->setKeyEquivalent(QStringLiteral("\r"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The press shows at once; the click follows it.
    QSignalSpy pressed(button, &QAbstractButton::pressed), clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EVENTUALLY_EQ(clicked.count(), 1);
    button->setKeyEquivalent(QStringLiteral("x"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
}

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// Selecting or pressing a tab of a shown bar draws it with the window's next
// paint: a paint forced at once would draw the whole window, half built, while
// a module sets its tabs up.
TEST(NavigationBars, SelectingOrPressingATabWaitsForTheNextPaint)
{
    using Step = std::function<void(WTKNavigationBarBase &)>;
    const struct
    {
        const char *what;
        Step step;
    } steps[] = {
        {"select", [](WTKNavigationBarBase &bar) { bar.highlightButtonAtIndex(1); }},
        {"press", [](WTKNavigationBarBase &bar) { bar.pressButtonAtIndex(2); }},
    };
    const std::function<std::unique_ptr<WTKNavigationBarBase>()> makers[] = {
        [] { return threeButtonBar<WTKNMNavigationBar>(); },
        [] { return threeButtonBar<WTKTRNavigationBar>(); },
    };
    for (const auto &make : makers) {
        for (const auto &step : steps) {
            const std::unique_ptr<WTKNavigationBarBase> bar = make();
            SCOPED_TRACE(std::string(bar->metaObject()->className()) + " " + step.what);
            bar->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
            const QImage before = bar->grab().toImage();
            PaintCounter counter;
            bar->installEventFilter(&counter);

            step.step(*bar);
            EXPECT_EQ(counter.paints, 0);
            EXPECT_EVENTUALLY(counter.paints > 0);
            bar->removeEventFilter(&counter);
            EXPECT_NE(bar->grab().toImage(), before);
        }
    }
}
