// Two copies of the program sharing tasks: what the owner chooses to share
// in its Tasks tab of the sharing preferences is what the other copy sees,
// under the owner's categories, and what the other copy deletes leaves the
// owner's tasks only once its user said so.

#include "SharingCopies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

namespace programtest {
namespace {

const QString kTaskOwner = QStringLiteral("Ada's Tasks");
const Locator kTaskList{.window = QStringLiteral("WABMainWindow")};
const Locator kMainTable{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABTaskTableView")};
const Locator kPeerGroups{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("TASK_CRIT_TITLE")};
const Locator kPaneCategories{.window = QStringLiteral("Sharing Preferences"), .cls = QStringLiteral("QListWidget")};

class SharedTasks : public SharingCopies<ProgramFixture>
{
protected:
    // A task of the owner's, filed under a category in its window.
    void makeTask(const QString &title, const QString &category)
    {
        chooseModule(QStringLiteral("Tasks"));
        ASSERT_NO_FATAL_FAILURE(makeRecordIn(QStringLiteral("File > New > New Task"), QStringLiteral("WABIconWindow"),
                                             {.cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Task")},
                                             title, category));
    }

    // The tasks of that title in the store of the copy in use: a column of each.
    QStringList storedTasks(const QString &title, const QString &column = QStringLiteral("a_uniqueId"))
    {
        QStringList values;
        for (const QVariantList &row : storeRows(Store::Tasks, QStringLiteral("SELECT %1 FROM t_CalendarElement WHERE a_summary = ?").arg(column), {title}))
            values << row.value(0).toString();
        return values;
    }
    int ownersTasksTitled(const QString &title) { return int(storedTasks(title).size()); }

    // The point of the main list's row of that title away from the cells
    // edited in place (status, title...): on the row's last column.
    void pointOfRow(const QString &title, QPoint &point)
    {
        const QStringList shown = rows(kMainTable);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&](const QString &cells) { return cells.split(u'\t').contains(title); });
        ASSERT_NE(row, shown.end()) << shown.join(u'|').toStdString();
        const int width = value(kMainTable).value(QLatin1String("rect")).toArray().at(2).toInt();
        point = QPoint(width - 40, rowRect(kMainTable, *row).center().y());
    }

    // Opens a pop-up and chooses its first item other than the one shown.
    void chooseAnotherItem(const Locator &popUp)
    {
        const QString shown = text(popUp);
        click(popUp, QPoint(3, 8));
        QString chosen;
        for (const QJsonValue &item : popupItems()) {
            const QString entry = item.toObject().value(QLatin1String("text")).toString();
            if (!entry.isEmpty() && entry != shown && chosen.isEmpty())
                chosen = entry;
        }
        ASSERT_FALSE(chosen.isEmpty()) << shown.toStdString();
        choosePopupItem(chosen);
    }

    // Opens a peer's task shown in the main list in its card, by a double
    // click away from the cells edited in place (status, title...): on the
    // row's last column. `card` is the card window's class.
    void openCard(const QString &title, QString &card)
    {
        QPoint point;
        ASSERT_NO_FATAL_FAILURE(pointOfRow(title, point));
        doubleClick(kMainTable, point);
        ASSERT_TRUE(eventually([&] {
            for (const QJsonValue &window : windows())
                if (window[QLatin1String("class")].toString() != QLatin1String("WABMainWindow"))
                    card = window[QLatin1String("class")].toString();
            return !card.isEmpty();
        })) << windowTitles().join(u'|').toStdString();
    }

    // The texts of the main window's labels (the details pane's title...).
    QStringList mainWindowLabels()
    {
        QStringList shown;
        for (const QJsonValue &widget : call(QStringLiteral("widgets"), QJsonObject{{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                                                                    {QLatin1String("class"), QStringLiteral("QLabel")}})
                                            .value(QLatin1String("widgets")).toArray())
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                shown << text.toString();
        return shown;
    }

    // The owner's "Call the supplier" (under "Customers"), shared for
    // editing, opened in its card at the client.
    void openSharedTaskCard(QString &card)
    {
        useInstance(owner);
        ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
        ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
        ASSERT_TRUE(mainListShows(QStringLiteral("Call the supplier"))) << rows(kTaskList).join(u'\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(openCard(QStringLiteral("Call the supplier"), card));
    }

    // The row of the main list that shows a title; -1 for none.
    int rowIndex(const QString &title)
    {
        const QStringList shown = rows(kTaskList);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [&](const QString &cells) { return cells.split(u'\t').contains(title); });
        return row == shown.end() ? -1 : int(row - shown.begin());
    }

    // The main list shows no row of that title (for a while).
    bool mainListLacks(const QString &title)
    {
        syncPast(1500);
        for (const QString &row : rows(kTaskList))
            if (row.split(QLatin1Char('\t')).contains(title))
                return false;
        return true;
    }
};

TEST_F(SharedTasks, OnlyTheTasksOfTheCategoriesTickedInThePaneReachThePeerUnderTheOwnersCategories)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Bake a cake"), QStringLiteral("Family")));
    ASSERT_EQ(ownersTasksTitled(QStringLiteral("Call the supplier")), 1);

    // The Tasks tab lists the program's task categories to choose from.
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedTasks.tab));
    const QStringList offered = rows(kPaneCategories);
    for (const QString &category : {QStringLiteral("No Category"), QStringLiteral("Customers"), QStringLiteral("Family")})
        EXPECT_TRUE(offered.contains(category)) << offered.join(u'|').toStdString();

