#include "ProjectBrowserFixture.h"
#include "WABBrowserArtwork.h"
#include "WTKFilterSegmentedControl.h"
#include "WABCategoryPanelController.h"
#include "WABNMGroupView.h"
#include "WABProjectBasicController.h"
#include "WABListDisplay.h"
#include "WABProjectBrowserRules.h"
#include "WABProjectCellDelegate.h"
#include "WABProjectDetailsView.h"
#include "WABProjectDetailsViewController.h"
#include "WABProjectOwnerDetailsView.h"
#include "WABProjectTableView.h"
#include "WABTypeSelect.h"
#include "WTKSplitView.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QTest>

#include <QStyledItemDelegate>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

TEST(ProjectBrowserRules, TypeSelectSearchesFromTheSelectionInTheSortDirection)
{
    const QStringList ascending = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Bêta two"),
                                   QStringLiteral("Delta"), QStringLiteral("Écho"), QStringLiteral("Zulu")};
    const struct
    {
        int selected;
        const char *typed;
        int expected;
    } cases[] = {
        {0, "be", 1},   // below the selection
        {4, "be", 2},   // above it: walks up to the nearest one
        {1, "BETA", 1}, // the selection matches itself, case ignored
        {0, "bet", 1},
        {0, "echo", 4}, // accents ignored
        {0, "xyz", -1},
        {0, "Alphabet", -1}, // longer than every text
        {-1, "be", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABTypeSelect::nextMatchingRow(ascending, c.selected, QString::fromUtf8(c.typed), true),
                  c.expected)
            << c.typed << " from " << c.selected;
    }
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    // Zulu Écho Delta Bêta two Beta Alpha: from Zulu, "be" lies below.
    EXPECT_EQ(WABTypeSelect::nextMatchingRow(descending, 0, QStringLiteral("be"), false), 3);
    EXPECT_EQ(WABTypeSelect::nextMatchingRow(descending, 5, QStringLiteral("de"), false), 2);
    // Full-width letters count as their plain forms.
    EXPECT_EQ(WABTypeSelect::nextMatchingRow(ascending, 0, QStringLiteral("ｄｅ"), true), 3);
}

TEST(ProjectBrowserRules, ColumnsRowSizesAndDates)
{
    for (const char *off : {"status", "overdue", "hasNote", "priority", "dtstart", "dtend", "completedDate", "category"})
        EXPECT_FALSE(WABProjectBrowserRules::allowsTypeSelect(QString::fromLatin1(off))) << off;
    EXPECT_TRUE(WABProjectBrowserRules::allowsTypeSelect(QStringLiteral("summary")));
    EXPECT_TRUE(WABProjectBrowserRules::isEditableColumn(QStringLiteral("priority")));
    EXPECT_TRUE(WABProjectBrowserRules::isEditableColumn(QStringLiteral("status")));
    EXPECT_FALSE(WABProjectBrowserRules::isEditableColumn(QStringLiteral("summary")));

    const struct
    {
        const char *code;
        int regular;
        int bold;
    } sizes[] = {{"0", 11, 12}, {"1", 13, 13}, {"2", 15, 14}, {"", 11, 12}};
    for (const auto &c : sizes) {
        const auto fonts = WABProjectBrowserRules::rowFonts(QString::fromLatin1(c.code));
        EXPECT_EQ(fonts.regularSize, c.regular) << c.code;
        EXPECT_EQ(fonts.boldSize, c.bold) << c.code;
    }
    EXPECT_TRUE(WABProjectBrowserRules::dateCellTitle(QDateTime()).isEmpty());
    EXPECT_FALSE(WABProjectBrowserRules::dateCellTitle(QDateTime::currentDateTime()).isEmpty());
}

// A browser whose save panel answers a fixed path.
class TestBrowser : public WABProjectBasicController
{
public:
    QString path;
    int asked = 0;

protected:
    void askForExportPath(std::function<void(const QString &)> done) override
    {
        ++asked;
        done(path);
    }
};

class ProjectBrowser : public ProjectBrowserFixture
{
protected:
    void SetUp() override
    {
        ProjectBrowserFixture::SetUp();
        for (const char *name : {"Alpha", "Beta", "Gamma"})
            projects << newProject(QString::fromLatin1(name));
        platform::ObjectStoreError error;
        ASSERT_TRUE(manager->saveToArchive(&error));
        browser.setProjectManager(manager.get());
        browser.projectsArrayController()->setAvoidsEmptySelection(false);
        QVariantList content;
        for (WABProject *project : projects)
            content << QVariant::fromValue<QObject *>(project);
        browser.setContent(content);
    }
    QVariant readBack(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return platform::PropertyList::read(file.readAll());
    }

