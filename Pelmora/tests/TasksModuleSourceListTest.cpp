// The task source list of the running list: project rows made from the
// project store's task resources (and following its saves), the filter
// actions menu with its section toggles, the rows' pop-up menu, the tool
// tips of project rows, a double click on a contact row, and the
// subscription rows reaching the subscription plug-in by class name.

#include "TasksModuleListFixture.h"
#include "SourceListServices.h"
#include "SourceRowPicture.h"

#include "RegisteredProjectStore.h"

#include "WABTaskWindowController.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WBRKAttendee.h"
#include "WBRKSubscribeInfo.h"
#include "WBRKTodoSmartGroup.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKPopUpButton.h"
#include "WTKTableView.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WABListHeaderView.h"
#include "WABSubscriptionArtwork.h"
#include "WABFilterRowArtwork.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/GalleryHelper.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// The project windows as the list reaches them by class name.
class FakeProjectWindows : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
    Q_INVOKABLE void openInSeparateWindowWithProjectId(const QString &uniqueId) { opened << uniqueId; }
};

// Pixels within the rectangle where one channel (0 red, 1 green, 2 blue)
// stands well above the two others; -1 counts dark pixels.
int pixelsOf(const QImage &image, const QRect &area, int channel)
{
    int count = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor pixel = image.pixelColor(x, y);
            const int c[3] = {pixel.red(), pixel.green(), pixel.blue()};
            if (channel < 0)
                count += qGray(pixel.rgb()) < 100 ? 1 : 0;
            else
                count += c[channel] > c[(channel + 1) % 3] + 50 && c[channel] > c[(channel + 2) % 3] + 50 ? 1 : 0;
        }
    return count;
}

} // namespace

class TasksModuleSourceList : public TasksModuleList
{
protected:
    void SetUp() override
    {
        TasksModuleList::SetUp();
        ASSERT_TRUE(projectsDir.isValid());
        projects = std::make_unique<ProjectStore>(projectsDir);
        ASSERT_TRUE(projects->isOpen());
    }

    void TearDown() override
    {
        TasksModuleList::TearDown();
        projects.reset();
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        for (const QString &key : {WABTaskLocalFilterController::showProjectsKey,
                                   WABTaskLocalFilterController::showCategoriesKey,
                                   WABTaskLocalFilterController::showSubscribeKey})
            defaults.removeObjectForKey(key);
    }

    static void file(WABProject *project, const QList<WBRKTodo *> &tasks)
    {
        for (WBRKTodo *task : tasks)
            ASSERT_TRUE(project->addAsResource(QVariant::fromValue<QObject *>(task), project->entireProcessStep()));
    }

    QList<WBRKTodoGroup *> rowsOfOrder(int order) const
    {
        QList<WBRKTodoGroup *> rows;
        for (WBRKTodoGroup *row : list->localFilterController()->sourceRows())
            if (row->order() == order)
                rows << row;
        return rows;
    }

    QAction *menuItem(const QString &selector) const
    {
        QMenu *menu = list->localFilterController()->filterActionsMenu();
        for (QAction *item : menu->actions())
            if (item->objectName() == selector)
                return item;
        return nullptr;
    }

    QTemporaryDir projectsDir;
    std::unique_ptr<ProjectStore> projects;
};