    // Only the tasks of "Customers" are shared.
    click(paneControl(QStringLiteral("QRadioButton"), QStringLiteral("Share only the tasks:")), QPoint(8, 10));
    tick(QStringLiteral("of the categories"));
    ASSERT_TRUE(select(QStringLiteral("Customers"), kPaneCategories));
    key(QStringLiteral("Space"), kPaneCategories);
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Call the supplier"))) << rows(kTaskList).join(u'\n').toStdString();
    EXPECT_TRUE(mainListLacks(QStringLiteral("Bake a cake"))) << rows(kTaskList).join(u'\n').toStdString();
    // The owner's categories came with its tasks: the category of the tasks
    // shown has its row, named as the owner names it.
    EXPECT_TRUE(eventually([&] { return rows(kPeerGroups).contains(QStringLiteral("Customers")); }))
        << rows(kPeerGroups).join(u'|').toStdString();
    EXPECT_FALSE(rows(kPeerGroups).contains(QStringLiteral("Family"))) << rows(kPeerGroups).join(u'|').toStdString();
}

// The pull-down under the peer's filter list hides and shows the rows of
// the peer's categories.
TEST_F(SharedTasks, TheFilterPullDownHidesAndShowsThePeersCategoryRows)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    const auto listsCustomers = [&] { return rows(kPeerGroups).contains(QStringLiteral("Customers")); };
    ASSERT_TRUE(eventually(listsCustomers)) << rows(kPeerGroups).join(u'|').toStdString();
    const Locator pullDown{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPopUpButton"),
                           .text = QStringLiteral("Filter Actions")};
    for (const bool shownAfter : {false, true}) {
        SCOPED_TRACE(shownAfter);
        click(pullDown);
        choosePopupItem(QStringLiteral("Show Categories"));
        EXPECT_TRUE(eventually([&] { return listsCustomers() == shownAfter; })) << rows(kPeerGroups).join(u'|').toStdString();
    }
}

// An owner that asks for a password: while the sheet asks, the own tasks
// take the place of the peer's empty list; cancelled, the sheet leaves them
// shown, the peer stays listed, and choosing it again asks again.
TEST_F(SharedTasks, APeerAskingForItsPasswordShowsTheOwnTasksWhileTheSheetAsks)
{
    expectOwnRecordsWhileThePasswordIsAsked(kSharedTasks, kTaskOwner);
}