    QList<WABProject *> projects;
    TestBrowser browser;
};

// The category panel over the list shows and changes the selected projects
// themselves: two of three carrying Work is mixed, "No Category" strips a
// project, and a category checked on a project replaces "No Category".
TEST_F(ProjectBrowser, CategoryPanelWorksOnTheSelectedProjects)
{
    browser.setupInterface();
    projects[0]->setCategoryIds({QStringLiteral("1")});
    projects[1]->setCategoryIds({QStringLiteral("1"), QStringLiteral("2")});
    WABCategoryPanelController panel([](qint16) {
        return QList<WABCategoryPanelModel::Category>{
            {"0", "No Category", Qt::black}, {"1", "Work", Qt::blue}, {"2", "Home", Qt::red}};
    });
    panel.categoryPanel();
    QVariantList all;
    for (WABProject *project : projects)
        all << QVariant::fromValue<QObject *>(project);
    browser.setSelectedObjects(all);
    panel.reloadWithSelectedObjectsFromResponder(browser.projectTableView());
    ASSERT_EQ(panel.currentResponder(), browser.projectTableView());
    EXPECT_EQ(panel.model().categoryType(), 64);
    QTableWidget *table = panel.categoriesTableView();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(1, 0)->checkState(), Qt::PartiallyChecked) << "two of three carry Work";
    EXPECT_TRUE(panel.setPrimaryButton()->isEnabled());

    browser.setSelectedObjects({all[1]});
    panel.reloadWithSelectedObjectsFromResponder(browser.projectTableView());
    panel.setCheckedAtRow(0, true);
    EXPECT_TRUE(projects[1]->categoryIds().isEmpty()) << "No Category strips every category";

    browser.setSelectedObjects({all[2]});
    panel.reloadWithSelectedObjectsFromResponder(browser.projectTableView());
    panel.setCheckedAtRow(2, true);
    EXPECT_EQ(projects[2]->categoryIds(), QSet<QString>{QStringLiteral("2")});
    EXPECT_EQ(browser.selectedObjects(), QVariantList{all[2]}) << "the redrawn list keeps its selection";
    table->selectRow(2);
    panel.categorySetPrimaryButtonActivated();
    EXPECT_EQ(projects[2]->primaryCategoryId(), QStringLiteral("2"));
}

TEST_F(ProjectBrowser, ExportOneAsADictionaryTwoAsAnArray)
{
    browser.path = dir.filePath(QStringLiteral("one.plist"));
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[1])});
    browser.export_(nullptr);
    const QVariant one = readBack(browser.path);
    ASSERT_EQ(one.metaType().id(), QMetaType::QVariantMap);
    EXPECT_EQ(one.toMap().value(QStringLiteral("summary")).toString(), QStringLiteral("Beta"));

    browser.path = dir.filePath(QStringLiteral("two.plist"));
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0]), QVariant::fromValue<QObject *>(projects[2])});
    browser.export_(nullptr);
    EXPECT_EQ(readBack(browser.path).toList().size(), 2);

    // Nothing selected: the selection export does not even ask.
    browser.setSelectedObjects({});
    const int asked = browser.asked;
    browser.export_(nullptr);
    EXPECT_EQ(browser.asked, asked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ProjectBrowser, ExportAllNeedsASelectionAndWritesEveryProject)
{
    browser.path = dir.filePath(QStringLiteral("all.plist"));
    browser.setSelectedObjects({});
    const int asked = browser.asked;
    browser.exportAll(nullptr);
    EXPECT_EQ(browser.asked, asked) << "nothing selected: no panel";
    EXPECT_FALSE(QFile::exists(browser.path));

    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[1])});
    browser.exportAll(nullptr);
    EXPECT_EQ(readBack(browser.path).toList().size(), 3) << "every project, not the one selected";
}

TEST_F(ProjectBrowser, AFailedWriteIsShown)
{
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0])});
    browser.path = dir.filePath(QStringLiteral("missing-folder/out.plist"));
    browser.export_(nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_FALSE(QFile::exists(browser.path));
}