// Active projects holding shown tasks get a row each (two resources of one
// project: one row); completed projects none, archived ones are left out;
// the row filters its project's tasks, names its project in its tool tip
// and presets the project for a new task; a save of the project store
// rebuilds the rows.
TEST_F(TasksModuleSourceList, ProjectRowsComeFromTheProjectStore)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, WABTaskLocalFilterController::showProjectsKey);
    WBRKTodo *plan = addTask(QStringLiteral("plan"));
    WBRKTodo *buy = addTask(QStringLiteral("buy"));
    WBRKTodo *late = addTask(QStringLiteral("late"));
    WBRKTodo *old = addTask(QStringLiteral("old"));
    addTask(QStringLiteral("loose"));
    ASSERT_TRUE(store()->saveToArchive());
    WABProject *launch = projects->project(QStringLiteral("Launch"), 0, 1);
    WABProject *done = projects->project(QStringLiteral("Done"), 0, 4);
    WABProject *archived = projects->project(QStringLiteral("Attic"), 1, 1);
    file(launch, {plan, buy});
    file(done, {late});
    file(archived, {old});
    ASSERT_TRUE(projects->save());

    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    const QList<WBRKTodoGroup *> heading = rowsOfOrder(8);
    ASSERT_EQ(heading.size(), 1);
    EXPECT_FALSE(heading.first()->isSelectable());
    EXPECT_EQ(filter->toolTipForRow(heading.first()), QStringLiteral("Projects and steps filters of the displayed tasks"));
    EXPECT_EQ(filter->menuForRow(heading.first()), nullptr) << "headings have no pop-up menu";
    const QList<WBRKTodoGroup *> rows = rowsOfOrder(7);
    ASSERT_EQ(rows.size(), 1) << "no row for the completed project nor for the archived one";
    WBRKTodoGroup *row = rows.first();
    EXPECT_EQ(row->name(), QStringLiteral("Launch"));
    EXPECT_EQ(row->refUID(), launch->uniqueId());
    EXPECT_EQ(row->nbElements(), 2);
    EXPECT_EQ(filter->toolTipForRow(row), QStringLiteral("Launch - ") + launch->textualDescription());
    EXPECT_EQ(filter->menuForRow(row), filter->filterActionsMenu());

    ASSERT_TRUE(filter->selectSource(row));
    settle();
    EXPECT_EQ(arrangedSummaries(), (QStringList{"buy", "plan"}));
    const QVariantList steps = list->newTaskOptions().value(kWABTaskWindowControllerSetProjectsSteps).toList();
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps.first().value<QObject *>(), launch->entireProcessStep());

    // Filing another task under the project is seen at its save.
    file(launch, {late});
    ASSERT_TRUE(projects->save());
    settle();
    ASSERT_EQ(rowsOfOrder(7).size(), 1);
    EXPECT_EQ(rowsOfOrder(7).first()->nbElements(), 3);

    // Drawn: the heading and the project row with its image and badge.
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("ShowItems"));
    QTableView *table = filter->filterTableView();
    QWidget *pane = list->filterView();
    pane->resize(240, 520);
    pane->show();
    settle();
    const QImage image = table->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-source-list-projects"), image));
    const int projectRow = int(filter->sourceRows().indexOf(rowsOfOrder(7).first()));
    const QRect rowRect = table->visualRect(table->model()->index(projectRow, 0));
    ASSERT_FALSE(rowRect.isEmpty());
    int inked = 0;
    for (int x = rowRect.left(); x < rowRect.right(); ++x)
        for (int y = rowRect.top(); y < rowRect.bottom(); ++y)
            inked += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    EXPECT_GT(inked, 20) << "the row's image and text are drawn";
    pane->hide();

    // The toggle of the section removes the rows and the heading.
    ASSERT_NE(menuItem(QStringLiteral("showProjectFilterActivated:")), nullptr);
    menuItem(QStringLiteral("showProjectFilterActivated:"))->trigger();
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(WABTaskLocalFilterController::showProjectsKey));
    EXPECT_TRUE(rowsOfOrder(7).isEmpty());
    EXPECT_TRUE(rowsOfOrder(8).isEmpty());
}