// A category chosen on the Tasks tab and then deleted in the Categories pane
// leaves the choice; it does not turn into "No Category", so the tasks
// without a category stay unshared.
TEST_F(SharedTasks, ACategoryDeletedAfterItWasChosenLeavesTheChoiceAndSharesNoTaskWithoutACategory)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Pay the plumber"), QStringLiteral("Suppliers")));
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Water the plants"), QStringLiteral("No Category")));
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedTasks.tab));
    click(paneControl(QStringLiteral("QRadioButton"), QStringLiteral("Share only the tasks:")), QPoint(8, 10));
    tick(QStringLiteral("of the categories"));
    for (const QString &category : {QStringLiteral("Customers"), QStringLiteral("Suppliers")}) {
        ASSERT_TRUE(select(category, kPaneCategories));
        key(QStringLiteral("Space"), kPaneCategories);
    }
    ASSERT_EQ(checkedRows(kPaneCategories), (QStringList{QStringLiteral("Customers"), QStringLiteral("Suppliers")}));
    closeWindow(QStringLiteral("Sharing Preferences"));

    // "Suppliers" is deleted in the Categories pane.
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Edit Categories...")));
    sync();
    const Locator table{.window = QStringLiteral("Categories Preferences"), .cls = QStringLiteral("QTableView")};
    ASSERT_TRUE(select(QStringLiteral("Suppliers"), table));
    key(QStringLiteral("Delete"), table);
    sync();
    // Back to the Sharing pane through the window's "Show All".
    click({.window = QStringLiteral("Categories Preferences"), .text = QStringLiteral("Show All")});
    sync();
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedTasks.tab));
    EXPECT_EQ(checkedRows(kPaneCategories), QStringList{QStringLiteral("Customers")});
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Call the supplier"))) << rows(kTaskList).join(u'\n').toStdString();
    EXPECT_TRUE(mainListLacks(QStringLiteral("Water the plants"))) << rows(kTaskList).join(u'\n').toStdString();
    EXPECT_TRUE(mainListLacks(QStringLiteral("Pay the plumber"))) << rows(kTaskList).join(u'\n').toStdString();
}

// While sharing runs the choice of tasks is locked, also when the Tasks tab
// is shown again (from another tab).
TEST_F(SharedTasks, TheChoiceOfTasksStaysLockedWhenTheTabIsShownAgainWhileSharing)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedTasks.tab));
    click(paneControl(QStringLiteral("QRadioButton"), QStringLiteral("Share only the tasks:")), QPoint(8, 10));
    tick(QStringLiteral("of the categories"));
    tick(QStringLiteral("of the day"));
    ASSERT_TRUE(value(kPaneCategories).value(QLatin1String("enabled")).toBool());
    ASSERT_NO_FATAL_FAILURE(share(kSharedTasks, {}, false));
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedEvents.tab));
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedTasks.tab));
    for (const Locator &locked : {paneControl(QStringLiteral("QCheckBox"), QStringLiteral("of the categories")),
             paneControl(QStringLiteral("QCheckBox"), QStringLiteral("of the day")), kPaneCategories})
        EXPECT_TRUE(eventually([&] { return !value(locked).value(QLatin1String("enabled")).toBool(); })) << locked.text.toStdString();
    EXPECT_TRUE(ticked(QStringLiteral("of the categories")));
}

