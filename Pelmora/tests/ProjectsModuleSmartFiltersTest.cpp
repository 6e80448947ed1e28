// Project smart filters made, edited and deleted through the rule editor: the
// stored row and the one heading, an edit that keeps the row, a cancelled
// editor or one that hands back no rules, deletion by key and menu (and the
// key refused on other rows), a save that fails (logged, shown, the row kept
// as set), and the list following the rules (a value with quotes and a
// backslash matched as it stands).

#include "ProjectsModuleTabFixture.h"

#include "WABProjectController.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectSmartListDatasource.h"
#include "WABProjectSmartRules.h"

#include "WABProjectFilterArrayController.h"
#include "WABProjectLabels.h"
#include "WABProjectSmartGroup.h"
#include "WTKSmartListMaker.h"
#include "WTKTableView.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimeZone>

namespace {

class ProjectsModuleSmartFilters : public ProjectsModuleTabFixture
{
protected:
    void startWithSheetParent()
    {
        start();
        filters()->setSheetParent(&sheetParent);
        sheetParent.resize(700, 400);
    }
    WABProjectLocalFilterController *filters() const { return list->localFilterController(); }

    QList<WABProjectSmartGroup *> rowsOfOrder(int order) const
    {
        platform::FetchRequest request(QStringLiteral("ProjectSmartGroup"),
                                       platform::Predicate::predicateWithFormat(QStringLiteral("order == %d"), {order}));
        request.affectedStores = {model->projectManager()->primaryStore()};
        QList<WABProjectSmartGroup *> rows;
        for (platform::ManagedObject *object : context()->executeFetchRequest(request))
            if (auto *row = qobject_cast<WABProjectSmartGroup *>(object))
                rows << row;
        return rows;
    }
    QStringList sortedSummaries() const
    {
        QStringList names = listedSummaries();
        names.sort();
        return names;
    }
    void select(WABProjectGroup *row)
    {
        filters()->projectsFilterArrayController()->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
    }
    bool offered(const char *selector) const
    {
        QAction action;
        platform::ResponderChain::bindAction(&action, selector);
        return filters()->validateMenuItem(&action);
    }

    // The editor's OK with these rules and this title.
    void confirm(const QVariantList &rules, int anyOrAll, const QString &title)
    {
        WABProjectSmartListDatasource *source = filters()->smartList();
        ASSERT_NE(source, nullptr);
        source->smartListMaker()->setSmartTitle(title);
        source->setRules({{QStringLiteral("Rules"), rules}, {QStringLiteral("AnyOrAnd"), anyOrAll}});
        source->rulesSet();
    }
    static QVariantMap rule(const char *key, int code, const QVariant &value = {})
    {
        QVariantMap map{{QStringLiteral("dataKey"), QString::fromLatin1(key)},
                        {QStringLiteral("ruleData"), QVariantMap{{QStringLiteral("key"), code}}},
                        {QStringLiteral("unit"), 0}};
        if (value.isValid())
            map.insert(QStringLiteral("value"), value);
        return map;
    }
    static QVariantMap status(int code)
    {
        return {{QStringLiteral("title"), WABHumanReadableProjectStatus(code)},
                {QStringLiteral("uid"), QString::number(code)}};
    }

    QWidget sheetParent;
};

} // namespace