// The actions button opens the filter actions menu; its toggles show their
// defaults and turn their sections off and on again; edit and delete need a
// smart filter, the refresh a subscription row.
TEST_F(TasksModuleSourceList, FilterActionsMenuTogglesTheSections)
{
    addTask(QStringLiteral("no category"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    QMenu *menu = filter->filterActionsMenu();
    ASSERT_NE(filter->actionsButton(), nullptr);
    EXPECT_EQ(filter->actionsButton()->menu(), menu);

    Q_EMIT menu->aboutToShow();
    const struct
    {
        const char *selector;
        bool enabled;
        bool checked;
    } expected[] = {
        {"newTaskSmartFilterActivated:", true, false},   {"editTaskSmartFilterActivated:", false, false},
        {"deleteTaskSmartFilterActivated:", false, false}, {"showCategoriesFilterActivated:", true, true},
        {"showAttendeesFilterActivated:", true, true},     {"showSubscribeFilterActivated:", true, false},
        {"showProjectFilterActivated:", true, false},      {"refreshSubscribeItemActivated:", false, false},
    };
    for (const auto &item : expected) {
        QAction *action = menuItem(QString::fromLatin1(item.selector));
        ASSERT_NE(action, nullptr) << item.selector;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.selector;
        EXPECT_EQ(action->isChecked(), item.checked) << item.selector;
    }

    // A smart filter selected: edit and delete apply.
    ASSERT_FALSE(rowsOfOrder(4).isEmpty());
    filter->selectSource(rowsOfOrder(4).first());
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(menuItem(QStringLiteral("editTaskSmartFilterActivated:"))->isEnabled());
    EXPECT_TRUE(menuItem(QStringLiteral("deleteTaskSmartFilterActivated:"))->isEnabled());

    // The categories toggle: off removes the section, on brings it back.
    ASSERT_EQ(rowsOfOrder(3).size(), 1);
    menuItem(QStringLiteral("showCategoriesFilterActivated:"))->trigger();
    EXPECT_TRUE(rowsOfOrder(3).isEmpty());
    EXPECT_TRUE(rowsOfOrder(2).isEmpty());
    Q_EMIT menu->aboutToShow();
    EXPECT_FALSE(menuItem(QStringLiteral("showCategoriesFilterActivated:"))->isChecked());
    menuItem(QStringLiteral("showCategoriesFilterActivated:"))->trigger();
    EXPECT_EQ(rowsOfOrder(3).size(), 1);
    ASSERT_EQ(rowsOfOrder(2).size(), 1) << "the \"No Category\" row";
}

// A double click on a contact row opens that contact (found by class name);
// on a smart filter it edits the filter instead.
TEST_F(TasksModuleSourceList, DoubleClickOnAContactRowOpensTheContact)
{
    WBRKTodo *task = addTask(QStringLiteral("Call back"));
    auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
    attendee->setUniqueId(QStringLiteral("gone:ABPerson"));
    task->addAttendeesObject(attendee);
    ASSERT_TRUE(store()->saveToArchive());
    FakeContactWindows windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [&windows] { return &windows; });
    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    const QList<WBRKTodoGroup *> contacts = rowsOfOrder(0);
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts.first()->reference(), QStringLiteral("u")) << "no such contact: an unknown person";
    filter->selectSource(contacts.first());
    QTableView *table = filter->filterTableView();
    Q_EMIT table->doubleClicked(table->model()->index(int(filter->sourceRows().indexOf(contacts.first())), 0));
    EXPECT_EQ(windows.opened, QStringList{"gone:ABPerson"});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
}