// Deleting tasks of another person's store cannot be undone here (no trash
// takes them): the copy asks first, and a "Cancel" leaves them with their
// owner.
TEST_F(SharedTasks, ADeletedSharedTaskLeavesTheOwnerOnlyOnceTheQuestionIsAnsweredDelete)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Bake a cake"), QStringLiteral("Family")));
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Bake a cake"))) << rows(kTaskList).join(u'\n').toStdString();
    // The peer allows editing: a selection turns the bar's import button on.
    const Locator import{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("insertInLocalTasksButton")};
    ASSERT_TRUE(select(QStringLiteral("Call the supplier"), kTaskList));
    EXPECT_TRUE(eventually([&] { return !value(import).value(QLatin1String("disabled")).toBool(); }));

    for (const auto &[button, kept] : {std::pair{QStringLiteral("Cancel"), 1}, {QStringLiteral("Delete"), 0}}) {
        SCOPED_TRACE(button.toStdString());
        useInstance(client);
        ASSERT_TRUE(select(QStringLiteral("Bake a cake"), kTaskList));
        ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
        ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
        EXPECT_TRUE(alerts().join(u' ').contains(QStringLiteral("delete"))) << alerts().join(u'|').toStdString();
        answer(button);
        useInstance(owner);
        if (kept) {
            syncPast(2000);
            EXPECT_EQ(ownersTasksTitled(QStringLiteral("Bake a cake")), 1);
        } else {
            EXPECT_TRUE(eventually([&] { return ownersTasksTitled(QStringLiteral("Bake a cake")) == 0; }));
            EXPECT_EQ(ownersTasksTitled(QStringLiteral("Call the supplier")), 1);
            useInstance(client);
            EXPECT_TRUE(eventually([&] {
                for (const QString &row : rows(kTaskList))
                    if (row.split(QLatin1Char('\t')).contains(QStringLiteral("Bake a cake")))
                        return false;
                return true;
            })) << rows(kTaskList).join(u'\n').toStdString();
        }
    }

    // The owner stops sharing: its node leaves the other copy's source
    // list, and with it the owner's tasks.
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedTasks.tab));
    click(paneControl(QStringLiteral("QPushButton"), QStringLiteral("Stop Tasks Sharing")));
    EXPECT_TRUE(eventually([&] { return paneButtons().contains(QLatin1String(kSharedTasks.startButton)); }));
    useInstance(client);
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QLatin1String(kSharedTasks.outline)};
    bool gone = false;
    for (int waited = 0; !gone && waited < 60000 * timeScale(); waited += 500) {
        gone = !rows(sources).contains(kTaskOwner);
        sync();
    }
    EXPECT_TRUE(gone) << rows(sources).join(u'|').toStdString();
    EXPECT_TRUE(mainListLacks(QStringLiteral("Call the supplier"))) << rows(kTaskList).join(u'\n').toStdString();
}

// A peer that allows no editing: its task is not completed by the Space key,
// and the bar's import button makes a task of this copy's own from it.
TEST_F(SharedTasks, AReadOnlyPeersTaskStaysAsItIsAndIsImportedAsANewLocalTask)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Bake a cake"), QStringLiteral("Family")));
    const QStringList ownersTask = storedTasks(QStringLiteral("Bake a cake"));
    ASSERT_EQ(ownersTask.size(), 1);
    const QString ownersStatus = storedTasks(QStringLiteral("Bake a cake"), QStringLiteral("a_status")).value(0);
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, false));
    ASSERT_TRUE(mainListShows(QStringLiteral("Bake a cake"))) << rows(kTaskList).join(u'\n').toStdString();
    const QStringList shown = rows(kTaskList);
    ASSERT_TRUE(select(QStringLiteral("Bake a cake"), kTaskList));
    key(QStringLiteral("Space"), kTaskList);
    syncPast(1500);
    EXPECT_EQ(rows(kTaskList), shown);
    useInstance(owner);
    EXPECT_EQ(storedTasks(QStringLiteral("Bake a cake"), QStringLiteral("a_status")).value(0), ownersStatus);

    // The bar's import button follows the add button: off for a peer that
    // allows no editing, whose tasks are imported through the actions menu.
    useInstance(client);
    const Locator import{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("insertInLocalTasksButton")};
    EXPECT_TRUE(value(import).value(QLatin1String("disabled")).toBool()) << QJsonDocument(value(import)).toJson().toStdString();
    ASSERT_TRUE(storedTasks(QStringLiteral("Bake a cake")).isEmpty());
    ASSERT_TRUE(rightClickRow(rowIndex(QStringLiteral("Bake a cake"))));
    choosePopupItem(QStringLiteral("Import Selected Tasks in your Local Tasks"));
    EXPECT_TRUE(eventually([&] { return storedTasks(QStringLiteral("Bake a cake")).size() == 1; }));
    // A task of its own: not the owner's id.
    EXPECT_NE(storedTasks(QStringLiteral("Bake a cake")).value(0), ownersTask.value(0));
    useInstance(owner);
    EXPECT_EQ(storedTasks(QStringLiteral("Bake a cake")), ownersTask);
}

