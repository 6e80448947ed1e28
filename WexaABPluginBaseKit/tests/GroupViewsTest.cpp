#include "WABBlueGroupView.h"
#include "WABDataView.h"
#include "WABGroupLayout.h"
#include "WABGroupView.h"
#include "WABHeaderView.h"
#include "WABNMGroupView.h"
#include "WABProjectGroupView.h"
#include "WABProjectMessageTextField.h"
#include "WTKBorderView.h"
#include "WTKMetalTextField.h"

#include "platform/testmain/GalleryHelper.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeView>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace WABGroupLayout;

TEST(GroupLayout, TitleBarOnTopContentUnderItCornerButtonOnlyBeyondTwoBarViews)
{
    const GroupFrames two = groupFrames({200, 100}, 2);
    EXPECT_EQ(two.titleBar, QRect(0, 0, 200, 17));
    EXPECT_EQ(two.content, QRect(0, 17, 200, 82)) << "one point left for the bottom line";
    EXPECT_FALSE(two.cornerButton);
    const GroupFrames three = groupFrames({200, 100}, 3);
    ASSERT_TRUE(three.cornerButton);
    EXPECT_EQ(*three.cornerButton, QRect(183, 0, 17, 17));
    EXPECT_EQ(blueContentFrame({200, 100}), QRect(0, 0, 200, 99));
    EXPECT_EQ(bottomLine({200, 100}), QRect(0, 99, 200, 1));
}

TEST(GroupLayout, NMPaneHeaderAndRowsOfSmallViews)
{
    struct Case
    {
        std::optional<int> header;
        QRect main;
        std::optional<QRect> headerFrame;
    } cases[] = {
        {std::nullopt, QRect(0, 16, 300, 183), std::nullopt},
        {22, QRect(0, 38, 300, 161), QRect(0, 17, 300, 22)},
    };
    for (const Case &c : cases) {
        const NMFrames frames = nmFrames({300, 200}, c.header, {}, {});
        EXPECT_EQ(frames.mainView, c.main);
        EXPECT_EQ(frames.header, c.headerFrame);
    }
    const NMFrames rows = nmFrames({300, 200}, std::nullopt, {{20, 16}, {30, 16}}, {{16, 17}, {40, 16}});
    ASSERT_EQ(rows.left.size(), 2);
    EXPECT_EQ(rows.left[0], QRect(0, 0, 20, 16));
    EXPECT_EQ(rows.left[1], QRect(20, 0, 30, 16));
    ASSERT_EQ(rows.right.size(), 2);
    EXPECT_EQ(rows.right[0], QRect(284, -1, 16, 17)) << "the first one added is the rightmost";
    EXPECT_EQ(rows.right[1], QRect(244, 0, 40, 16));
}

TEST(GroupLayout, ProjectPaneNeedsFortyPointsUnderItsTopArea)
{
    EXPECT_FALSE(projectFrames({400, 175}, 135, 0)) << "exactly 40 points";
    EXPECT_FALSE(projectFrames({400, 100}, 135, 0));
    const auto frames = projectFrames({400, 300}, 135, 0);
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->topArea, QRect(0, 0, 400, 135));
    EXPECT_EQ(frames->titleBar, QRect(0, 135, 400, 16));
    EXPECT_EQ(frames->content, QRect(0, 151, 400, 123)) << "26 points left free at the bottom";
    EXPECT_EQ(frames->barControl, QRect(200, -1, 170, 16)) << "at most 170 wide, from the middle";
    EXPECT_FALSE(frames->messageStrip);
    const auto narrow = projectFrames({300, 300}, 135, 20);
    ASSERT_TRUE(narrow && narrow->messageStrip);
    EXPECT_EQ(narrow->barControl.width(), 150);
    EXPECT_EQ(*narrow->messageStrip, QRect(0, 254, 300, 20));
    EXPECT_EQ(*narrow->messageField, QRect(3, 254, 294, 20));
    EXPECT_EQ(narrow->content.height(), 300 - 26 - 135 - 20 - 16);
}