// The button of a person row opens that contact without selecting the
// row; an unknown person's row has none. Counts show only while
// "ShowItems" is on.
TEST_F(TasksModuleSourceList, RowButtonOpensTheContactAndCountsFollowShowItems)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    WCKPersonPtr ann = WCKPerson::create();
    ann->setValueForProperty(QStringLiteral("Ann"), platform::kABFirstNameProperty);
    ASSERT_TRUE(book->addRecord(ann));
    WBRKTodo *task = addTask(QStringLiteral("Call back"));
    for (const QString &uid : {ann->uniqueId(), QStringLiteral("gone:ABPerson")}) {
        auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
        attendee->setUniqueId(uid);
        task->addAttendeesObject(attendee);
    }
    addTask(QStringLiteral("Write up"));
    ASSERT_TRUE(store()->saveToArchive());
    FakeContactWindows windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [&windows] { return &windows; });
    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    QWidget *pane = list->filterView();
    pane->resize(240, 420);
    pane->show();
    settle();
    auto *table = qobject_cast<WTKTableView *>(filter->filterTableView());
    ASSERT_NE(table, nullptr);
    const auto indexOf = [&](const QString &reference) {
        for (WBRKTodoGroup *row : rowsOfOrder(0))
            if (row->reference() == reference)
                return table->model()->index(int(filter->sourceRows().indexOf(row)), 0);
        return QModelIndex();
    };
    const QModelIndex person = indexOf(QStringLiteral("p"));
    const QModelIndex unknown = indexOf(QStringLiteral("u"));
    ASSERT_TRUE(person.isValid() && unknown.isValid());

    WBRKTodoGroup *selected = filter->selectedSource();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      WABTaskSourceRows::rowButtonRect(table->visualRect(person), false).center());
    EXPECT_EQ(windows.opened, QStringList{ann->uniqueId()});
    EXPECT_EQ(filter->selectedSource(), selected);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      WABTaskSourceRows::rowButtonRect(table->visualRect(unknown), false).center());
    EXPECT_EQ(windows.opened.size(), 1) << "no button on an unknown person's row";

    auto *delegate = qobject_cast<WABTaskSourceListRowDelegate *>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex all = table->model()->index(1, 0);
    platform::UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("ShowItems"));
    EXPECT_EQ(delegate->displayAt(all).badge, QString());
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("ShowItems"));
    EXPECT_EQ(delegate->displayAt(all).badge, QStringLiteral("2"));
    table->viewport()->update();
    settle();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-source-list-contact-button"), table->viewport()->grab().toImage()));

    pane->hide();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
    book->removeRecord(ann);
}

// A list started over a saved store reads its tasks' attendees for the
// contact rows with their ids only: the rows are those of every attendee,
// each once, and an attendee read so gives every value it holds when used.
TEST_F(TasksModuleSourceList, ContactRowsOfAttendeesReadFromTheStoreKeepTheirValues)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    WCKPersonPtr ann = WCKPerson::create();
    ann->setValueForProperty(QStringLiteral("Ann"), platform::kABFirstNameProperty);
    ASSERT_TRUE(book->addRecord(ann));
    WCKPersonPtr bob = WCKPerson::create();
    bob->setValueForProperty(QStringLiteral("Bob"), platform::kABFirstNameProperty);
    ASSERT_TRUE(book->addRecord(bob));
    const struct
    {
        const char *task;
        QString attendee;
        const char *cn;
        const char *email;
    } attendees[] = {{"Call back", ann->uniqueId(), "Ann A.", "ann@example.com"},
                     {"Call back", bob->uniqueId(), "Bob B.", "bob@example.com"},
                     {"Write up", ann->uniqueId(), "Ann again", "ann2@example.com"}};
    QMap<QString, WBRKTodo *> tasks;
    for (const auto &a : attendees) {
        WBRKTodo *&task = tasks[QString::fromLatin1(a.task)];
        if (!task)
            task = addTask(QString::fromLatin1(a.task));
        auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
        attendee->setUniqueId(a.attendee);
        attendee->setCn(QString::fromLatin1(a.cn));
        attendee->setEmail(QString::fromLatin1(a.email));
        task->addAttendeesObject(attendee);
    }
    addTask(QStringLiteral("Alone"));
    ASSERT_TRUE(store()->saveToArchive());
    // Another start of the program over the store saved.
    model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    start();

    // A row for each contact, Ann's once for her two tasks.
    QStringList contactRows;
    for (WBRKTodoGroup *row : rowsOfOrder(0)) {
        const QString format = row->filterPredicate().predicateFormat();
        contactRows << (format.contains(ann->uniqueId()) ? QStringLiteral("ann")
                        : format.contains(bob->uniqueId()) ? QStringLiteral("bob")
                                                          : format);
    }
    contactRows.sort();
    EXPECT_EQ(contactRows, (QStringList{QStringLiteral("ann"), QStringLiteral("bob")}));

    // The attendees in memory hold what was saved, every value of them.
    QStringList held;
    for (platform::ManagedObject *object : store()->managedObjectContext()->registeredObjects())
        if (auto *attendee = qobject_cast<WBRKAttendee *>(object))
            held << QStringLiteral("%1 %2 %3 %4")
                        .arg(attendee->todo() ? attendee->todo()->summary() : QString(), attendee->cn(),
                             attendee->email(),
                             attendee->uniqueId() == ann->uniqueId() ? QStringLiteral("ann") : QStringLiteral("bob"));
    held.sort();
    EXPECT_EQ(held, (QStringList{QStringLiteral("Call back Ann A. ann@example.com ann"),
                                 QStringLiteral("Call back Bob B. bob@example.com bob"),
                                 QStringLiteral("Write up Ann again ann2@example.com ann")}));

    book->removeRecord(ann);
    book->removeRecord(bob);
}

