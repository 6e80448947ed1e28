#include "ProjectBrowserFixture.h"
#include "WABProjectFilterArrayController.h"
#include "WABProjectFilterController.h"
#include "WABProjectFilterRows.h"
#include "WABProjectGroup.h"
#include "WTKTableView.h"
#include "WTKSplitView.h"
#include "WFKColorAdditions.h"

#include "platform/testmain/GalleryHelper.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProjectFilter : public ProjectBrowserFixture
{
protected:
    void TearDown() override
    {
        WABCategorySortDescriptor::setCategoryOrder({});
        ProjectBrowserFixture::TearDown();
    }
    WABProjectGroup *row(const QString &name, int order, const QString &reference = {}, bool selectable = true)
    {
        auto *group = context()->insertNewObject<WABProjectGroup>(QStringLiteral("ProjectGroup"));
        group->setName(name);
        group->setOrder(order);
        group->setIsSelectable(selectable);
        if (!reference.isEmpty())
            group->setReference(reference);
        context()->assignObjectToPersistentStore(group, manager->inMemoryStore());
        return group;
    }
    static QStringList names(const QVariantList &rows)
    {
        QStringList result;
        for (const QVariant &object : rows)
            result << qobject_cast<WABProjectGroup *>(object.value<QObject *>())->name();
        return result;
    }
};

TEST_F(ProjectFilter, FixedRowsMadeOnceHeaderThenAllProjectsSelected)
{
    WABProjectFilterController filter;
    filter.setProjectManager(manager.get());
    filter.filterView();
    filter.setupProjectFilterArrayController();
    filter.setupProjectFilterNodes();
    filter.setupProjectFilterNodes();
    WABProjectFilterArrayController *rows = filter.projectsFilterArrayController();
    EXPECT_EQ(names(rows->arrangedObjects()), (QStringList{QStringLiteral("FILTER"), QStringLiteral("All Projects")}));
    EXPECT_EQ(rows->selectionIndex(), 1);
    EXPECT_FALSE(filter.shouldSelectRow(0));
    EXPECT_TRUE(filter.shouldSelectRow(1));
    EXPECT_EQ(filter.heightOfRow(0), 20);
    EXPECT_EQ(filter.projectFilterTableView()->verticalHeader()->sectionSize(0), 20);
    EXPECT_TRUE(alerts.isEmpty());

    // Another store gets rows only while the controller's own are missing,
    // and the controller keeps none of them.
    platform::ObjectStoreError error;
    auto other = WABProjectManager::create(QString(), &error);
    ASSERT_TRUE(other);
    WABProjectGroup *ownHeader = filter.filtersGroup();
    rows->setAvoidsEmptySelection(false);
    rows->setSelectionIndex(-1);
    ASSERT_EQ(rows->selectionIndex(), -1);
    filter.setupProjectFilterNodesWithModel(other.get());
    EXPECT_EQ(filter.filtersGroup(), ownHeader);
    EXPECT_EQ(rows->selectionIndex(), 1) << "the own list comes back to All Projects";
    platform::FetchRequest request(QStringLiteral("ProjectGroup"));
    EXPECT_TRUE(other->managedObjectContext()->executeFetchRequest(request, &error).isEmpty());

    WABProjectFilterController fresh;
    fresh.setupProjectFilterNodesWithModel(other.get());
    EXPECT_EQ(fresh.filtersGroup(), nullptr) << "rows made for another store are not kept";
    EXPECT_EQ(other->managedObjectContext()->executeFetchRequest(request, &error).size(), 2);
}