// The actions pull-down of a read-only peer's list, also its context menu:
// the commands that change the peer's tasks are off, and its import makes
// the task one of the user's own.
TEST_F(SharedTasks, TheListsActionsMenuOfAReadOnlyPeerOffersOnlyOpeningAndImporting)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Bake a cake"), QStringLiteral("Family")));
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, false));
    ASSERT_TRUE(mainListShows(QStringLiteral("Bake a cake"))) << rows(kTaskList).join(u'\n').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Bake a cake"), kTaskList));
    ASSERT_TRUE(rightClickRow(rowIndex(QStringLiteral("Bake a cake"))));
    QMap<QString, bool> offered;
    for (const QJsonValue &value : popupItems()) {
        const QJsonObject item = value.toObject();
        offered.insert(item.value(QLatin1String("text")).toString(), item.value(QLatin1String("enabled")).toBool());
    }
    const QList<std::pair<QString, bool>> expected{{QStringLiteral("Edit"), false},
                                                   {QStringLiteral("Delete"), false},
                                                   {QStringLiteral("Open in Separate Window"), true},
                                                   {QStringLiteral("Import Selected Tasks in your Local Tasks"), true}};
    for (const auto &[command, enabled] : expected) {
        EXPECT_TRUE(offered.contains(command)) << command.toStdString() << ": " << offered.keys().join(u'|').toStdString();
        EXPECT_EQ(offered.value(command), enabled) << command.toStdString();
    }
    ASSERT_TRUE(storedTasks(QStringLiteral("Bake a cake")).isEmpty());
    choosePopupItem(QStringLiteral("Import Selected Tasks in your Local Tasks"));
    EXPECT_TRUE(eventually([&] { return storedTasks(QStringLiteral("Bake a cake")).size() == 1; }));
}

// Edit > Copy and Edit > Paste in a peer's list that allows editing: the
// paste reaches the owner as a task of its own, and pasting the same copy
// again gives yet another one, never the copied task's id.
TEST_F(SharedTasks, ATaskCopiedAndPastedTwiceInAnEditablePeersListGivesTheOwnerTwoNewTasks)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Water the plants"), QStringLiteral("Family")));
    const QStringList ownersTask = storedTasks(QStringLiteral("Water the plants"));
    ASSERT_EQ(ownersTask.size(), 1);
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Water the plants"))) << rows(kTaskList).join(u'\n').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Water the plants"), kTaskList));
    menu(QStringLiteral("Edit > Copy"));
    ASSERT_TRUE(eventually([&] { return menuEnabled(QStringLiteral("Edit > Paste")); }));
    menu(QStringLiteral("Edit > Paste"));
    useInstance(owner);
    ASSERT_TRUE(eventually([&] { return ownersTasksTitled(QStringLiteral("Water the plants")) == 2; }))
        << storedTasks(QStringLiteral("Water the plants")).join(u'|').toStdString();
    useInstance(client);
    menu(QStringLiteral("Edit > Paste"));
    useInstance(owner);
    ASSERT_TRUE(eventually([&] { return ownersTasksTitled(QStringLiteral("Water the plants")) == 3; }))
        << storedTasks(QStringLiteral("Water the plants")).join(u'|').toStdString();
    const QStringList ids = storedTasks(QStringLiteral("Water the plants"));
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3) << ids.join(u'|').toStdString();
    EXPECT_TRUE(ids.contains(ownersTask.value(0)));
}