// Subscribed tasks make a row per subscription, named by the subscription
// plug-in when it is there; the refresh command hands the row's
// subscription to it. Without the plug-in the row has no text and the
// command does nothing.
TEST_F(TasksModuleSourceList, SubscriptionRowsReachThePluginByClassName)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, WABTaskLocalFilterController::showSubscribeKey);
    WBRKManagedObjectContext *context = store()->managedObjectContext();
    auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(info, store()->primaryStore());
    info->setUrl(QStringLiteral("https://example.org/calendars/holidays.ics"));
    for (const QString &summary : {QStringLiteral("Carnival"), QStringLiteral("Easter")})
        addTask(summary)->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    addTask(QStringLiteral("mine"));
    ASSERT_TRUE(store()->saveToArchive());

    FakeSubscriptions plugin;
    plugin.add(QStringLiteral("holidays.ics"), QStringLiteral("Holidays"));
    platform::ClassRegistry::registerClass(QStringLiteral("WABSubscribeModel"), [&plugin] { return &plugin; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABSubscribeManager"), [&plugin] { return &plugin; });

    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    ASSERT_EQ(rowsOfOrder(-1).size(), 1);
    const QList<WBRKTodoGroup *> rows = rowsOfOrder(-2);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->name(), QStringLiteral("Holidays"));
    EXPECT_EQ(rows.first()->nbElements(), 2);
    EXPECT_TRUE(filter->selectSource(rows.first()));
    settle();
    EXPECT_EQ(arrangedSummaries(), (QStringList{"Carnival", "Easter"}));
    EXPECT_TRUE(filter->validateSmartFilterCommand(QStringLiteral("refreshSubscribeItemActivated:")));
    filter->refreshSubscribeItemActivated();
    EXPECT_EQ(plugin.refreshed, QStringList{"Holidays"});

    platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeModel"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeManager"));
    filter->setupAllTasksAndFilters();
    ASSERT_EQ(rowsOfOrder(-2).size(), 1);
    EXPECT_TRUE(rowsOfOrder(-2).first()->name().isEmpty());
    filter->selectSource(rowsOfOrder(-2).first());
    filter->refreshSubscribeItemActivated();
    EXPECT_EQ(plugin.refreshed.size(), 1);
}

