// What the projects tab draws, rendered offscreen and checked by pixels.

#include "ProjectsModuleFixture.h"

#include "WABProjectController.h"
#include "WABProjectFilterCell.h"
#include "WABProjectGanttBlock.h"
#include "WABProjectGanttDataSource.h"
#include "WABProjectGanttGeometry.h"
#include "WABProjectGanttView.h"
#include "WABProjectListModel.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectPluginController.h"
#include "WABProjectTextCell.h"

#include "WABProjectGroup.h"
#include "WABProjectResource.h"
#include "WABProjectTableView.h"
#include "WTKTableView.h"

#include "platform/foundation/Log.h"
#include "platform/testmain/GalleryHelper.h"

#include <QHeaderView>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

bool isRed(const QColor &c)
{
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

bool isDark(const QColor &c)
{
    return c.lightness() < 90;
}

// The height of the dark ink (text) in an area of an image; 0 for none.
int inkHeight(const QImage &image, const QRect &area)
{
    int top = area.bottom(), bottom = area.top();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 150) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    return top <= bottom ? bottom - top + 1 : 0;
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
    // The priority column draws the level squares: four orange ones for the
    // level-4 project, none for a project without a priority.
    const int priority = int(columns.indexOf(QStringLiteral("priority")));
    const auto isOrange = [](const QColor &c) {
        return c.red() > 200 && c.green() > 90 && c.green() < 190 && c.blue() < 110;
    };
    const auto priorityCell = [&](int row) {
        return table->visualRect(list->listModel()->index(row, priority)).translated(table->viewport()->pos());
    };
    EXPECT_TRUE(hasColour(image, priorityCell(1), isOrange)) << "the level-4 project shows orange squares";
    EXPECT_FALSE(hasColour(image, priorityCell(0), isOrange));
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
    // Its name in the lists' small size: the ink of "Ann Lee" right of the
    // person's picture is no taller than an 11-pixel capital (a 15-pixel
    // one is 11 high).
    const int name = inkHeight(side, QRect(QPoint(contact.left() + 40, contact.top()),
                                           QPoint(WABProjectFilterCell::buttonRect(contact).left() - 3, contact.bottom())));
    ASSERT_GT(name, 0) << "no name drawn";
    EXPECT_LE(name, 9);

    // The sources above (Projects, Archived Projects, Trash) in that size
    // too: the ink of "Trash", right of its picture.
    QWidget *pane = module->pluginController()->pluginView();
    pane->resize(200, 140);
    auto *sources = pane->findChild<QListWidget *>();
    ASSERT_NE(sources, nullptr);
    ASSERT_EQ(sources->count(), 3);
    sources->doItemsLayout();
    const QImage box = sources->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-sources"), box);
    const QRect trash = sources->visualItemRect(sources->item(2)).translated(sources->viewport()->pos());
    const int trashInk = inkHeight(box, trash.adjusted(28, 0, -6, 0));
    ASSERT_GT(trashInk, 0) << "no name drawn";
    EXPECT_LE(trashInk, 9);
}