// A peer's task dragged from its list onto the local source of the sources
// outline is copied into the user's own tasks, with an id of its own; the
// owner's task stays as it was.
TEST_F(SharedTasks, APeersTaskDroppedOnTheLocalSourceIsCopiedIntoTheOwnTasks)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Paint the fence"), QStringLiteral("Family")));
    const QStringList ownersTask = storedTasks(QStringLiteral("Paint the fence"));
    ASSERT_EQ(ownersTask.size(), 1);
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, false));
    ASSERT_TRUE(mainListShows(QStringLiteral("Paint the fence"))) << rows(kTaskList).join(u'\n').toStdString();
    ASSERT_TRUE(storedTasks(QStringLiteral("Paint the fence")).isEmpty());

    const Locator outline{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("taskPluginOutlineView")};
    const QStringList sources = rows(outline);
    ASSERT_FALSE(sources.isEmpty());
    const QString local = sources.first();
    const QRect row = rowRect(outline, local);
    ASSERT_TRUE(row.isValid()) << sources.join(u'|').toStdString();
    drop({QStringLiteral("Paint the fence")}, kTaskList, outline, row.center());
    sync();
    EXPECT_TRUE(eventually([&] { return storedTasks(QStringLiteral("Paint the fence")).size() == 1; }))
        << sources.join(u'|').toStdString();
    EXPECT_NE(storedTasks(QStringLiteral("Paint the fence")).value(0), ownersTask.value(0)) << "a task of its own";
    useInstance(owner);
    EXPECT_EQ(storedTasks(QStringLiteral("Paint the fence")), ownersTask);
}