TEST_F(ProjectBrowser, PriorityTagTypeSelectAndFetchedContent)
{
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0]), QVariant::fromValue<QObject *>(projects[2])});
    QObject item;
    item.setProperty("tag", 3);
    browser.changePriority(&item);
    EXPECT_EQ(projects[0]->priority(), 3);
    EXPECT_EQ(projects[1]->priority(), 0);
    EXPECT_EQ(projects[2]->priority(), 3);

    EXPECT_EQ(browser.projectsMatchingFetchPredicate().size(), 3);

    browser.setColumnIdentifiers({QStringLiteral("summary"), QStringLiteral("priority")});
    browser.setupInterface();
    browser.projectsArrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"))});
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0])});
    EXPECT_TRUE(browser.shouldTypeSelect());
    EXPECT_EQ(browser.nextTypeSelectMatch(QStringLiteral("ga")), 2);
    browser.projectsArrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("priority"))});
    EXPECT_FALSE(browser.shouldTypeSelect());
    EXPECT_EQ(browser.nextTypeSelectMatch(QStringLiteral("3")), -1) << "not on a column of codes";
}

// Type-select compares what the cells show: a column whose cells format
// their value is searched by the formatted text, typed into the list.
TEST_F(ProjectBrowser, TypeSelectMatchesTheTextTheCellsShow)
{
    class Labelled : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QString displayText(const QVariant &value, const QLocale &) const override
        {
            return QStringLiteral("Code ") + value.toString().right(2);
        }
    };
    browser.setColumnIdentifiers({QStringLiteral("summary"), QStringLiteral("priority")});
    browser.setupInterface();
    WABProjectTableView *table = browser.projectTableView();
    ASSERT_NE(table, nullptr);
    table->setItemDelegateForColumn(0, new Labelled(table)); // Alpha -> "Code ha", Beta -> "Code ta", ...
    browser.projectsArrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"))});
    browser.setSelectedObjects({QVariant::fromValue<QObject *>(projects[0])});
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.nextTypeSelectMatch(QStringLiteral("ga")), -1) << "the stored value is not what shows";
    EXPECT_EQ(browser.nextTypeSelectMatch(QStringLiteral("code ma")), 2); // Gamma

    // Typed into the list, the keys in quick succession make one text.
    table->setFocus();
    QTest::keyClicks(table, QStringLiteral("code ma"));
    ASSERT_EQ(browser.selectedObjects().size(), 1);
    EXPECT_EQ(browser.selectedObjects().first().value<QObject *>(), projects[2]);
}

// As the list's delegate the browser lets only the "priority" and "status"
// cells be edited in place (the toolkit's check boxes ask before a click
// toggles them); other tables get no answer from it.
TEST_F(ProjectBrowser, OnlyPriorityAndStatusCellsAreEditedInPlace)
{
    const QStringList columns = {QStringLiteral("summary"), QStringLiteral("priority"), QStringLiteral("status"),
                                 QStringLiteral("dtstart"), QStringLiteral("hasNote")};
    browser.setColumnIdentifiers(columns);
    browser.setupInterface();
    WABProjectTableView *table = browser.projectTableView();
    ASSERT_EQ(table->delegate(), static_cast<WTKTableViewDelegate *>(&browser));
    for (int column = 0; column < columns.size(); ++column) {
        const std::optional<bool> answer = table->delegate()->tableViewShouldEditTableColumn(table, column, 0);
        ASSERT_TRUE(answer.has_value()) << columns[column].toStdString();
        EXPECT_EQ(*answer, column == 1 || column == 2) << columns[column].toStdString();
    }
    WABProjectTableView other;
    EXPECT_FALSE(browser.tableViewShouldEditTableColumn(&other, 1, 0).has_value());
}

TEST_F(ProjectBrowser, RemoveButtonOnlyWithItsDefault)
{
    browser.setupInterface();
    EXPECT_NE(browser.addProjectButton(), nullptr);
    EXPECT_FALSE(browser.addProjectButton()->isEnabled());
    EXPECT_EQ(browser.removeProjectButton(), nullptr);
    EXPECT_EQ(browser.searchTextFieldPlaceHolderString(), QStringLiteral("Search Projects"));

    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    TestBrowser withRemove;
    withRemove.setupInterface();
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled"));
    ASSERT_NE(withRemove.removeProjectButton(), nullptr);
    EXPECT_FALSE(withRemove.removeProjectButton()->isEnabled());
}