TEST(ProjectsModuleListCell, PicturesTakeTheirSlicesAndASelectedRowIsWhiteOnlyWhileTheListHasTheFocus)
{
    using Cell = WABProjectTextCell;
    // A 48-point picture is kept at 24; in a 32-point row it sits 4 below the
    // top, 3 from the left, and the title starts 24 + 6 + 3 points in.
    const QImage square = [] {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }();
    EXPECT_EQ(Cell::cellImage(square).size(), QSize(24, 24));
    EXPECT_EQ(Cell::cellImage(QImage(60, 30, QImage::Format_ARGB32)).size(), QSize(24, 12));
    EXPECT_TRUE(Cell::cellImage(QImage()).isNull());
    const struct
    {
        const char *what;
        QRect cell;
        QSize image, statusImage;
        QRect imageAt, statusAt, text;
    } layouts[] = {
        {"no pictures", QRect(0, 0, 200, 32), {}, {}, {}, {}, QRect(0, 0, 200, 32)},
        {"a picture at the left", QRect(0, 0, 200, 32), {24, 24}, {}, QRect(3, 4, 24, 24), {}, QRect(30, 0, 170, 32)},
        {"both, in a cell further right", QRect(10, 64, 200, 32), {24, 12}, {16, 16}, QRect(13, 74, 24, 12),
         QRect(191, 72, 16, 16), QRect(40, 64, 148, 32)},
        {"a picture higher than an odd row", QRect(0, 0, 100, 17), {}, {20, 20}, {}, QRect(77, -1, 20, 20),
         QRect(0, 0, 74, 17)},
    };
    for (const auto &row : layouts) {
        const Cell::SummaryLayout layout = Cell::summaryLayout(row.cell, row.image, row.statusImage);
        EXPECT_EQ(layout.image, row.imageAt) << row.what;
        EXPECT_EQ(layout.statusImage, row.statusAt) << row.what;
        EXPECT_EQ(layout.text, row.text) << row.what;
    }
    EXPECT_EQ(Cell::titleRect(Cell::summaryLayout(QRect(0, 0, 200, 32), {24, 24}, {}).text, 14).left(), 33);

    const struct
    {
        bool highlighted, focused;
        QColor text, subTitle;
        QColor title, sub;
    } colours[] = {
        {true, true, Qt::red, Qt::blue, Qt::white, Qt::white},
        {true, false, Qt::red, Qt::blue, Qt::black, Qt::black},
        {false, true, Qt::red, Qt::blue, Qt::red, Qt::blue},
        {false, false, QColor(), QColor(), Qt::black, QColor(128, 128, 128)},
    };
    for (const auto &row : colours) {
        const Cell::LineColors got = Cell::lineColors(row.highlighted, row.focused, row.text, row.subTitle);
        EXPECT_EQ(got.title, row.title) << row.highlighted << row.focused;
        EXPECT_EQ(got.subTitle, row.sub) << row.highlighted << row.focused;
    }
    QFont thirteen;
    thirteen.setPointSize(13);
    EXPECT_EQ(Cell::subTitleFont(thirteen).pointSizeF(), 12.0);
    // The list's row sizes are pixels: the process line is a pixel smaller,
    // not the smallest point there is.
    QFont elevenPixels;
    elevenPixels.setPixelSize(11);
    EXPECT_EQ(Cell::subTitleFont(elevenPixels).pixelSize(), 10);

    // Drawn: a selected row, then the same row in the focused list, then not
    // selected; the pictures at the left (red) and right (green).
    QImage status(16, 16, QImage::Format_ARGB32);
    status.fill(Qt::green);
    const QColor selection(56, 117, 215);
    QImage rows(260, 96, QImage::Format_ARGB32);
    rows.fill(Qt::white);
    QPainter painter(&rows);
    QFont font;
    font.setPointSize(11);
    for (int i = 0; i < 3; ++i) {
        const QRect cell(0, i * 32, 260, 32);
        if (i < 2)
            painter.fillRect(cell, selection);
        Cell::Summary summary;
        summary.title = QStringLiteral("A house to build before the winter comes");
        summary.subTitle = QStringLiteral("Build - 3 steps - the walls, the roof and the windows");
        summary.image = Cell::cellImage(square);
        summary.statusImage = status;
        summary.font = font;
        summary.titleFont = font;
        summary.titleFont.setBold(true);
        summary.highlighted = i < 2;
        summary.focused = i == 1;
        Cell::drawSummary(&painter, cell, summary);
    }
    painter.end();
    saveGalleryImage(QStringLiteral("projects-list-cell"), rows);

    const auto count = [&rows](const QRect &area, const std::function<bool(const QColor &)> &test) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += test(rows.pixelColor(x, y)) ? 1 : 0;
        return found;
    };
    const auto isWhite = [](const QColor &c) { return c.lightness() > 235; };
    const auto isBlack = [](const QColor &c) { return c.lightness() < 50; };
    for (int i = 0; i < 3; ++i) {
        const int top = i * 32;
        EXPECT_EQ(count(QRect(3, top + 4, 24, 24), isRed), 24 * 24) << "row " << i;
        EXPECT_EQ(count(QRect(0, top, 3, 32), isRed) + count(QRect(27, top, 6, 32), isRed), 0) << "row " << i;
        EXPECT_EQ(count(QRect(241, top + 8, 16, 16), [](const QColor &c) { return c.green() > 200 && c.red() < 60; }),
                  16 * 16)
            << "row " << i;
        // The texts run between the pictures.
        const QRect title(33, top + 1, 200, 14), sub(33, top + 17, 200, 14);
        if (i == 0) {
            EXPECT_GT(count(title, isBlack), 20) << "selected in an unfocused list: black";
            EXPECT_GT(count(sub, isBlack), 10);
            EXPECT_EQ(count(title, isWhite), 0);
        } else if (i == 1) {
            EXPECT_GT(count(title, isWhite), 20) << "selected in the focused list: white";
            EXPECT_GT(count(sub, isWhite), 10);
            EXPECT_EQ(count(title, isBlack), 0);
        } else {
            EXPECT_GT(count(title, isBlack), 20);
            EXPECT_EQ(count(sub, isBlack), 0) << "the subtitle is grey";
        }
    }
}