TEST(GroupLayout, DataViewLaysOutOnlyAboveTwentyFourPoints)
{
    EXPECT_FALSE(dataFrames({100, 24}));
    const auto frames = dataFrames({100, 100});
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->bar, QRect(0, 75, 100, 25));
    EXPECT_EQ(frames->content, QRect(0, 0, 100, 75));

    WABDataView view;
    auto *bar = new QWidget(&view);
    auto *content = new QWidget(&view);
    bar->setGeometry(1, 2, 3, 4);
    view.resize(100, 20);
    view.layoutViews();
    EXPECT_EQ(bar->geometry(), QRect(1, 2, 3, 4));
    view.resize(100, 100);
    view.layoutViews();
    EXPECT_EQ(content->geometry(), QRect(0, 0, 100, 75));
}

TEST(GroupView, ListsScrollThemselvesOtherViewsAreAddedAsTheyAre)
{
    auto *table = new QTableView;
    WABGroupView withTable(QStringLiteral("Tasks"), table);
    EXPECT_EQ(table->parentWidget(), &withTable);
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto *outline = new QTreeView;
    WABGroupView withOutline(QStringLiteral("Groups"), outline);
    EXPECT_EQ(outline->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto *picture = new QLabel;
    WABGroupView withPicture(QStringLiteral("Picture"), picture);
    EXPECT_EQ(picture->parentWidget(), &withPicture);
    EXPECT_EQ(withTable.title(), QStringLiteral("Tasks"));
}

TEST(GroupView, EditedLookAndFillModeKeepsTheTitleColours)
{
    WABGroupView view(QStringLiteral("Details"), new QWidget);
    view.resize(200, 100);
    view.setEdited(true);
    EXPECT_EQ(view.pluginTitleView()->borderMode(), int(WTKBorderMetalBarMode));
    view.setEdited(false);
    EXPECT_EQ(view.pluginTitleView()->borderMode(), int(WTKBorderTitleBarMode));

    // In the fill mode the title keeps the colours its owner set.
    view.setBorderMode(WTKBorderFillMode);
    view.titleTextField()->setInvertColors(true);
    view.layoutViews();
    EXPECT_TRUE(view.titleTextField()->invertColors());
    view.setBorderMode(WTKBorderTitleBarMode);
    view.layoutViews();
    EXPECT_FALSE(view.titleTextField()->invertColors()) << "otherwise the edited state decides";

    // The project pane's title follows the edited state even in the fill mode.
    WABProjectGroupView project(QStringLiteral("Steps"), new QWidget, new QWidget);
    project.resize(400, 320);
    project.setBorderMode(WTKBorderFillMode);
    project.titleTextField()->setInvertColors(true);
    project.adjustInternalSubviews();
    EXPECT_FALSE(project.titleTextField()->invertColors());
}

TEST(GroupView, CornerButtonPlacedAtTheBarsRightEnd)
{
    WABGroupView view(QStringLiteral("Pane"), new QWidget);
    auto *extra = new QWidget(view.pluginTitleView());
    auto *corner = new QWidget(view.pluginTitleView());
    Q_UNUSED(extra)
    view.resize(240, 120);
    view.layoutViews();
    EXPECT_EQ(corner->geometry(), QRect(223, 0, 17, 17));
    EXPECT_EQ(view.contentView()->geometry(), QRect(0, 17, 240, 102));
}

TEST(ProjectGroupView, EditedLookReachesTheTitleBarNotTheMessageField)
{
    // The message field is the pane's last child view; the edited bar mode
    // goes to the title bar all the same.
    WABProjectGroupView project(QStringLiteral("Steps"), new QWidget, new QWidget);
    project.resize(400, 320);
    project.setBottomHeight(24);
    ASSERT_EQ(project.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last(), project.messageTextField());
    project.setEdited(true);
    project.adjustInternalSubviews();
    EXPECT_EQ(project.pluginTitleView()->borderMode(), int(WTKBorderMetalBarMode));
    EXPECT_TRUE(project.titleTextField()->invertColors());
    EXPECT_FALSE(project.messageTextField()->isHidden());
    EXPECT_EQ(project.messageTextField()->geometry(), QRect(3, 270, 394, 24));
    project.setEdited(false);
    project.adjustInternalSubviews();
    EXPECT_EQ(project.pluginTitleView()->borderMode(), int(WTKBorderTitleBarMode));
    EXPECT_FALSE(project.titleTextField()->invertColors());
}

TEST(ProjectGroupView, BottomHeightShowsOrHidesTheMessageStrip)
{
    auto *top = new QWidget;
    WABProjectGroupView view(QStringLiteral("Steps"), new QWidget, top);
    view.resize(400, 320);
    view.adjustInternalSubviews();
    EXPECT_TRUE(view.messageTextField()->isHidden());
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 135));
    view.setBottomHeight(24);
    view.adjustInternalSubviews();
    EXPECT_FALSE(view.messageTextField()->isHidden());
    EXPECT_EQ(view.messageTextField()->geometry(), QRect(3, 270, 394, 24));
    view.messageTextField()->setText(QStringLiteral("3 steps late"));
    const QImage drawn = view.grab().toImage();
    saveGalleryImage(QStringLiteral("project-group-view"), drawn);
    EXPECT_EQ(QColor(drawn.pixel(1, 283)), QColor(232, 232, 232)) << "the light strip";
    EXPECT_EQ(QColor(drawn.pixel(1, 270)), QColor(170, 170, 170)) << "the light grey line along its top";

    // The message's picture comes first, its text after it.
    QImage flag(16, 16, QImage::Format_ARGB32);
    flag.fill(Qt::red);
    view.messageTextField()->setImage(flag);
    const QImage message = view.messageTextField()->grab().toImage();
    int firstRed = -1, firstDark = -1;
    for (int x = 0; x < message.width(); ++x)
        for (int y = 0; y < message.height(); ++y) {
            const QColor c = message.pixelColor(x, y);
            if (firstRed < 0 && c.red() > 200 && c.green() < 60)
                firstRed = x;
            if (firstDark < 0 && qGray(c.rgb()) < 90 && c.red() < 90)
                firstDark = x;
        }
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(firstDark, 0);
    EXPECT_LT(firstRed, firstDark);

    // Too short for its top area: nothing moves.
    top->setGeometry(5, 5, 5, 5);
    view.resize(400, 170);
    view.adjustInternalSubviews();
    EXPECT_EQ(top->geometry(), QRect(5, 5, 5, 5));
}