// A selected project row shows the project's header over the list, whose
// button opens the project; any other row hides it. A project that is gone
// shows the placeholders.
TEST_F(TasksModuleSourceList, ProjectHeaderFollowsTheSelectedSource)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, WABTaskLocalFilterController::showProjectsKey);
    WBRKTodo *plan = addTask(QStringLiteral("plan"));
    addTask(QStringLiteral("loose"));
    ASSERT_TRUE(store()->saveToArchive());
    WABProject *launch = projects->project(QStringLiteral("Launch"), 0, 1);
    file(launch, {plan});
    ASSERT_TRUE(projects->save());
    FakeProjectWindows windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalWindowController"), [&windows] { return &windows; });

    start();
    QWidget *view = list->mainView();
    view->resize(900, 360);
    view->show();
    settle();
    WABListHeaderView *header = list->projectHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isHidden()) << "the all-tasks row has no header";
    ASSERT_EQ(rowsOfOrder(7).size(), 1);
    ASSERT_TRUE(list->localFilterController()->selectSource(rowsOfOrder(7).first()));
    settle();
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->titleField()->text(), QStringLiteral("Launch"));
    EXPECT_EQ(header->subtitleField()->text(), launch->textualDescription());

    // Drawn over the list: the title's ink in the band, the table under it.
    const QImage image = view->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-list-project-header"), image));
    const QRect band(header->mapTo(view, QPoint(0, 0)), header->size());
    EXPECT_GE(list->tableView()->mapTo(view, QPoint(0, 0)).y(), band.bottom());
    const QRect title(header->titleField()->mapTo(view, QPoint(0, 0)), header->titleField()->size());
    EXPECT_GT(pixelsOf(image, title, -1), 15) << "the title is written";

    header->showDetailsButton()->click();
    EXPECT_EQ(windows.opened, QStringList{launch->uniqueId()});

    header->setContent(WABTaskLocalController::projectHeaderContent(rowsOfOrder(7).first(), nullptr));
    EXPECT_EQ(header->titleField()->text(), QStringLiteral("No Title"));
    EXPECT_EQ(header->subtitleField()->text(), QStringLiteral("No description"));

    ASSERT_TRUE(list->localFilterController()->selectSource(rowsOfOrder(9).first()));
    settle();
    EXPECT_TRUE(header->isHidden());
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABProjectLocalWindowController"));
    view->hide();
}

// A change of the categories rebuilds the category rows at once, before the
// event loop runs again: a renamed category's row shows its new name.
TEST_F(TasksModuleSourceList, ACategoryChangeRebuildsTheCategoryRows)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, WABTaskLocalFilterController::showCategoriesKey);
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *garden = categories->createCategoryWithName(QStringLiteral("Garden"), QColor(Qt::green),
                                                             WABCategory::taskCategoryType);
    categories->save();
    addTask(QStringLiteral("Prune the roses"), garden->uniqueId());
    ASSERT_TRUE(store()->saveToArchive());
    start();
    const auto names = [this] {
        QStringList shown;
        for (WBRKTodoGroup *row : rowsOfOrder(WABTaskSourceRows::categoryRowOrder))
            shown << row->name();
        return shown;
    };
    ASSERT_TRUE(names().contains(QStringLiteral("Garden"))) << names().join(u',').toStdString();

    garden->setName(QStringLiteral("Orchard"));
    categories->save();
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"),
                                                                   nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return names().contains(QStringLiteral("Orchard")); }, 5000))
        << names().join(u',').toStdString();
    EXPECT_FALSE(names().contains(QStringLiteral("Garden")));
    categories->deleteCategory(garden);
    categories->save();
}

// Subscription rows show a dot of the subscription's colour on the
// subscription picture, which carries a warning sign for a subscription in
// trouble (status 3 or 4).
TEST_F(TasksModuleSourceList, SubscriptionRowsShowTheSubscriptionsColour)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, WABTaskLocalFilterController::showSubscribeKey);
    WBRKManagedObjectContext *context = store()->managedObjectContext();
    const struct
    {
        const char *file;
        const char *name;
        const char *colour;
        int status;
        int channel;
    } feeds[] = {{"holidays.ics", "Holidays", "#D02020", 1, 0}, {"matches.ics", "Matches", "#20B020", 4, 1}};
    FakeSubscriptions plugin;
    for (const auto &feed : feeds) {
        auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
        context->assignObjectToPersistentStore(info, store()->primaryStore());
        info->setUrl(QStringLiteral("https://example.org/calendars/") + QString::fromLatin1(feed.file));
        addTask(QString::fromLatin1(feed.name))->setObjectForKey(info, QStringLiteral("subscribeInfo"));
        plugin.add(QString::fromLatin1(feed.file), QString::fromLatin1(feed.name), QString::fromLatin1(feed.colour),
                   feed.status);
    }
    ASSERT_TRUE(store()->saveToArchive());
    platform::ClassRegistry::registerClass(QStringLiteral("WABSubscribeModel"), [&plugin] { return &plugin; });

    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    QWidget *pane = list->filterView();
    pane->resize(240, 520);
    pane->show();
    settle();
    QTableView *table = filter->filterTableView();
    const QImage image = table->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-source-list-subscriptions"), image));
    for (const auto &feed : feeds) {
        WBRKTodoGroup *row = sourceNamed(QString::fromLatin1(feed.name));
        ASSERT_NE(row, nullptr) << feed.name;
        const QPoint origin =
            sourceRowPictureOrigin(table, table->model()->index(int(filter->sourceRows().indexOf(row)), 0));
        // Its dot, lower right of the picture.
        EXPECT_GT(pixelsOf(image, QRect(origin + QPoint(8, 8), QSize(7, 7)), feed.channel), 8) << feed.name;
        // The whole picture: the globe, with the warning sign in trouble.
        const bool problem = feed.status == 3 || feed.status == 4;
        const QColor colour(QString::fromLatin1(feed.colour));
        const auto picture = [&colour](bool warning) {
            return WABSubscriptionArtwork::rowImage(warning ? WABSubscriptionArtwork::UrlProblem
                                                            : WABSubscriptionArtwork::Url,
                                                    colour, 0.7);
        };
        const QImage drawn = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_LE(differingPicturePixels(drawn, origin, picture(problem)), 6) << feed.name;
        EXPECT_GT(differingPicturePixels(drawn, origin, picture(!problem)), 10) << feed.name;
    }
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeModel"));
    pane->hide();
}