TEST_F(ProjectsModuleSmartFilters, ANewFilterIsStoredWithItsRulesAndTheListShowsWhatItMatchesLiterally)
{
    openModel();
    const QString hostile = QStringLiteral("say \"hi\" \\ there");
    newProject(hostile + QStringLiteral(", team"));
    newProject(QStringLiteral("say hi there"));
    newProject(QStringLiteral("Other"))->setStatus(WABProjectOnHold);
    ASSERT_TRUE(model->saveDataSource());
    // A store that lost its heading gets it back with the first new filter.
    for (WABProjectSmartGroup *heading : rowsOfOrder(5))
        context()->deleteObject(heading);
    ASSERT_TRUE(model->saveDataSource());
    startWithSheetParent();
    const int before = rowsOfOrder(4).size();
    EXPECT_TRUE(offered("newProjectSmartFilterActivated:"));
    EXPECT_FALSE(offered("editProjectSmartFilterActivated:")) << "All Projects is selected";
    EXPECT_FALSE(offered("deleteProjectSmartFilterActivated:"));

    filters()->newProjectSmartFilterActivated();
    ASSERT_NE(filters()->smartList(), nullptr);
    EXPECT_FALSE(filters()->isEditingSmartFilter());
    QDialog *panel = filters()->smartList()->smartListMaker()->panel();
    ASSERT_NE(panel, nullptr);
    QStringList keys;
    for (const QVariant &criterion : filters()->smartList()->dataArray())
        keys << criterion.toMap().value(QStringLiteral("key")).toString();
    EXPECT_EQ(keys, (QStringList{"summary", "location", "dtstart", "dtend", "priority", "category", "status", "note",
                                 "url", "completedDate", "dtstamp", "Project"}));
    saveGalleryImage(QStringLiteral("projects-smart-filter-editor"), panel->grab().toImage());

    confirm({rule("summary", WABProjectSmartRules::Contains, hostile),
             rule("status", WABProjectSmartRules::Is, status(WABProjectOnHold))},
            0, QStringLiteral("Quoted or on hold"));
    panel->reject();

    QList<WABProjectSmartGroup *> made;
    for (WABProjectSmartGroup *row : rowsOfOrder(4))
        if (row->name() == QLatin1String("Quoted or on hold"))
            made << row;
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(rowsOfOrder(4).size(), before + 1);
    EXPECT_EQ(rowsOfOrder(5).size(), 1) << "one heading, made again";
    WABProjectSmartGroup *row = made.first();
    EXPECT_TRUE(row->isEditable());
    EXPECT_TRUE(row->isSelectable());
    EXPECT_FALSE(row->conjonction());
    EXPECT_FALSE(row->isInserted()) << "saved";
    EXPECT_EQ(WABProjectSmartRules::unarchive(row->predicateData()).size(), 2);
    EXPECT_TRUE(WABProjectSmartRules::isAcceptedFormat(row->filterPredicateFormat()))
        << row->filterPredicateFormat().toStdString();

    // The new filter is selected and the list shows exactly what it matches.
    EXPECT_EQ(filters()->selectedRow(), row);
    EXPECT_EQ(sortedSummaries(), (QStringList{QStringLiteral("Other"), hostile + QStringLiteral(", team")}));

    // A second filter does not make a second heading.
    filters()->newProjectSmartFilterActivated();
    confirm({rule("Project", WABProjectSmartRules::HasAttachments)}, 1, QStringLiteral("With files"));
    EXPECT_EQ(rowsOfOrder(5).size(), 1);
    EXPECT_EQ(rowsOfOrder(4).size(), before + 2);

    // An editor that hands back no rule data stores nothing.
    filters()->newProjectSmartFilterActivated();
    filters()->smartPanelClosedWithDataAndConjonctionAndPredicateStream(QVariant(), true,
                                                                        QStringLiteral("summary CONTAINS[cd] \"x\""));
    EXPECT_EQ(rowsOfOrder(4).size(), before + 2);
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(ProjectsModuleSmartFilters, EditingKeepsTheRowAndCancellingChangesNothing)
{
    openModel();
    newProject(QStringLiteral("Plan A"));
    newProject(QStringLiteral("Budget"))->setStatus(WABProjectInProgress);
    ASSERT_TRUE(model->saveDataSource());
    startWithSheetParent();
    filters()->newProjectSmartFilterActivated();
    confirm({rule("summary", WABProjectSmartRules::BeginsWith, QStringLiteral("plan")),
             rule("priority", WABProjectSmartRules::GreaterOrEqual, 0)},
            1, QStringLiteral("Plans"));
    WABProjectSmartGroup *row = qobject_cast<WABProjectSmartGroup *>(filters()->selectedRow());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(sortedSummaries(), QStringList{QStringLiteral("Plan A")});
    const int count = rowsOfOrder(4).size();

    // A cancelled editor on the filter leaves it as it was.
    EXPECT_TRUE(offered("editProjectSmartFilterActivated:"));
    filters()->editProjectSmartFilterActivated();
    ASSERT_TRUE(filters()->isEditingSmartFilter());
    WTKSmartListMaker *maker = filters()->smartList()->smartListMaker();
    EXPECT_EQ(maker->smartTitle(), QStringLiteral("Plans"));
    EXPECT_EQ(maker->rowsArray().size(), 2);
    EXPECT_EQ(maker->anyOrAllIndex(), 1);
    const QByteArray storedRules = row->predicateData();
    maker->cancelActivated();
    EXPECT_EQ(row->name(), QStringLiteral("Plans"));
    EXPECT_EQ(row->predicateData(), storedRules);

    // The double click opens the editor on it; OK changes name, rules,
    // conjunction and text only, and the list follows the new rules.
    Q_EMIT filters()->projectFilterTableView()->doubleClicked(
        filters()->projectFilterTableView()->model()->index(0, 0));
    ASSERT_TRUE(filters()->isEditingSmartFilter());
    confirm({rule("status", WABProjectSmartRules::Is, status(WABProjectInProgress))}, 0,
            QStringLiteral("Running"));
    EXPECT_FALSE(filters()->isEditingSmartFilter());
    EXPECT_EQ(rowsOfOrder(4).size(), count);
    EXPECT_EQ(row->name(), QStringLiteral("Running"));
    EXPECT_EQ(row->order(), 4);
    EXPECT_TRUE(row->isEditable());
    EXPECT_TRUE(row->isSelectable());
    EXPECT_FALSE(row->conjonction());
    EXPECT_EQ(row->filterPredicateFormat(), QStringLiteral("status == 8"));
    EXPECT_EQ(filters()->selectedRow(), row);
    EXPECT_EQ(sortedSummaries(), QStringList{QStringLiteral("Budget")});
}

TEST_F(ProjectsModuleSmartFilters, DeletingTakesOnlySmartFiltersAndLeavesTheHeading)
{
    openModel();
    newProject(QStringLiteral("Filed"))->setPrimaryCategoryId(QStringLiteral("c-work"));
    ASSERT_TRUE(model->saveDataSource());
    startWithSheetParent();
    const QList<WABProjectSmartGroup *> defaults = rowsOfOrder(4);
    ASSERT_FALSE(defaults.isEmpty());
    ASSERT_EQ(rowsOfOrder(5).size(), 1);

    // On "All Projects" the delete key and the command only beep.
    filters()->projectsFilterArrayController()->setSelectionIndex(1);
    WTKTableView *table = filters()->projectFilterTableView();
    table->show();
    QTest::keyClick(table, Qt::Key_Delete);
    filters()->deleteProjectSmartFilterActivated();
    EXPECT_EQ(rowsOfOrder(4).size(), defaults.size());
    // Nor on a category row, which stays in the sidebar.
    WABProjectGroup *category = nullptr;
    for (WABProjectGroup *row : filters()->rows())
        if (row->order() == 2)
            category = row;
    ASSERT_NE(category, nullptr);
    select(category);
    ASSERT_EQ(filters()->selectedRow(), category);
    EXPECT_FALSE(offered("deleteProjectSmartFilterActivated:"));
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(rowsOfOrder(4).size(), defaults.size());
    EXPECT_TRUE(filters()->rows().contains(category));

    // The context menu offers delete on a smart filter; the key deletes it.
    select(defaults.first());
    std::optional<QMenu *> menu = filters()->tableViewMenuForTableColumn(table, 0, 0);
    ASSERT_TRUE(menu && *menu);
    QStringList enabled;
    for (QAction *action : (*menu)->actions())
        if (action->isEnabled() && !action->isSeparator())
            enabled << QString::fromLatin1(platform::ResponderChain::selectorOfAction(action));
    EXPECT_TRUE(enabled.contains(QStringLiteral("deleteProjectSmartFilterActivated:")));
    for (WABProjectSmartGroup *row : defaults) {
        select(row);
        QTest::keyClick(table, Qt::Key_Delete);
    }
    EXPECT_TRUE(rowsOfOrder(4).isEmpty());
    EXPECT_EQ(rowsOfOrder(5).size(), 1) << "the heading stays for the next filter";
    EXPECT_TRUE(context()->deletedObjects().isEmpty()) << "saved";
    EXPECT_EQ(filters()->projectsFilterArrayController()->selectionIndex(), 1) << "All Projects selected";
}

TEST_F(ProjectsModuleSmartFilters, AFailedSaveIsLoggedAndShownAndTheFilterStaysAsSet)
{
    openModel();
    newProject(QStringLiteral("Plan A"));
    ASSERT_TRUE(model->saveDataSource());
    startWithSheetParent();
    filters()->newProjectSmartFilterActivated();
    confirm({rule("summary", WABProjectSmartRules::BeginsWith, QStringLiteral("plan"))}, 1, QStringLiteral("Plans"));
    auto *stored = qobject_cast<WABProjectSmartGroup *>(filters()->selectedRow());
    ASSERT_NE(stored, nullptr);
    ASSERT_FALSE(context()->hasChanges());

    // A project whose end comes before its start cannot be saved, so every
    // save of the context fails while it is there.
    WABProject *broken = newProject(QStringLiteral("Broken"));
    broken->setDtstart(QDateTime(QDate(2026, 5, 10), QTime(9, 0), QTimeZone::utc()));
    broken->setDtend(QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc()));

    const QString logged = QStringLiteral("WABProjectLocalFilterController,smartPanelClosedWithData:andConjonction:"
                                          "andPredicateStream: error during managedObjectContextSave:");
    struct Case
    {
        const char *what;
        bool edit;
        QString title;
    };
    for (const Case &c : {Case{"a new filter", false, QStringLiteral("Unsaved new")},
                          Case{"an edited filter", true, QStringLiteral("Unsaved edit")}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        alerts.clear();
        if (c.edit) {
            select(stored);
            filters()->editProjectSmartFilterActivated();
        } else {
            filters()->newProjectSmartFilterActivated();
        }
        confirm({rule("summary", WABProjectSmartRules::Contains, QStringLiteral("b"))}, 0, c.title);

        EXPECT_TRUE(log.contains(logged)) << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
        // The error is shown once control returns to the event loop.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !alerts.isEmpty(); }, 5000));
        EXPECT_FALSE(alerts.first().messageText.isEmpty());
        EXPECT_FALSE(filters()->isEditingSmartFilter());
        // The filter keeps what was confirmed, unsaved, in the context.
        QList<WABProjectSmartGroup *> named;
        for (WABProjectSmartGroup *row : rowsOfOrder(4))
            if (row->name() == c.title)
                named << row;
        ASSERT_EQ(named.size(), 1);
        EXPECT_EQ(named.first()->isInserted(), !c.edit);
        EXPECT_FALSE(named.first()->conjonction());
        EXPECT_TRUE(named.first()->filterPredicateFormat().contains(QStringLiteral("summary")));
        if (c.edit)
            EXPECT_EQ(named.first(), stored);
    }
    EXPECT_EQ(rowsOfOrder(5).size(), 1) << "still one heading";
}
