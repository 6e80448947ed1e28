// What the projects tab draws, rendered offscreen and checked by pixels.

#include "ProjectsModuleFixture.h"

#include "WABProjectController.h"
#include "WABProjectFilterCell.h"
#include "WABProjectGanttBlock.h"
#include "WABProjectGanttGeometry.h"
#include "WABProjectGanttView.h"
#include "WABProjectListModel.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectTextCell.h"

#include "WABProjectGroup.h"
#include "WABProjectResource.h"
#include "WABProjectTableView.h"
#include "WTKTableView.h"

#include "platform/testmain/GalleryHelper.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

bool hasColour(const QImage &image, const QRect &area, const std::function<bool(const QColor &)> &test)
{
    const qreal ratio = image.devicePixelRatio();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(QPoint(x, y) * ratio)))
                return true;
    return false;
}

bool isRed(const QColor &c)
{
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

bool isDark(const QColor &c)
{
    return c.lightness() < 90;
}

} // namespace

class ProjectsModuleRenderingTest : public ProjectsModuleFixture
{
protected:
    void TearDown() override
    {
        module.reset();
        list.reset();
        ProjectsModuleFixture::TearDown();
    }
    std::unique_ptr<WABProjectLocalController> list;
    std::unique_ptr<WABProjectController> module;
};

TEST_F(ProjectsModuleRenderingTest, TheListDrawsTwoLineRowsAndOverdueMarks)
{
    openModel();
    const QDateTime now = QDateTime::currentDateTime();
    WABProject *late = newProject(QStringLiteral("A late project"));
    late->setStatus(WABProjectInProgress);
    late->setDtend(now.addDays(-3));
    late->setNote(QStringLiteral("Call the printer"));
    addStep(late, QStringLiteral("Plan"));
    WABProject *fine = newProject(QStringLiteral("B on time"));
    fine->setDtend(now.addDays(10));
    fine->setPriority(4);
    WABProject *held = newProject(QStringLiteral("C on hold"));
    held->setStatus(WABProjectOnHold);
    auto *ann = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
    context()->assignObjectToPersistentStore(ann, model->projectManager()->primaryStore());
    ann->setUniqueId(QStringLiteral("ann"));
    ann->setObjectForKey(fine->entireProcessStep(), QStringLiteral("step"));
    ASSERT_TRUE(model->saveDataSource());
    list = std::make_unique<WABProjectLocalController>(model.get());
    list->localFilterController()->setContactLookup([](const QString &) -> WABProjectSidebarRows::Contact {
        return {QStringLiteral("Ann Lee"), QLatin1Char('p')};
    });
    module = std::make_unique<WABProjectController>(model.get(), list.get());
    module->applicationIsStarting();

    WABProjectTableView *table = list->projectTableView();
    QWidget *view = module->projectMainView();
    view->resize(1100, 360);
    view->show();
    table->resize(760, 200);
    const QImage image = table->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-list"), image);

    ASSERT_EQ(list->arrangedObjects().size(), 3);
    const QStringList columns = list->listModel()->columnKeyPaths();
    const int overdue = int(columns.indexOf(QStringLiteral("overdue")));
    const int summary = int(columns.indexOf(QStringLiteral("summary")));
    const QRect lateOverdue = table->visualRect(list->listModel()->index(0, overdue)).translated(table->viewport()->pos());
    const QRect fineOverdue = table->visualRect(list->listModel()->index(1, overdue)).translated(table->viewport()->pos());
    EXPECT_EQ(lateOverdue.height(), 32) << "rows are 32 points high";
    EXPECT_TRUE(hasColour(image, lateOverdue, isRed)) << "the late project has the red mark";
    EXPECT_FALSE(hasColour(image, fineOverdue, isRed));
    const int note = int(columns.indexOf(QStringLiteral("hasNote")));
    const auto isYellow = [](const QColor &c) { return c.red() > 200 && c.green() > 180 && c.blue() < 160; };
    EXPECT_TRUE(hasColour(image, table->visualRect(list->listModel()->index(0, note)).translated(table->viewport()->pos()),
                          isYellow))
        << "the project with a comment has the note mark";
    EXPECT_FALSE(hasColour(image, table->visualRect(list->listModel()->index(1, note)).translated(table->viewport()->pos()),
                           isYellow));
    const QRect heldOverdue = table->visualRect(list->listModel()->index(2, overdue)).translated(table->viewport()->pos());
    EXPECT_TRUE(hasColour(image, heldOverdue, isDark)) << "the project on hold has the pause mark";

    // Two lines: text in the top half and in the bottom half of the summary cell.
    const QRect cell = table->visualRect(list->listModel()->index(0, summary)).translated(table->viewport()->pos());
    EXPECT_TRUE(hasColour(image, QRect(cell.left(), cell.top() + 2, cell.width(), 13), isDark));
    EXPECT_TRUE(hasColour(image, QRect(cell.left(), cell.top() + 17, cell.width(), 13),
                          [](const QColor &c) { return c.lightness() < 200 && qAbs(c.red() - c.blue()) < 20; }))
        << "the process line under the title";
    EXPECT_EQ(WABProjectTextCell::titleRect(QRect(0, 0, 100, 32), 14), QRect(3, 1, 94, 14));
    EXPECT_EQ(WABProjectTextCell::subTitleRect(QRect(0, 0, 100, 32), 12), QRect(3, 18, 94, 12));

    // The sidebar: its contact row with its mark.
    WTKTableView *sidebar = list->filterController()->projectFilterTableView();
    sidebar->resize(220, 260);
    const QImage side = sidebar->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-sidebar"), side);
    int contactRow = -1;
    const QList<WABProjectGroup *> rows = list->localFilterController()->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->refUID() == QLatin1String("ann"))
            contactRow = i;
    ASSERT_GE(contactRow, 0);
    const QRect contact = sidebar->visualRect(sidebar->model()->index(contactRow, 0)).translated(sidebar->viewport()->pos());
    EXPECT_TRUE(hasColour(side, WABProjectFilterCell::dotRect(contact),
                          [](const QColor &c) { return c.blue() > c.red() + 40; }))
        << "a person's blue mark";
}