// Rows of people, companies and unknown people show the filter lists' own
// person, company and faceless-person pictures, smart filters the smart
// task filter's picture.
TEST_F(TasksModuleSourceList, ContactAndSmartFilterRowsShowTheFilterListsPictures)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    WCKPersonPtr ann = WCKPerson::personFromDictionary({{platform::kABFirstNameProperty, QStringLiteral("Ann")}});
    WCKPersonPtr works = WCKPerson::personFromDictionary({{platform::kABOrganizationProperty, QStringLiteral("Works")},
                                                          {platform::kABPersonFlags, qint64(platform::kABShowAsCompany)}});
    ASSERT_TRUE(book->addRecord(ann));
    ASSERT_TRUE(book->addRecord(works));
    WBRKTodo *task = addTask(QStringLiteral("Call back"));
    for (const QString &uid : {ann->uniqueId(), works->uniqueId(), QStringLiteral("gone:ABPerson")}) {
        auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
        attendee->setUniqueId(uid);
        task->addAttendeesObject(attendee);
    }
    ASSERT_TRUE(store()->saveToArchive());
    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    QWidget *pane = list->filterView();
    pane->resize(240, 520);
    pane->show();
    settle();
    QTableView *table = filter->filterTableView();
    const QImage grab = table->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto rowOf = [&](int order, const QString &reference) -> WBRKTodoGroup * {
        for (WBRKTodoGroup *row : rowsOfOrder(order))
            if (reference.isNull() || row->reference() == reference)
                return row;
        return nullptr;
    };
    const struct
    {
        int order;
        const char *reference;
        const char *picture;
    } cases[] = {{0, "p", "Person16"}, {0, "c", "Company16"}, {0, "u", "unknownPerson"}, {4, nullptr, "SmartFilterTask16"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        WBRKTodoGroup *row = rowOf(c.order, c.reference ? QString::fromLatin1(c.reference) : QString());
        ASSERT_NE(row, nullptr) << [&] {
            QStringList shown;
            for (WBRKTodoGroup *each : filter->sourceRows())
                shown << QString::number(each->order()) + each->reference() + each->name();
            return shown.join(u'|').toStdString();
        }();
        const QPoint origin =
            sourceRowPictureOrigin(table, table->model()->index(int(filter->sourceRows().indexOf(row)), 0));
        const QImage expected = WABFilterRowArtwork::image(QString::fromLatin1(c.picture));
        ASSERT_FALSE(expected.isNull());
        EXPECT_LE(differingPicturePixels(grab, origin, expected), 6);
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-source-list-contact-pictures"), grab));
    pane->hide();
    book->removeRecord(ann);
    book->removeRecord(works);
}

#include "TasksModuleSourceListTest.moc"
