// The project list's layout and gestures: projects dragged out and dropped on
// the sources' box rows, the "Empty Trash" button, the "Projects" title, the
// saved columns and the double-click setting.

#include "ProjectsModuleTabFixture.h"

#include "WABProjectController.h"
#include "WABProjectDrag.h"
#include "WABProjectListRules.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectPluginController.h"

#include "WABHBox.h"
#include "WABMetalButton.h"
#include "WABNMGroupView.h"
#include "WABProjectTableView.h"

#include "platform/ui/PasteboardTypes.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>

namespace {

class ProjectsModuleListDrag : public ProjectsModuleTabFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleTabFixture::SetUp();
        for (const char *key : {"3.0_ProjectTableViewColumns", "3.0_ProjectTableViewColumnsSize",
                                "ProjectDoubleActionIndex"})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
    }
    int columnOf(const char *identifier) const
    {
        return int(list->columnIdentifiers().indexOf(QString::fromLatin1(identifier)));
    }
    QModelIndex cell(int row, const char *identifier) const
    {
        return list->projectTableView()->model()->index(row, columnOf(identifier));
    }
    QStringList visibleColumns() const
    {
        const QHeaderView *header = list->projectTableView()->horizontalHeader();
        QStringList shown;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                shown << list->columnIdentifiers().at(logical);
        }
        return shown;
    }
};

} // namespace