// The pane's header: the status segment, its plain labels and widths with
// "All" chosen, and the details toggle with the shared picture and its tip.
TEST_F(ProjectBrowser, StatusSegmentAndDetailsToggle)
{
    browser.setupInterface();
    WTKFilterSegmentedControl *status = browser.statusSegmentControl();
    ASSERT_NE(status, nullptr);
    const struct
    {
        const char *label;
        int width;
    } segments[] = {{"All", 40}, {"Uncompleted", 90}, {"In Process", 70}, {"Completed", 70}};
    ASSERT_EQ(status->segmentCount(), 4);
    for (qint64 i = 0; i < 4; ++i) {
        EXPECT_EQ(status->labelForSegment(i), QString::fromLatin1(segments[i].label));
        EXPECT_EQ(status->widthForSegment(i), segments[i].width) << segments[i].label;
    }
    EXPECT_EQ(status->selectedSegment(), 0);

    QAbstractButton *toggle = browser.hideDetailsButton();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Show/Hide Details View"));
    EXPECT_EQ(toggle->size(), QSize(16, 17));
    const QImage shown = toggle->icon().pixmap(QSize(16, 17)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, WABBrowserArtwork::hideDetailsImage().convertToFormat(QImage::Format_ARGB32));
}

// The main window follows the pointer over the inspector of the details
// pane; it asks the browser by name.
TEST_F(ProjectBrowser, TheDetailsInspectorIsTracked)
{
    QObject *tracked = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(&browser, "trackingDetailsView", Qt::DirectConnection,
        Q_RETURN_ARG(QObject *, tracked)));
    EXPECT_EQ(tracked, nullptr) << "no details pane yet";

    WABProjectDetailsViewController details;
    browser.setProjectDetailsViewController(&details);
    ASSERT_TRUE(details.projectDetailsView());
    ASSERT_TRUE(QMetaObject::invokeMethod(&browser, "trackingDetailsView", Qt::DirectConnection,
        Q_RETURN_ARG(QObject *, tracked)));
    EXPECT_EQ(tracked, details.projectDetailsView()->detailsView());
    EXPECT_NE(tracked, nullptr);
}

// The cells the browser draws itself, told against a fixed clock: the
// dates as relative days (or the short date), the note picture for a
// project with a note, and nothing of its own for the other columns.
TEST_F(ProjectBrowser, CellLookOfDatesAndNote)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));
    WABProject *project = projects[0];
    project->setDtstart(now.addSecs(-3600 * 9));
    project->setDtend(now.addDays(1));
    project->setCompletedDate(now.addDays(-1));
    project->setNote(QStringLiteral("call back"));
    const struct
    {
        const char *column;
        QString title;
        QString image;
    } cases[] = {
        {"dtstart", QStringLiteral("Today"), {}},
        {"dtend", QStringLiteral("Tomorrow"), {}},
        {"completedDate", QStringLiteral("Yesterday"), {}},
        {"hasNote", {}, QStringLiteral("HasNote.tiff")},
        {"summary", {}, {}},
        {"location", {}, {}},
    };
    for (const auto &c : cases) {
        const WABListCellLook look = WABProjectBrowserRules::cellLook(project, QString::fromLatin1(c.column), now);
        EXPECT_EQ(look.mainTitle, c.title) << c.column;
        EXPECT_EQ(look.imageName, c.image) << c.column;
    }
    // A date further away is the short date; no date and no note show nothing.
    project->setDtend(now.addDays(20));
    const QString later = WABProjectBrowserRules::cellLook(project, QStringLiteral("dtend"), now).mainTitle;
    EXPECT_FALSE(later.isEmpty());
    EXPECT_NE(later, QStringLiteral("Tomorrow"));
    EXPECT_TRUE(WABProjectBrowserRules::cellLook(projects[1], QStringLiteral("dtend"), now).mainTitle.isEmpty());
    EXPECT_TRUE(WABProjectBrowserRules::cellLook(projects[1], QStringLiteral("hasNote"), now).imageName.isEmpty());
    EXPECT_TRUE(WABProjectBrowserRules::cellLook(nullptr, QStringLiteral("dtend"), now).mainTitle.isEmpty());
}