// The subtitle is a unit under the cell's font, the summary's bold title
// font, not under the list's smaller text.
TEST(ProjectsModuleListCell, TheSubtitleIsAUnitUnderTheTitlesFont)
{
    using Cell = WABProjectTextCell;
    QImage row(260, 32, QImage::Format_ARGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    Cell::Summary summary;
    summary.title = QStringLiteral("Roof");
    summary.subTitle = QStringLiteral("HHHH");
    summary.font.setPixelSize(6);
    summary.titleFont.setPixelSize(15);
    summary.titleFont.setBold(true);
    Cell::drawSummary(&painter, row.rect(), summary);
    painter.end();
    // "HHHH" in a 14-pixel face is about 10 pixels high; in a 5-pixel one 4.
    EXPECT_GE(inkHeight(row, QRect(0, 16, 260, 16)), 8);
}

// A line too long for its width: the title keeps its start and ends in an
// ellipsis, the subtitle keeps both its start and its end; a line that fits
// is drawn whole.
TEST(ProjectsModuleListCell, ALongTitleIsCutAtItsEndAndALongSubtitleInItsMiddle)
{
    using Cell = WABProjectTextCell;
    QFont font;
    font.setPixelSize(12);
    const QString ellipsis(QChar(0x2026));
    const QString longText = QStringLiteral("Begin") + QString(60, QLatin1Char('m')) + QStringLiteral("Final");
    const int narrow = QFontMetrics(font).horizontalAdvance(QStringLiteral("Begin mmmmmmmm Final"));
    struct Case
    {
        const char *what;
        QString (*line)(const QString &, const QFont &, int);
        QString text;
        int width;
        bool cut;
        bool keepsEnd;
    };
    const Case cases[] = {
        {"long title", &Cell::titleLine, longText, narrow, true, false},
        {"long subtitle", &Cell::subTitleLine, longText, narrow, true, true},
        {"short title", &Cell::titleLine, QStringLiteral("Roof"), narrow, false, true},
        {"short subtitle", &Cell::subTitleLine, QStringLiteral("Roof"), narrow, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = c.line(c.text, font, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), c.width);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Begin"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(ellipsis)) << shown.toStdString();
        EXPECT_EQ(shown.endsWith(QStringLiteral("Final")), c.keepsEnd) << shown.toStdString();
        EXPECT_EQ(shown.endsWith(ellipsis), !c.keepsEnd) << shown.toStdString();
    }
}

TEST(ProjectsModuleGantt, TheRangeAndTheBlocksRunFromTheFirstDayToTheLastDayExcluded)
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
        QList<int> durations;
    } table[] = {
        {"no projects: a week from today", {}, today, 7, 0, 0, {}, {}},
        {"a project of one day spans no column",
         {{today.addDays(2), today.addDays(2), 0}},
         today, 7, 0, 0,
         {QRect(200, 24, 0, 24)}, {0}},
        {"three days from its first to its last",
         {{today, today.addDays(3), 0}},
         today, 7, 0, 0,
         {QRect(0, 24, 300, 24)}, {3}},
        {"items push the block down: 2 tasks and 1 event, then none",
         {{today, today.addDays(1), 3}, {today, today.addDays(1), 0}},
         today, 7, 0, 0,
         {QRect(0, 96, 100, 24), QRect(0, 120, 100, 24)}, {1, 1}},
        {"begun earlier: the range starts on its first day, scrolled to 3 columns before today",
         {{today.addDays(-5), today.addDays(1), 0}},
         today.addDays(-5), 12, 5, 200,
         {QRect(0, 24, 600, 24)}, {6}},
        {"begun on the last day of the previous year",
         {{QDate(2026, 1, 3), QDate(2026, 1, 5), 0}, {QDate(2025, 12, 31), QDate(2026, 1, 1), 0}},
         QDate(2025, 12, 31), 76, 69, 6600,
         {QRect(300, 24, 200, 24), QRect(0, 48, 100, 24)}, {2, 1}},
        {"ending beyond next week: the range reaches its last day, which has no column",
         {{today, today.addDays(12), 0}},
         today, 12, 0, 0,
         {QRect(0, 24, 1200, 24)}, {12}},
        {"ending before it starts: no width",
         {{today.addDays(4), today.addDays(1), 0}},
         today, 7, 0, 0,
         {QRect(400, 24, 0, 24)}, {-3}},
        {"no dates: today",
         {{QDate(), QDate(), 0}},
         today, 7, 0, 0,
         {QRect(0, 24, 0, 24)}, {0}},
    };
    for (const auto &row : table) {
        const WABProjectGanttGeometry::Layout layout = WABProjectGanttGeometry::layout(row.projects, today);
        EXPECT_EQ(layout.left, row.left) << row.what;
        EXPECT_EQ(layout.days, row.days) << row.what;
        EXPECT_EQ(layout.todayIndex, row.todayIndex) << row.what;
        EXPECT_EQ(layout.scrollX, row.scrollX) << row.what;
        EXPECT_EQ(layout.blocks, row.blocks) << row.what;
        EXPECT_EQ(layout.durations, row.durations) << row.what;
    }
}