TEST_F(ProjectFilter, CategoryFiltersFormOneBlockInTheCategoryOrder)
{
    WABCategorySortDescriptor::setCategoryOrder([](qint16) {
        return QStringList{QStringLiteral("0"), QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("urgent")};
    });
    WABProjectFilterArrayController rows;
    rows.setRowSortDescriptors(
        {platform::SortDescriptor(QStringLiteral("order"), false), platform::SortDescriptor(QStringLiteral("name"))});
    rows.setContent({QVariant::fromValue<QObject *>(row(QStringLiteral("FILTER"), 10, {}, false)),
                     QVariant::fromValue<QObject *>(row(QStringLiteral("All Projects"), 9)),
                     QVariant::fromValue<QObject *>(row(QStringLiteral("Late"), 4)),
                     QVariant::fromValue<QObject *>(row(QStringLiteral("Alpha urgent"), 2, QStringLiteral("urgent"))),
                     QVariant::fromValue<QObject *>(row(QStringLiteral("Zed work"), 2, QStringLiteral("work"))),
                     QVariant::fromValue<QObject *>(row(QStringLiteral("Bee home"), 2, QStringLiteral("home"))),
                     QVariant::fromValue<QObject *>(row(QStringLiteral("Aa home"), 2, QStringLiteral("home"))),
                     QVariant::fromValue<QObject *>(row(QStringLiteral("Ann"), 0, QStringLiteral("p")))});
    EXPECT_EQ(names(rows.arrangedObjects()),
              (QStringList{QStringLiteral("FILTER"), QStringLiteral("All Projects"), QStringLiteral("Late"),
                           QStringLiteral("Aa home"), QStringLiteral("Bee home"), QStringLiteral("Zed work"),
                           QStringLiteral("Alpha urgent"), QStringLiteral("Ann")}));
}

TEST_F(ProjectFilter, RowLooksAndHeights)
{
    using WABProjectFilterRows::Image;
    WABProjectGroup *header = row(QStringLiteral("CATEGORIES"), 3, {}, false);
    WABProjectGroup *person = row(QStringLiteral("Ann"), 0, QStringLiteral("p"));
    WABProjectGroup *company = row(QStringLiteral("Acme"), 0, QStringLiteral("c"));
    WABProjectGroup *contact = row(QStringLiteral("Someone"), 0, QStringLiteral("x"));
    WABProjectGroup *smart = row(QStringLiteral("Late"), 4);
    WABProjectGroup *all = row(QStringLiteral("All Projects"), 9);
    WABProjectGroup *category = row(QStringLiteral("Work"), 2, QStringLiteral("work"));
    smart->setSearch(QStringLiteral("web"));
    smart->setSearchPredicate(smart->createSearchPredicate());

    const auto atTop = WABProjectFilterRows::look(0, header);
    const auto below = WABProjectFilterRows::look(4, header);
    EXPECT_TRUE(atTop.groupPattern && atTop.bold && atTop.topAligned);
    EXPECT_EQ(atTop.topOffset, 5);
    EXPECT_EQ(below.topOffset, 10);
    EXPECT_EQ(atTop.tabulationWidth, 0);
    EXPECT_EQ(WABProjectFilterRows::rowHeight(0, header), 20);
    EXPECT_EQ(WABProjectFilterRows::rowHeight(4, header), 24);
    EXPECT_EQ(WABProjectFilterRows::rowHeight(4, person), 20);
    EXPECT_EQ(WABProjectFilterRows::rowHeight(7, nullptr), 24) << "past the end";

    const struct
    {
        WABProjectGroup *group;
        Image image;
        bool second;
        bool magnifier;
    } cases[] = {
        {person, Image::Person, true, false},   {company, Image::Company, true, false},
        {contact, Image::GenericPerson, false, false}, {smart, Image::SmartFilter, false, true},
        {all, Image::AllProjects, false, false}, {category, Image::None, false, false},
    };
    for (const auto &c : cases) {
        const auto look = WABProjectFilterRows::look(3, c.group);
        EXPECT_EQ(look.image, c.image) << c.group->name().toStdString();
        EXPECT_EQ(look.secondActionShown, c.second) << c.group->name().toStdString();
        EXPECT_EQ(look.actionShown, c.magnifier) << c.group->name().toStdString();
        EXPECT_EQ(look.tabulationWidth, 16);
    }
}