TEST(ProjectsModuleGantt, TheRangeAndTheBlocksCoverEveryProjectsDaysFromItsFirstToItsLast)
{
    using Geometry = WABProjectGanttGeometry::Project;
    const QDate today(2026, 3, 10);
    const struct
    {
        const char *what;
        QList<Geometry> projects;
        QDate left;
        int days;
        int todayIndex;
        int scrollX;
        QList<QRect> blocks;
    } table[] = {
        {"no projects: a week from today", {}, today, 7, 0, 0, {}},
        {"a one-day project gets one column",
         {{today.addDays(2), today.addDays(2), 0}},
         today, 7, 0, 0,
         {QRect(200, 24, 100, 24)}},
        {"its end day counts",
         {{today, today.addDays(3), 0}},
         today, 7, 0, 0,
         {QRect(0, 24, 400, 24)}},
        {"items push the block down: 2 tasks and 1 event, then none",
         {{today, today, 3}, {today, today, 0}},
         today, 7, 0, 0,
         {QRect(0, 96, 100, 24), QRect(0, 120, 100, 24)}},
        {"begun earlier: the range starts on its first day, scrolled to 3 columns before today",
         {{today.addDays(-5), today.addDays(1), 0}},
         today.addDays(-5), 12, 5, 200,
         {QRect(0, 24, 700, 24)}},
        {"begun on the last day of the previous year",
         {{QDate(2026, 1, 3), QDate(2026, 1, 5), 0}, {QDate(2025, 12, 31), QDate(2026, 1, 1), 0}},
         QDate(2025, 12, 31), 76, 69, 6600,
         {QRect(300, 24, 300, 24), QRect(0, 48, 200, 24)}},
        {"ending beyond next week: its last day has a column",
         {{today, today.addDays(12), 0}},
         today, 13, 0, 0,
         {QRect(0, 24, 1300, 24)}},
        {"ending before it starts: one column on its first day",
         {{today.addDays(4), today.addDays(1), 0}},
         today, 7, 0, 0,
         {QRect(400, 24, 100, 24)}},
        {"no dates: today",
         {{QDate(), QDate(), 0}},
         today, 7, 0, 0,
         {QRect(0, 24, 100, 24)}},
    };
    for (const auto &row : table) {
        const WABProjectGanttGeometry::Layout layout = WABProjectGanttGeometry::layout(row.projects, today);
        EXPECT_EQ(layout.left, row.left) << row.what;
        EXPECT_EQ(layout.days, row.days) << row.what;
        EXPECT_EQ(layout.todayIndex, row.todayIndex) << row.what;
        EXPECT_EQ(layout.scrollX, row.scrollX) << row.what;
        EXPECT_EQ(layout.blocks, row.blocks) << row.what;
    }
}

TEST_F(ProjectsModuleRenderingTest, PictureHeadersAndATitleEditedInPlace)
{
    openModel();
    WABProject *late = newProject(QStringLiteral("A late project"));
    late->setDtend(QDateTime::currentDateTime().addDays(-3));
    late->setNote(QStringLiteral("Call the printer"));
    newProject(QStringLiteral("B on time"));
    ASSERT_TRUE(model->saveDataSource());
    list = std::make_unique<WABProjectLocalController>(model.get());
    module = std::make_unique<WABProjectController>(model.get(), list.get());
    module->applicationIsStarting();
    WABProjectTableView *table = list->projectTableView();
    QWidget *view = module->projectMainView();
    view->resize(1100, 360);
    view->show();
    table->resize(760, 200);

    const QStringList columns = list->listModel()->columnKeyPaths();
    const int summary = int(columns.indexOf(QStringLiteral("summary")));
    const QModelIndex title = list->listModel()->index(0, summary);
    table->setCurrentIndex(title);
    static_cast<QAbstractItemView *>(table)->edit(title);
    QCoreApplication::processEvents();
    auto *editor = table->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "the title opens in a line editor";
    EXPECT_EQ(editor->text(), QStringLiteral("A late project"));
    const QImage image = table->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-list-headers-editing"), image);

    // Each picture header has its dark drawing, centred in a narrow column.
    QHeaderView *header = table->horizontalHeader();
    for (const char *picture : {"status", "overdue", "hasNote"}) {
        const int column = int(columns.indexOf(QString::fromLatin1(picture)));
        const int left = header->sectionViewportPosition(column) + table->viewport()->x();
        const QRect middle(left + header->sectionSize(column) / 2 - 2, header->y() + 4, 5, header->height() - 8);
        EXPECT_TRUE(hasColour(image, middle, isDark)) << picture;
    }

    editor->setText(QStringLiteral("A project on its way"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(late->summary(), QStringLiteral("A project on its way")) << "Return commits the title";
}