// A peer's task opened in its card (a double click) shows the owner's
// categories; the one chosen there reaches the owner's task with the saved
// edit.
TEST_F(SharedTasks, ACategoryChosenOnASharedTasksCardReachesTheOwner)
{
    QString card;
    ASSERT_NO_FATAL_FAILURE(openSharedTaskCard(card));
    click({.window = card, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Category")}, QPoint(3, 8));
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_TRUE(offered.contains(QStringLiteral("Family"))) << offered.join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Family"));
    // The card opened for editing: the category leaves with the edit, which
    // its edit button ends.
    click({.window = card, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Task")});
    syncPast(1500);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();

    useInstance(owner);
    const auto ownersCategory = [&] { return storedTasks(QStringLiteral("Call the supplier"), QStringLiteral("a_primaryCategoryId")).value(0); };
    EXPECT_TRUE(eventually([&] { return ownersCategory() == QLatin1String("5"); })) << ownersCategory().toStdString();
}

// A peer's task without dates or rule saved from its card with a new status:
// nothing asks about dates, and the owner's task takes the status.
TEST_F(SharedTasks, ANewStatusSavedOnASharedTasksCardReachesTheOwnerWithoutADateQuestion)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    const auto ownersStatus = [&] { return storedTasks(QStringLiteral("Call the supplier"), QStringLiteral("a_status")).value(0); };
    const QString before = ownersStatus();
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Call the supplier"))) << rows(kTaskList).join(u'\n').toStdString();

    QString card;
    ASSERT_NO_FATAL_FAILURE(openCard(QStringLiteral("Call the supplier"), card));
    const Locator status{.window = card, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Status")};
    const QString shown = text(status);
    ASSERT_NO_FATAL_FAILURE(chooseAnotherItem(status));
    click({.window = card, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Task")});
    syncPast(1500);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();

    useInstance(owner);
    EXPECT_TRUE(eventually([&] { return ownersStatus() != before; })) << ownersStatus().toStdString();
}

// While the details pane quick-edits a peer's task, a status chosen on the
// task's card (out of its edit) is refused: the card shows the task's status
// again and nothing reaches the owner; ending the quick edit sends the
// task as the quick edit left it.
TEST_F(SharedTasks, AStatusChosenOnACardWhileTheDetailsPaneQuickEditsTheTaskIsRefused)
{
    QString card;
    ASSERT_NO_FATAL_FAILURE(openSharedTaskCard(card));
    const auto ownersStatus = [&] { return storedTasks(QStringLiteral("Call the supplier"), QStringLiteral("a_status")).value(0); };
    useInstance(owner);
    const QString before = ownersStatus();
    useInstance(client);
    // The card opened in its edit: ended unchanged, it shows the task.
    click({.window = card, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Task")});
    sync();
    QPoint point;
    ASSERT_NO_FATAL_FAILURE(pointOfRow(QStringLiteral("Call the supplier"), point));
    click(kMainTable, point);
    sync();
    const Locator quickEdit{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Task")};
    click(quickEdit);
    ASSERT_TRUE(eventually([&] { return mainWindowLabels().contains(QStringLiteral("Quick Edit")); }))
        << mainWindowLabels().join(u'|').toStdString();

    const Locator status{.window = card, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Status")};
    const QString shown = text(status);
    ASSERT_NO_FATAL_FAILURE(chooseAnotherItem(status));
    syncPast(1500);
    EXPECT_EQ(text(status), shown);
    useInstance(owner);
    EXPECT_EQ(ownersStatus(), before);

    useInstance(client);
    click(quickEdit);
    EXPECT_TRUE(eventually([&] { return !mainWindowLabels().contains(QStringLiteral("Quick Edit")); }))
        << mainWindowLabels().join(u'|').toStdString();
    syncPast(1500);
    EXPECT_EQ(text(status), shown);
    useInstance(owner);
    EXPECT_EQ(ownersStatus(), before);
}

// The details pane beside a peer's tasks: its edit button starts a quick
// edit under the title "Quick Edit", and pressing it again ends the edit
// back under "Details".
TEST_F(SharedTasks, AQuickEditOfASharedTaskInTheDetailsPaneShowsItsTitleUntilItEnds)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Call the supplier"))) << rows(kTaskList).join(u'\n').toStdString();

    QPoint point;
    ASSERT_NO_FATAL_FAILURE(pointOfRow(QStringLiteral("Call the supplier"), point));
    click(kMainTable, point);
    sync();
    const auto labels = [&] { return mainWindowLabels(); };
    const Locator edit{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABMetalOnOffButton"),
                       .text = QStringLiteral("Quick Edit Task")};
    click(edit);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(eventually([&] { return labels().contains(QStringLiteral("Quick Edit")); })) << labels().join(u'|').toStdString();
    click(edit);
    sync();
    EXPECT_TRUE(eventually([&] { return !labels().contains(QStringLiteral("Quick Edit")) && labels().contains(QStringLiteral("Details")); }))
        << labels().join(u'|').toStdString();

    // The toggle above the list hides the pane, the list taking its room,
    // and brings it back.
    const Locator toggle{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABHideDetailsButton")};
    const auto listWidth = [&] { return value(kMainTable).value(QLatin1String("rect")).toArray().at(2).toInt(); };
    const int besidePane = listWidth();
    click(toggle);
    EXPECT_TRUE(eventually([&] { return listWidth() > besidePane; })) << listWidth() << " " << besidePane;
    click(toggle);
    EXPECT_TRUE(eventually([&] { return listWidth() == besidePane; })) << listWidth() << " " << besidePane;
}

// Copies started as on a first start: no stored choice for the shared
// tasks' details pane.
class SharedTasksFirstStart : public SharedTasks
{
protected:
    void prepareCopy() override { removeStoredDefault(QStringLiteral("3.2_MosswickShowDetailsView")); }
};

// On a first start a peer's tasks show without the details pane beside
// them; the details button brings it, and the choice is kept.
TEST_F(SharedTasksFirstStart, APeersTasksShowWithoutTheDetailsPaneUntilItIsShown)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    ASSERT_NO_FATAL_FAILURE(shareAndShowAtClient(kSharedTasks, kTaskOwner, true));
    ASSERT_TRUE(mainListShows(QStringLiteral("Call the supplier"))) << rows(kTaskList).join(u'\n').toStdString();
    const auto listWidth = [&] { return value(kMainTable).value(QLatin1String("rect")).toArray().at(2).toInt(); };
    // The pane goes a moment after the list first shows.
    syncPast(500);
    const int alone = listWidth();
    ASSERT_GT(alone, 0);
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABHideDetailsButton")});
    EXPECT_TRUE(eventually([&] { return listWidth() < alone; })) << listWidth() << " " << alone;
    EXPECT_TRUE(eventually([&] { return storedDefault(QStringLiteral("3.2_MosswickShowDetailsView")).toBool(); }));
}

// A shared task open for editing in its card is edited there: the details
// pane's edit button starts no second edit of it.
TEST_F(SharedTasks, TheDetailsPaneStartsNoQuickEditOfATaskEditedInItsCard)
{
    QString card;
    ASSERT_NO_FATAL_FAILURE(openSharedTaskCard(card));

    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABMetalOnOffButton"),
           .text = QStringLiteral("Quick Edit Task")});
    syncPast(500);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_FALSE(mainWindowLabels().contains(QStringLiteral("Quick Edit"))) << mainWindowLabels().join(u'|').toStdString();
    // The card is still there, in its edit.
    bool cardShown = false;
    for (const QJsonValue &window : windows())
        cardShown = cardShown || window[QLatin1String("class")].toString() == card;
    EXPECT_TRUE(cardShown) << windowTitles().join(u'|').toStdString();
}

// Restore Defaults on the sharing preferences while tasks are shared stops
// the sharing at once, looks for others' tasks and, of the categories,
// chooses "No Category" alone.
TEST_F(SharedTasks, RestoringTheDefaultsWhileSharingStopsItLooksForOthersAndChoosesOnlyNoCategory)
{
    useInstance(owner);
    ASSERT_NO_FATAL_FAILURE(makeTask(QStringLiteral("Call the supplier"), QStringLiteral("Customers")));
    ASSERT_NO_FATAL_FAILURE(openSharingTab(kSharedTasks.tab));
    click(paneControl(QStringLiteral("QRadioButton"), QStringLiteral("Share only the tasks:")), QPoint(8, 10));
    tick(QStringLiteral("of the categories"));
    ASSERT_TRUE(select(QStringLiteral("Customers"), kPaneCategories));
    key(QStringLiteral("Space"), kPaneCategories);
    ASSERT_EQ(checkedRows(kPaneCategories), QStringList{QStringLiteral("Customers")});
    ASSERT_FALSE(ticked(QLatin1String(kSharedTasks.lookForShared)));
    ASSERT_NO_FATAL_FAILURE(share(kSharedTasks, {}, false));

    click({.window = QStringLiteral("Sharing Preferences"), .text = QStringLiteral("Restore Defaults")});
    EXPECT_TRUE(eventually([&] { return paneButtons().contains(QLatin1String(kSharedTasks.startButton)); }))
        << paneButtons().join(u'|').toStdString();
    EXPECT_TRUE(ticked(QLatin1String(kSharedTasks.lookForShared)));
    EXPECT_EQ(checkedRows(kPaneCategories), QStringList{QStringLiteral("No Category")});
    EXPECT_TRUE(value(paneControl(QStringLiteral("QRadioButton"), QStringLiteral("Share all tasks"))).value(QLatin1String("checked")).toBool());
    EXPECT_FALSE(ticked(QStringLiteral("of the categories")));
}

} // namespace
} // namespace programtest