class ActiveNMGroupView : public WABNMGroupView
{
public:
    using WABNMGroupView::WABNMGroupView;

protected:
    bool windowLooksActive() const override { return true; }
};

TEST(NMGroupView, DrawsGradientTitleRowEngravedTitleAndLines)
{
    auto *header = new WABHeaderView;
    header->resize(240, 22);
    ActiveNMGroupView view(QStringLiteral("Projects"), new QPlainTextEdit);
    view.addHeaderView(header);
    view.setDrawBackground(true);
    auto *button = new QWidget;
    button->resize(16, 16);
    view.addRightSubview(button);
    view.resize(240, 160);
    view.adjustEmbeddedViews();
    EXPECT_EQ(button->geometry(), QRect(224, 0, 16, 16));
    EXPECT_EQ(header->geometry(), QRect(0, 17, 240, 22));

    const QImage drawn = view.grab().toImage();
    saveGalleryImage(QStringLiteral("nm-group-view"), drawn);
    const QColor top = drawn.pixelColor(2, 0);
    const QColor bottom = drawn.pixelColor(2, 15);
    EXPECT_GT(top.red(), bottom.red()) << "lighter at the top of the title row";
    EXPECT_NEAR(top.red(), 235, 3);
    EXPECT_NEAR(bottom.red(), 201, 4);
    EXPECT_EQ(drawn.pixelColor(2, 16), QColor(85, 85, 85)) << "the dark grey line under the title row";
    EXPECT_EQ(drawn.pixelColor(120, 159), WABGroupView::lineGrey()) << "the bottom line";
    // Some dark pixels of the title in the middle of the row.
    int dark = 0;
    for (int x = 90; x < 150; ++x)
        for (int y = 2; y < 14; ++y)
            dark += qGray(drawn.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);

    // In a dark palette the title row is dark and its title light.
    const QPalette shaded = galleryDarkPalette(view.palette());
    view.setPalette(shaded);
    const QImage darkDrawn = view.grab().toImage();
    EXPECT_LT(darkDrawn.pixelColor(2, 0).lightness(), 60);
    EXPECT_LT(darkDrawn.pixelColor(2, 15).lightness(), 80);
    int light = 0;
    for (int x = 90; x < 150; ++x)
        for (int y = 2; y < 14; ++y)
            light += qGray(darkDrawn.pixel(x, y)) > 150;
    EXPECT_GT(light, 10);
    view.setPalette(QPalette());

    // A hidden header: the main view takes its place, the line stays; the
    // pane follows the strip by itself as it goes, comes back and grows.
    view.show();
    header->hide();
    EXPECT_EQ(view.mainView()->geometry(), QRect(0, 16, 240, 143));
    header->show();
    EXPECT_EQ(view.mainView()->geometry(), WABGroupLayout::nmFrames(view.size(), 22, {}, {}).mainView);
    header->resize(240, 30);
    EXPECT_EQ(header->geometry(), QRect(0, 17, 240, 30));
    EXPECT_EQ(view.mainView()->geometry(), WABGroupLayout::nmFrames(view.size(), 30, {}, {}).mainView);
    EXPECT_NE(view.mainView()->geometry(), WABGroupLayout::nmFrames(view.size(), 22, {}, {}).mainView);
}