TEST_F(ProjectsModuleListDrag, RowsAreDraggedOutAsProjectsAndDroppedOnABoxRow)
{
    openModel();
    newProject(QStringLiteral("Alpha"));
    newProject(QStringLiteral("Beta"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    QAbstractItemModel *table = list->projectTableView()->model();

    // A drag starts anywhere but on the status check box and the priority slider.
    EXPECT_FALSE(table->flags(cell(0, "status")) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(table->flags(cell(0, "priority")) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(table->flags(cell(0, "summary")) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(table->flags(cell(0, "summary")) & Qt::ItemIsDropEnabled);

    std::unique_ptr<QMimeData> drag(table->mimeData({cell(0, "summary"), cell(0, "dtstart"), cell(1, "summary")}));
    ASSERT_TRUE(drag);
    EXPECT_EQ(platform::decodePasteboardData(drag.get(), QString::fromLatin1(WABProjectDrag::kUidType)).value_or(QByteArray()),
              QByteArray("WABProjectLocalController"));
    const QList<WABProject *> dragged = WABProjectDrag::projects(drag.get(), context());
    ASSERT_EQ(dragged.size(), 2) << "each row once";

    // On the sources: the box shown refuses, another box takes them.
    WABProjectPluginController *sources = module->pluginController();
    EXPECT_FALSE(sources->canDropProjects(drag.get(), 0)) << "the box shown";
    EXPECT_TRUE(sources->canDropProjects(drag.get(), 2));
    EXPECT_FALSE(sources->canDropProjects(drag.get(), 7)) << "no such row";
    ASSERT_TRUE(sources->dropProjects(drag.get(), 2));
    for (WABProject *project : dragged)
        EXPECT_EQ(project->boxIndex(), -1);
    EXPECT_TRUE(listedSummaries().isEmpty());

    // What does not name projects of the store is not taken.
    const QString uriMime = platform::mimeTypeForPasteboardType(QString::fromLatin1(WABProjectDrag::kUriType));
    struct Case { const char *what; QByteArray uris; };
    for (const Case &c : {Case{"not a list", "{\"a\": 1}"}, Case{"numbers", "[1, 2]"},
                          Case{"foreign store", "[\"x-coredata://OTHER/Project/p1\"]"}}) {
        QMimeData bad;
        bad.setData(uriMime, c.uris);
        EXPECT_FALSE(sources->dropProjects(&bad, 1)) << c.what;
    }
    QMimeData uidOnly;
    uidOnly.setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(WABProjectDrag::kUidType)),
                    "WABProjectLocalController");
    EXPECT_FALSE(sources->canDropProjects(&uidOnly, 1));
    for (WABProject *project : dragged)
        EXPECT_EQ(project->boxIndex(), -1);
}

TEST_F(ProjectsModuleListDrag, TheTitleAndTheEmptyTrashButtonFollowTheBox)
{
    openModel();
    newProject(QStringLiteral("Thrown"), -1);
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABNMGroupView *pane = nullptr;
    for (QWidget *widget = list->projectTableView(); widget && !pane; widget = widget->parentWidget())
        pane = qobject_cast<WABNMGroupView *>(widget);
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->title(), QStringLiteral("Projects"));

    // The trash's button is the bar's metal trash button, in the add
    // button's place: the add button shows in the active box only, the trash
    // button in the trash only.
    auto *empty = qobject_cast<WABMetalButton *>(list->emptyTrashButton());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->image(), WABMetalButton::trashMetalButton()->image());
    EXPECT_EQ(empty->size(), QSize(23, 20));
    EXPECT_TRUE(empty->isEnabled());
    QAbstractButton *add = list->addProjectButton();
    ASSERT_TRUE(add);
    const auto shown = [&] { return std::pair{!add->isHidden(), !empty->isHidden()}; };
    EXPECT_EQ(shown(), std::pair(true, false)) << "active projects";
    module->pluginController()->outlineView()->setCurrentRow(2);
    EXPECT_EQ(shown(), std::pair(false, true)) << "the trash";
    static_cast<WABHBox *>(empty->parentWidget())->layoutViews();
    EXPECT_EQ(empty->x(), 8) << "where the add button stands in the other boxes";
    nextAnswer = 0;
    empty->click();
    EXPECT_EQ(alerts.size(), 1) << "asked once";
    EXPECT_TRUE(listedSummaries().isEmpty());
    module->pluginController()->outlineView()->setCurrentRow(1);
    EXPECT_EQ(shown(), std::pair(false, false)) << "the archive";
    module->pluginController()->outlineView()->setCurrentRow(0);
    EXPECT_EQ(shown(), std::pair(true, false));
    static_cast<WABHBox *>(add->parentWidget())->layoutViews();
    EXPECT_EQ(add->x(), 8);
}

TEST_F(ProjectsModuleListDrag, ShownColumnsTheirOrderAndWidthsAreKept)
{
    openModel();
    start();
    QHeaderView *header = list->projectTableView()->horizontalHeader();
    const QStringList all = list->columnIdentifiers();
    ASSERT_GE(all.size(), 4);
    EXPECT_EQ(visibleColumns(), all) << "every column without a saved layout";
    header->setSectionHidden(columnOf("priority"), true);
    header->moveSection(header->visualIndex(columnOf("dtend")), 0);
    header->resizeSection(columnOf("summary"), 333);
    const QStringList shown = visibleColumns();
    list->applicationIsTerminating();
    module.reset();
    list.reset();

    start();
    EXPECT_EQ(visibleColumns(), shown);
    EXPECT_EQ(list->projectTableView()->horizontalHeader()->sectionSize(columnOf("summary")), 333);
}

TEST(ProjectsListRules, RestoredColumnsAndDoubleActions)
{
    using WABProjectListRules::restoredColumns;
    const QStringList all{"status", "summary", "dtstart", "dtend"};
    struct Case { const char *what; QStringList saved; QStringList shown; };
    for (const Case &c : {Case{"nothing saved", {}, all},
                          Case{"order kept", {"dtend", "summary"}, {"dtend", "summary"}},
                          Case{"unknown and twice dropped", {"gone", "dtstart", "dtstart", "summary"}, {"dtstart", "summary"}},
                          Case{"title always shown", {"dtend"}, {"summary", "dtend"}}})
        EXPECT_EQ(restoredColumns(all, c.saved), c.shown) << c.what;

    using WABProjectListRules::DoubleAction;
    using WABProjectListRules::doubleAction;
    EXPECT_EQ(doubleAction(QStringLiteral("summary"), 0), DoubleAction::Edit);
    EXPECT_EQ(doubleAction(QStringLiteral("summary"), 1), DoubleAction::Open);
    EXPECT_EQ(doubleAction(QStringLiteral("dtend"), 2), DoubleAction::QuickEdit);
    EXPECT_EQ(doubleAction(QStringLiteral("summary"), 7), DoubleAction::None);
    EXPECT_EQ(doubleAction(QStringLiteral("status"), 0), DoubleAction::None) << "the click was on the check box";
}

TEST_F(ProjectsModuleListDrag, ADoubleClickOpensTheCardAsTheSettingSays)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("House"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    const auto followed = followedWindows();
    WABProjectLocalWindowController &windows = *followed;

    list->tableViewDoubleActivated(cell(0, "status"));
    EXPECT_TRUE(windows.cards().isEmpty());
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("ProjectDoubleActionIndex"));
    list->tableViewDoubleActivated(cell(0, "summary"));
    ASSERT_EQ(windows.cards().size(), 1);
    EXPECT_FALSE(windows.cards().first()->isEditing()) << "opened to be read";
    windows.forceClosingWindowForProject(project);
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("ProjectDoubleActionIndex"));
    list->tableViewDoubleActivated(cell(0, "summary"));
    ASSERT_EQ(windows.cards().size(), 1);
    EXPECT_TRUE(windows.cards().first()->isEditing());
    windows.forceClosingWindowForProject(project);

    // Like the edit command, the double click leaves archived and trashed
    // projects closed; opening them to be read still works.
    WABProject *archived = newProject(QStringLiteral("Old house"), 1);
    WABProject *trashed = newProject(QStringLiteral("Shack"), -1);
    ASSERT_TRUE(model->saveDataSource());
    for (const auto &[row, kept] : {std::pair{1, archived}, std::pair{2, trashed}}) {
        module->pluginController()->outlineView()->setCurrentRow(row);
        ASSERT_EQ(listedSummaries(), QStringList{kept->summary()});
        list->tableViewDoubleActivated(cell(0, "summary"));
        EXPECT_TRUE(windows.cards().isEmpty()) << kept->summary().toStdString();
        platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("ProjectDoubleActionIndex"));
        list->tableViewDoubleActivated(cell(0, "summary"));
        ASSERT_EQ(windows.cards().size(), 1) << kept->summary().toStdString();
        EXPECT_FALSE(windows.cards().first()->isEditing());
        windows.forceClosingWindowForProject(kept);
        platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("ProjectDoubleActionIndex"));
    }
}