// The list as the user meets it: icons, the Find button on a row with a
// search, headers that a click or an arrow key cannot select, and the
// double click and the row buttons reaching the filter controller.
TEST_F(ProjectFilter, TheListDrawsItsRowsAndKeepsHeadersUnselectable)
{
    class Filter : public WABProjectFilterController
    {
    public:
        int doubleClicks = 0;
        int buttonClicks = 0;
        void doubleActionActivated(QObject *) override { ++doubleClicks; }
        void clickActionActivated(QObject *) override { ++buttonClicks; }
    } filter;
    filter.setProjectManager(manager.get());
    WTKSplitView *view = filter.filterView();
    filter.setupProjectFilterArrayController();
    filter.setupProjectFilterNodes();
    WABProjectGroup *smart = row(QStringLiteral("Late"), 4);
    smart->setSearch(QStringLiteral("web"));
    smart->setSearchPredicate(smart->createSearchPredicate());
    row(QStringLiteral("Work"), 2, QStringLiteral("work"));
    row(QStringLiteral("CONTACTS"), 1, {}, false);
    row(QStringLiteral("Ann"), 0, QStringLiteral("p"));
    row(QStringLiteral("Acme"), 0, QStringLiteral("c"));
    filter.projectsFilterArrayController()->fetch();
    QCoreApplication::processEvents();
    WABProjectFilterArrayController *rows = filter.projectsFilterArrayController();
    ASSERT_EQ(names(rows->arrangedObjects()),
              (QStringList{QStringLiteral("FILTER"), QStringLiteral("All Projects"), QStringLiteral("Late"),
                           QStringLiteral("Work"), QStringLiteral("CONTACTS"), QStringLiteral("Acme"),
                           QStringLiteral("Ann")}));
    QImage all(16, 16, QImage::Format_ARGB32_Premultiplied);
    all.fill(QColor(200, 40, 40));
    filter.setAllProjectImage(all);

    view->resize(227, 260);
    view->show();
    WTKTableView *table = filter.projectFilterTableView();
    QCoreApplication::processEvents();
    const QImage shot = galleryGrab(*table->viewport());
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("project-filter-list"), shot));
    const auto rowRect = [&](int r) { return table->visualRect(table->model()->index(r, 0)); };
    const auto inkIn = [&](const QRect &area, const std::function<bool(const QColor &)> &test) {
        const qreal ratio = shot.devicePixelRatio();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(shot.pixelColor(QPoint(x, y) * ratio)))
                    return true;
        return false;
    };
    const auto iconArea = [&](int r) { return QRect(rowRect(r).left(), rowRect(r).top(), 24, rowRect(r).height()); };
    const auto red = [](const QColor &c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
    const auto coloured = [](const QColor &c) { return c.saturation() > 60; };
    const auto dark = [](const QColor &c) { return c.lightness() < 140; };
    EXPECT_TRUE(inkIn(iconArea(1), red)) << "the all row shows the module's icon";
    EXPECT_TRUE(inkIn(iconArea(2), coloured)) << "smart filter icon";
    EXPECT_TRUE(inkIn(iconArea(6), coloured)) << "person icon";
    EXPECT_FALSE(inkIn(iconArea(3), coloured)) << "a category row has no icon";
    const QRect rightEnd(rowRect(2).right() - 20, rowRect(2).top(), 20, rowRect(2).height());
    EXPECT_TRUE(inkIn(rightEnd, dark)) << "the Find button of a row with a search";
    const QRect plainEnd(rowRect(3).right() - 20, rowRect(3).top(), 20, rowRect(3).height());
    EXPECT_FALSE(inkIn(plainEnd, dark)) << "no Find button without a search";
    EXPECT_EQ(table->verticalHeader()->sectionSize(4), 24) << "a header below the first row";
    // Below the last row the column keeps the mail-like list colour (its
    // paler form in an inactive window), and never scrolls sideways.
    const QColor below = shot.pixelColor(QPoint(rowRect(6).center().x(), rowRect(6).bottom() + 12) * shot.devicePixelRatio());
    EXPECT_TRUE(below == WFKColorAdditions::mailLikeBackgroundColor()
                || below == WFKColorAdditions::mailInactiveLikeBackgroundColor())
        << below.name().toStdString();
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Clicks and keys.
    ASSERT_EQ(rows->selectionIndex(), 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowRect(4).center());
    EXPECT_EQ(rows->selectionIndex(), 1) << "a click on a header leaves the selection";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowRect(0).center());
    EXPECT_EQ(rows->selectionIndex(), 1) << "nor on the top header";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowRect(3).center() - QPoint(40, 0));
    EXPECT_EQ(rows->selectionIndex(), 3);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(rows->selectionIndex(), 5) << "the arrow key steps over the header";
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(rows->selectionIndex(), 3);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(rows->selectionIndex(), 1) << "no selectable row above: the selection stays";

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowRect(5).center() - QPoint(40, 0));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowRect(5).center() - QPoint(40, 0));
    EXPECT_EQ(filter.doubleClicks, 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rightEnd.center());
    EXPECT_EQ(filter.buttonClicks, 1) << "the Find button reaches the filter controller";
}

} // namespace