TEST(GroupViews, RenderedPanes)
{
    WABGroupView group(QStringLiteral("Details"), new QListView);
    group.setDrawBackground(true);
    group.resize(220, 120);
    const QImage drawn = group.grab().toImage();
    saveGalleryImage(QStringLiteral("group-view"), drawn);
    EXPECT_EQ(drawn.pixelColor(100, 119), WABGroupView::lineGrey());

    WABBlueGroupView blue(QString(), new QListView);
    blue.resize(220, 120);
    blue.layoutViews();
    EXPECT_TRUE(blue.pluginTitleView()->isHidden());
    EXPECT_EQ(blue.contentView()->geometry(), QRect(0, 0, 220, 119));

    WABHeaderView header;
    header.resize(200, 22);
    const QImage strip = header.grab().toImage();
    saveGalleryImage(QStringLiteral("header-view"), strip);
    EXPECT_EQ(strip.pixelColor(10, 21), WABGroupView::lineGrey());
    EXPECT_GT(qGray(strip.pixel(10, 0)), qGray(strip.pixel(10, 20)));
}

} // namespace

namespace {

// Counts the paint events of a widget tree.
class GroupPaintCounter : public QObject
{
public:
    explicit GroupPaintCounter(QWidget *root) : m_root(root) { qApp->installEventFilter(this); }
    ~GroupPaintCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == m_root || m_root->isAncestorOf(widget)))
            ++count;
        return false;
    }

private:
    QWidget *m_root;
};

} // namespace

TEST(GroupViews, PanesLeftAloneDoNotPaintAgain)
{
    WABGroupView plain(QStringLiteral("Contacts"), new QTableView);
    plain.setEdited(true);
    WABProjectGroupView project(QStringLiteral("Steps"), new QWidget, new QWidget);
    project.setBottomHeight(24);
    for (QWidget *pane : {static_cast<QWidget *>(&plain), static_cast<QWidget *>(&project)}) {
        pane->resize(400, 320);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
        // What the showing asked for runs, and its paints are done, before counting.
        QCoreApplication::sendPostedEvents();
        pane->repaint();
        GroupPaintCounter paints(pane);
        // No repaint within the wait.
        QTest::qWait(300);
        EXPECT_EQ(paints.count, 0) << pane->metaObject()->className() << " painted itself again";
        // Setting a title colour it already has asks for nothing either.
        auto *group = static_cast<WABGroupView *>(pane);
        group->titleTextField()->setInvertColors(group->titleTextField()->invertColors());
        // No repaint within the wait.
        QTest::qWait(50);
        EXPECT_EQ(paints.count, 0);
    }
}