namespace {

// Projects given as (first day, last day, items, title).
class GanttProjects : public WABProjectGanttDataSource
{
public:
    struct Row
    {
        QDate start;
        QDate end;
        int items;
        QString title;
    };
    QList<Row> rows;

    int numberOfProjectsForGanttView(WABProjectGanttView *) override { return int(rows.size()); }
    int numberOfItemsForProjectIndex(int index, WABProjectGanttView *) override { return rows.at(index).items; }
    QDate startComponentsForProjectIndex(int index, WABProjectGanttView *) override { return rows.at(index).start; }
    QDate endComponentsForProjectIndex(int index, WABProjectGanttView *) override { return rows.at(index).end; }
    QString projectTitleForProjectIndex(int index, WABProjectGanttView *) override { return rows.at(index).title; }
};

} // namespace

// In an area wider than its days the time line keeps its own width: the
// header line and the columns stop at the last day. Today's column is the
// list panes' blue at half strength, and each reload is logged.
TEST(ProjectsModuleGantt, TheTimeLineKeepsTheWidthOfItsDaysAndTintsTodayInTheListBlue)
{
    const QDate today(2026, 3, 10);
    GanttProjects projects;
    projects.rows = {{today.addDays(-1), today.addDays(2), 0, QStringLiteral("Alpha")}};
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *gantt = new WABProjectGanttView();
    gantt->setDataSource(&projects);
    area.setWidget(gantt);
    area.resize(1500, 200);
    area.show();

    static QStringList logged;
    logged.clear();
    platform::setLogSink([](const QString &line) { logged << line; });
    gantt->reloadData(today);
    gantt->reloadData(today);
    platform::setLogSink(nullptr);
    EXPECT_EQ(logged.filter(QStringLiteral("--- reloadData ---")).size(), 2) << logged.join(u'|').toStdString();

    QCoreApplication::processEvents();
    ASSERT_EQ(gantt->numberOfDays(), 8) << "from yesterday to a week from today";
    EXPECT_GT(area.viewport()->width(), 800);
    EXPECT_EQ(gantt->width(), 800) << "not stretched to the area";
    EXPECT_EQ(gantt->todayIndex(), 1);
    EXPECT_EQ(area.horizontalScrollBar()->value(), 0);

    saveGalleryImage(QStringLiteral("projects-gantt-wide-area"), area.grab().toImage());
    const QImage drawn = gantt->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    const QColor tint = drawn.pixelColor(QPoint(150, 150) * ratio);
    // (214, 221, 229) at half over white.
    EXPECT_NEAR(tint.red(), 234, 2);
    EXPECT_NEAR(tint.green(), 238, 2);
    EXPECT_NEAR(tint.blue(), 242, 2);
    EXPECT_EQ(drawn.pixelColor(QPoint(550, 150) * ratio), QColor(Qt::white)) << "another day";
    EXPECT_EQ(drawn.pixel(QPoint(550, 24) * ratio), qRgb(230, 230, 230)) << "the header's line, white 0.9";
    EXPECT_EQ(drawn.width(), qRound(800 * ratio));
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