// The title font follows the list's row size: the bold font of 12, 14 or
// 16 pixels the size code gives, a pixel over the cells' text.
TEST_F(ProjectBrowser, TitleFontFollowsTheRowSize)
{
    const struct
    {
        const char *code;
        int text;
        int title;
    } cases[] = {{"0", 11, 12}, {"1", 13, 13}, {"2", 15, 14}, {"", 11, 12}};
    for (const auto &c : cases) {
        browser.setRowSizeForTableView(QString::fromLatin1(c.code));
        const QFont title = WABProjectCellDelegate::titleFont(browser.projectTableView(), browser.projectTableView()->font());
        EXPECT_TRUE(title.bold()) << c.code;
        EXPECT_EQ(title.pixelSize(), c.title) << c.code;
        EXPECT_EQ(browser.projectTableView()->font().pixelSize(), c.text) << c.code;
        QHeaderView *header = browser.projectTableView()->horizontalHeader();
        EXPECT_EQ(header->font(), QApplication::font(header)) << "the column titles keep the window's font";
    }
    QWidget plain;
    EXPECT_TRUE(WABProjectCellDelegate::titleFont(&plain, plain.font()).bold());
}

namespace {

// Pixels of a region that are clearly not the background.
int inkIn(const QImage &image, const QRect &region, const QColor &background)
{
    int ink = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                    + qAbs(c.blue() - background.blue()) > 90)
                ++ink;
        }
    return ink;
}

} // namespace

// A list the module leaves to the browser draws the base's cells: the note
// picture only in the row whose project has a note, the title bolder than
// the plain drawing of the same text. The list is saved to the gallery.
TEST_F(ProjectBrowser, ListWithoutItsOwnCellsDrawsTheBaseCells)
{
    const QDateTime now = QDateTime::currentDateTime();
    projects[0]->setNote(QStringLiteral("call back"));
    projects[0]->setDtend(now.addDays(1));
    projects[1]->setDtstart(now);
    projects[2]->setCompletedDate(now.addDays(-1));
    browser.setColumnIdentifiers({QStringLiteral("hasNote"), QStringLiteral("summary"), QStringLiteral("dtstart"),
                                  QStringLiteral("dtend"), QStringLiteral("completedDate")});
    browser.setupInterface();
    browser.setRowSizeForTableView(QStringLiteral("0"));
    WABProjectTableView *table = browser.projectTableView();
    ASSERT_TRUE(qobject_cast<WABProjectCellDelegate *>(table->itemDelegate()));
    ASSERT_TRUE(qobject_cast<platform::ArrangedObjectsModel *>(table->model()));
    browser.setSelectedObjects({});
    browser.mainView()->resize(640, 260);
    browser.mainView()->show();
    table->horizontalHeader()->resizeSection(0, 24);
    table->horizontalHeader()->resizeSection(1, 120);
    for (int column = 2; column < 5; ++column)
        table->horizontalHeader()->resizeSection(column, 90);
    table->show();
    QApplication::processEvents();

    const QImage drawn = galleryGrab(*table);
    saveGalleryImage(QStringLiteral("project-list-base-cells"), drawn);
    const QPoint origin = table->viewport()->mapTo(table, QPoint(0, 0));
    const auto cellRect = [&](int row, int column) {
        return table->visualRect(table->model()->index(row, column)).translated(origin).adjusted(1, 1, -1, -1);
    };
    // Rows 0 and 1 have no completion date: that cell shows the row's background.
    const auto backgroundOf = [&](int row) { return drawn.pixelColor(cellRect(row, 4).center()); };
    const QColor background = backgroundOf(0);
    EXPECT_GT(inkIn(drawn, cellRect(0, 0), background), 20) << "the note picture";
    EXPECT_EQ(inkIn(drawn, cellRect(1, 0), backgroundOf(1)), 0) << "no note, no picture";

    // The same title drawn by a plain delegate holds less ink than the bold one.
    const QRect title = cellRect(0, 1);
    const int bold = inkIn(drawn, title, background);
    QStyledItemDelegate plainDelegate;
    table->setItemDelegateForColumn(1, &plainDelegate);
    QApplication::processEvents();
    const int plain = inkIn(galleryGrab(*table), title, background);
    table->setItemDelegateForColumn(1, nullptr);
    EXPECT_GT(bold, plain);
    browser.mainView()->hide();
}

} // namespace
