// Events made in the calendars (a double click on a month day, contacts,
// files and records dropped on a day or a time), the project rows and the
// actions menu of the source list, and the colours of the event tables.

#include "EventsModulePaneFixture.h"
#include "NotePictureInk.h"
#include "ProjectMenuStore.h"

#include "WABAttachmentModel.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABEventCalendarCreation.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventCellLook.h"
#include "WABEventColumns.h"
#include "WABEventFlagImages.h"
#include "WABEventForContactController.h"
#include "WABEventLocalFilterController.h"
#include "WABEventRowDelegate.h"
#include "WABLinkManager.h"
#include "WABListCellPainter.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectStep.h"
#include "WABTaskPluginOutlineViewDelegate.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WFKNode.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKContactLookup.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKTypeTokens.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCMKRecordManager.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKColumnsManagement.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKTableView.h"
#include "WCLKCardImages.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTableView>
#include <QTimeZone>

namespace {

using platform::defaults;

// Stands for the subscription plug-in: its store and its manager.
class FakeSubscription : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString color MEMBER color)
public:
    QString name;
    QString color;
};

class CreationSubscriptions : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *subscribeObjectForUniqueId(const QString &id)
    {
        return id == QLatin1String("holidays.ics") ? &holidays : nullptr;
    }
    Q_INVOKABLE void refreshSubscribe(QObject *subscription) { refreshed << subscription; }
    FakeSubscription holidays;
    QList<QObject *> refreshed;
};

// A source controller that takes every drop.
class TakingSource : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *, WFKNodePtr, int) const { return true; }
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *, WFKNodePtr node, int)
    {
        taken << node;
        return true;
    }
    WFKNodeList taken;
};

class EventsModuleCalendarCreation : public EventsModulePane
{
protected:
    void SetUp() override
    {
        EventsModulePane::SetUp();
        attachments = std::make_unique<WABAttachmentModel>(dir.filePath(QStringLiteral("AttachedPathes.plist")));
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"), [this] { return attachments.get(); });
        showMode(kWTKEnhancedCalendarWeekMode);
    }
    void TearDown() override
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                               [] { return WABAttachmentModel::sharedInstance(); });
        for (const QString &key : {WABEventLocalFilterController::showProjectsKey,
                                   WABEventLocalFilterController::showSubscribeKey,
                                   WABEventLocalFilterController::showAttendeesKey,
                                   WABEventLocalFilterController::showCategoriesKey})
            defaults().removeObjectForKey(key);
        if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
            for (const WCKPersonPtr &person : std::as_const(people))
                book->removeRecord(person);
        if (pane && pane->statusSegmentControl())
            pane->statusSegmentControl()->setSelectedSegment(0);
        EventsModulePane::TearDown();
    }

    // Saves the events added, then shows the list with them, wide enough
    // for every column.
    QTableView *showSavedInTheList()
    {
        EXPECT_TRUE(store()->saveToArchive());
        pane->tableButtonActivated();
        pane->fetch();
        QWidget *view = pane->mainView();
        view->resize(1100, 450); // the list over the tabs pane, which keeps its 150
        view->show();
        return pane->tableView();
    }

    void showMode(const QString &mode)
    {
        pane->localFilterController()->calendarView()->setActivateMode(mode);
        pane->calendarButtonActivated();
        if (mode == kWTKEnhancedCalendarMonthMode)
            pane->displayMonthActivated();
        else
            pane->displayWeekActivated();
        settle();
    }

    WCKPersonPtr person(const QString &first, const QString &last)
    {
        WCKPersonPtr made = WCKPerson::create();
        made->setValueForProperty(first, platform::kABFirstNameProperty);
        made->setValueForProperty(last, platform::kABLastNameProperty);
        EXPECT_TRUE(WCKAddressBook::sharedAddressBook()->addRecord(made));
        people << made;
        return made;
    }

    // The events made since the test began, other than the given ones.
    WBRKEvent *newest() const
    {
        const QList<WBRKEvent *> selected = pane->selectedEvents();
        return selected.size() == 1 ? selected.first() : nullptr;
    }

    // The event a creation stored (the list may not show it).
    WBRKEvent *created(const std::function<void()> &make)
    {
        const QList<WBRKEvent *> before = store()->findAllEvents();
        make();
        for (WBRKEvent *event : store()->findAllEvents())
            if (!before.contains(event))
                return event;
        return nullptr;
    }

    // Rebuilds the source list from the events now listed.
    void refreshSources()
    {
        pane->fetch();
        pane->localFilterController()->scheduleRefresh();
        settle();
    }

    std::unique_ptr<WABAttachmentModel> attachments;
    QList<WCKPersonPtr> people;
};

// A double click on a month day makes an event from the current hour of
// that day, one hour long, from the standard template, and selects it.
TEST_F(EventsModuleCalendarCreation, AMonthDayDoubleClickMakesAnHourFromTheCurrentHour)
{
    showMode(kWTKEnhancedCalendarMonthMode);
    const QDate day = QDate::currentDate();
    struct Case
    {
        QTime now;
        QTime start;
    };
    const QList<Case> cases{{QTime(14, 35), QTime(14, 0)}, {QTime(0, 5), QTime(0, 0)}};
    for (const Case &c : cases) {
        pane->setClock([&] { return QDateTime(day, c.now); });
        const std::optional<int> tag = pane->monthCalendarView()->tagWithDate(day.toString(QStringLiteral("yyyyMMdd")).toInt());
        ASSERT_TRUE(tag.has_value());
        pane->createNewItem(*tag, {}, {}, {});
        WBRKEvent *made = newest();
        ASSERT_NE(made, nullptr) << c.now.toString().toStdString();
        EXPECT_EQ(made->dtstart().toLocalTime(), QDateTime(day, c.start));
        // An hour later, not the wall-clock reading an hour on: on the day
        // the clocks go back, 1:00 is read twice and names the second one.
        EXPECT_EQ(made->dtend(), QDateTime(day, c.start).addSecs(3600));
        EXPECT_FALSE(made->allDay());
        EXPECT_EQ(made->summary(), pane->eventTemplates().value(QStringLiteral("eventStandard")).toMap().value(QStringLiteral("summary")).toString());
        EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved";
    }
    QWidget *view = pane->mainView();
    view->resize(1000, 640);
    view->show();
    settle();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-month-double-click"),
                                 galleryGrab(*pane->monthCalendarView())));
    view->hide();
}

// Contacts dropped on a week column make a meeting with those the contact
// store knows as required attendees asked to answer, named in its summary;
// the status segment's choice replaces the template's.
TEST_F(EventsModuleCalendarCreation, DroppedContactsMakeAMeetingWithThemAsAttendees)
{
    const WCKPersonPtr ann = person(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const WCKPersonPtr bob = person(QStringLiteral("Bob"), QStringLiteral("Stone"));
    // The names attendees take from the contact store.
    WBRKContactLookup::setResolver([&](const QString &id) -> std::optional<WBRKContactCard> {
        if (id == ann->uniqueId())
            return WBRKContactCard{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org")};
        if (id == bob->uniqueId())
            return WBRKContactCard{QStringLiteral("Bob Stone"), QString()};
        return std::nullopt;
    });
    pane->createNewEvent(false, 2, 10 * 60, 2, 11 * 60, {ann->uniqueId(), QStringLiteral("nobody"), bob->uniqueId()}, {},
                         {});
    WBRKEvent *meeting = newest();
    ASSERT_NE(meeting, nullptr);
    EXPECT_EQ(meeting->summary(), QStringLiteral("Meeting with  Ann Lee Bob Stone")) << "each name after a space";
    EXPECT_EQ(meeting->status().toInt(), 10029) << "the meeting template's status";
    const QList<WBRKAttendee *> attendees = meeting->attendees();
    ASSERT_EQ(attendees.size(), 2) << "the unknown id is skipped";
    for (const WBRKAttendee *attendee : attendees) {
        EXPECT_EQ(attendee->role().toInt(), int(WBRKRoleRequired));
        EXPECT_EQ(attendee->partStatus().toInt(), int(WBRKPartStatusNone));
        EXPECT_TRUE(attendee->rsvp());
    }
    EXPECT_EQ(meeting->dtstart().toLocalTime().time(), QTime(10, 0));

    pane->statusSegmentControl()->setSelectedSegment(3);
    pane->createNewEvent(true, 1, 0, 2, 0, {ann->uniqueId()}, {}, {});
    WBRKEvent *confirmed = newest();
    ASSERT_NE(confirmed, nullptr);
    EXPECT_EQ(confirmed->status().toInt(), 10030) << "the segment wins over the template";
    EXPECT_TRUE(confirmed->allDay());
    EXPECT_EQ(confirmed->dtstart().toUTC().date(), *pane->columnDay(1));
    EXPECT_EQ(confirmed->dtend().toUTC().date(), *pane->columnDay(1)) << "the strip makes one day";    WBRKContactLookup::setResolver({});
}

// Dropped files are attached, but for vCard and calendar files. The
// extension decides, not the name's last letters: a file named "topics" or
// "Graphics" is no calendar and is attached like any other.
TEST_F(EventsModuleCalendarCreation, DroppedFilesAreAttachedButCardsAndCalendars)
{
    const QStringList dropped{QStringLiteral("/tmp/plan/photo.png"), QStringLiteral("/tmp/plan/Ann.vcf"),
                              QStringLiteral("/tmp/plan/trip.ICS"), QStringLiteral("/tmp/plan/old.vcs"),
                              QStringLiteral("/tmp/plan/notes.txt"), QStringLiteral("/tmp/plan/topics"),
                              QStringLiteral("/tmp/plan/Graphics")};
    const QStringList attached{QStringLiteral("/tmp/plan/photo.png"), QStringLiteral("/tmp/plan/notes.txt"),
                               QStringLiteral("/tmp/plan/topics"), QStringLiteral("/tmp/plan/Graphics")};
    EXPECT_EQ(WABEventCalendarCreation::attachableFiles(dropped), attached);
    alerts.clear();
    pane->createNewEvent(false, 3, 9 * 60, 3, 10 * 60, {}, dropped, {});
    WBRKEvent *made = newest();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(WABAttachmentModel(attachments->filePath()).attachedFilesForEvent(made), attached)
        << "written to the file";
    settle();
    EXPECT_TRUE(alerts.isEmpty());
}

// Messages of a mail program dropped on a month day, the hour grid or the
// all-day strip: the new event is linked to the e-mail records that hold
// them (same id and sender), after the dropped task; a message the
// communication store does not hold, or holds from another sender, is
// reported once and the rest is still linked.
TEST_F(EventsModuleCalendarCreation, DroppedMailMessagesAreLinkedAndUnknownOnesReported)
{
    QTemporaryDir comFolder;
    ASSERT_TRUE(comFolder.isValid());
    WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(comFolder.filePath("Communications")));
    WCMKRecordManager *communications = WCMKRecordManager::sharedInstance();
    platform::ManagedObjectContext *comContext = communications->managedObjectContext();
    platform::ManagedObject *lunch = comContext->insertNewObjectForEntityForName(QStringLiteral("Email"));
    comContext->assignObjectToPersistentStore(lunch, communications->primaryStore());
    lunch->setValueForKey(QStringLiteral("1700000000.M1.host"), QStringLiteral("uniqueId"));
    platform::ManagedObject *ann = comContext->insertNewObjectForEntityForName(QStringLiteral("EmailPerson"));
    comContext->assignObjectToPersistentStore(ann, communications->primaryStore());
    ann->setValueForKey(QStringLiteral("ann@example.org"), QStringLiteral("address"));
    lunch->setObjectForKey(ann, QStringLiteral("sender"));
    ASSERT_TRUE(comContext->save());

    WBRKTodoManager tasks(dir.filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
    auto *call = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    tasks.managedObjectContext()->assignObjectToPersistentStore(call, tasks.primaryStore());
    call->setUniqueId(QStringLiteral("call"));
    ASSERT_TRUE(tasks.saveToArchive());
    const QString callUri = call->objectID().URIRepresentation().toString();

    WABLinkManager links(dir.filePath(QStringLiteral("Links.coredata")),
                         {comContext, tasks.managedObjectContext(), store()->managedObjectContext()});
    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [&links] { return &links; });

    const QByteArray known = R"({"persistentID":"1700000000.M1.host","sender":"ann@example.org"})";
    const QByteArray unknown = R"({"persistentID":"1700000000.M9.host","sender":"ann@example.org"})";
    const QByteArray otherSender = R"({"persistentID":"1700000000.M1.host","sender":"zed@example.org"})";
    const auto mail = [](const QList<QByteArray> &items) {
        return QVariantMap{{QStringLiteral("NVMailBundlePasteboardType"), "[" + items.join(',') + "]"}};
    };
    const auto uniqueIds = [](const QList<platform::ManagedObject *> &records) {
        QStringList ids;
        for (const platform::ManagedObject *record : records)
            ids << record->valueForKey(QStringLiteral("uniqueId")).toString();
        ids.sort();
        return ids;
    };
    enum class Where { MonthDay, HourGrid, AllDayStrip };
    struct Case
    {
        const char *name;
        Where where;
        QVariantMap links;
        QList<platform::ManagedObject *> linked;
        bool reported;
    };
    QVariantMap taskAndKnown = mail({known});
    taskAndKnown.insert(QStringLiteral("WABURITask"), QStringList{callUri});
    const Case cases[] = {
        {"a known message on the hour grid", Where::HourGrid, mail({known}), {lunch}, false},
        {"a task and a known message in the strip", Where::AllDayStrip, taskAndKnown, {call, lunch}, false},
        {"known and unknown on a month day", Where::MonthDay, mail({known, unknown}), {lunch}, true},
        {"another sender, an unknown one", Where::HourGrid, mail({otherSender, unknown}), {}, true},
    };
    for (const Case &c : cases) {
        showMode(c.where == Where::MonthDay ? kWTKEnhancedCalendarMonthMode : kWTKEnhancedCalendarWeekMode);
        alerts.clear();
        WBRKEvent *made = created([&] {
            switch (c.where) {
            case Where::MonthDay:
                pane->createNewItem(*pane->monthCalendarView()->tagWithDate(
                                        QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt()),
                                    {}, {}, c.links);
                break;
            case Where::HourGrid: pane->createNewEvent(false, 2, 9 * 60, 2, 10 * 60, {}, {}, c.links); break;
            case Where::AllDayStrip: pane->createNewEvent(true, 2, 0, 3, 0, {}, {}, c.links); break;
            }
        });
        ASSERT_NE(made, nullptr) << c.name;
        settle();
        EXPECT_EQ(uniqueIds(links.objectsLinkedToObject(made)), uniqueIds(c.linked)) << c.name;
        EXPECT_EQ(alerts, c.reported ? QStringList{QStringLiteral("Some messages can't be linked!")} : QStringList())
            << c.name;
    }

    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [] { return WABLinkManager::sharedInstance(); });
    WCMKRecordManager::setSharedInstance(nullptr);
}

// The projects section lists the projects of the listed events that are
// active and not completed, follows the project store's saves, and a new
// event made while a project row is selected joins that project.
TEST_F(EventsModuleCalendarCreation, ProjectRowsListActiveProjectsAndANewEventJoinsThem)
{
    ProjectMenuStore projects;
    ASSERT_TRUE(projects.isOpen());
    WABProject *garden = projects.project(QStringLiteral("Garden"), 0, 8);
    WABProjectStep *dig = projects.step(garden, QStringLiteral("Dig"));
    WABProject *done = projects.project(QStringLiteral("Done"), 0, 4);
    WABProject *archived = projects.project(QStringLiteral("Archived"), 1, 8);
    const QDate monday = *pane->columnDay(0);
    WBRKEvent *planting = add(QStringLiteral("Planting"), QDateTime(monday, QTime(9, 0)));
    WBRKEvent *party = add(QStringLiteral("Party"), QDateTime(monday, QTime(18, 0)));
    WBRKEvent *boxes = add(QStringLiteral("Boxes"), QDateTime(monday.addDays(1), QTime(9, 0)));
    WBRKEvent *weeding = add(QStringLiteral("Weeding"), QDateTime(monday.addDays(2), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_TRUE(garden->addAsResource(QVariant::fromValue<QObject *>(planting), dig));
    ASSERT_TRUE(done->addAsResource(QVariant::fromValue<QObject *>(party), done->entireProcessStep()));
    ASSERT_TRUE(archived->addAsResource(QVariant::fromValue<QObject *>(boxes), archived->entireProcessStep()));
    ASSERT_TRUE(projects.manager()->saveToArchive());

    defaults().setBool(true, WABEventLocalFilterController::showProjectsKey);
    refreshSources();
    auto rows = pane->localFilterController()->sectionRows(WABTaskSourceRows::Projects);
    ASSERT_TRUE(rows.contains(garden->uniqueId()));
    EXPECT_FALSE(rows.contains(done->uniqueId())) << "completed";
    EXPECT_FALSE(rows.contains(archived->uniqueId())) << "archived";
    EXPECT_EQ(rows.value(garden->uniqueId())->nbElements(), 1);

    // A save of the project store brings the rows up to date.
    ASSERT_TRUE(garden->addAsResource(QVariant::fromValue<QObject *>(weeding), dig));
    ASSERT_TRUE(projects.manager()->saveToArchive());
    settle();
    rows = pane->localFilterController()->sectionRows(WABTaskSourceRows::Projects);
    EXPECT_EQ(rows.value(garden->uniqueId())->nbElements(), 2);

    QWidget *sourcesView = pane->filterView();
    sourcesView->resize(240, 420);
    sourcesView->show();
    settle();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-source-list-projects"), galleryGrab(*sourcesView)));
    sourcesView->hide();
    // The projects heading explains itself; the project rows have no tip.
    QTableView *sourceTable = pane->localFilterController()->filterTableView();
    auto *rowDelegate = qobject_cast<WABTaskSourceListRowDelegate *>(sourceTable->itemDelegate());
    ASSERT_NE(rowDelegate, nullptr);
    const QList<WBRKEventGroup *> shownRows = pane->localFilterController()->sourceRows();
    const auto tipOf = [&](const WBRKEventGroup *row) {
        return rowDelegate->toolTipAt(sourceTable->model()->index(int(shownRows.indexOf(row)), 0));
    };
    const auto heading = std::find_if(shownRows.begin(), shownRows.end(),
                                      [](const WBRKEventGroup *row) { return row->order() == 8; });
    ASSERT_NE(heading, shownRows.end());
    EXPECT_EQ(tipOf(*heading), QStringLiteral("Projects and steps filters of the displayed events"));
    EXPECT_EQ(tipOf(rows.value(garden->uniqueId())), QString());

    ASSERT_TRUE(pane->localFilterController()->selectSource(rows.value(garden->uniqueId())));
    WBRKEvent *made = created([&] { pane->createNewEvent(false, 4, 8 * 60, 4, 9 * 60, {}, {}, {}); });
    ASSERT_NE(made, nullptr);
    QStringList held;
    for (platform::ManagedObject *resource : garden->entireProcessStep()->resourcesForKey(QStringLiteral("events")))
        held << resource->valueForKey(QStringLiteral("uniqueId")).toString();
    EXPECT_TRUE(held.contains(made->uniqueId())) << "the new event joined the project's whole process";
    EXPECT_FALSE(projects.context()->hasChanges()) << "saved";
}

// A contact row makes its contact an attendee of a new event, a category
// row gives its category, a subscription row gives way to all events.
TEST_F(EventsModuleCalendarCreation, TheSelectedSourceRowGivesItsContactOrCategory)
{
    const WCKPersonPtr ann = person(QStringLiteral("Ann"), QStringLiteral("Lee"));
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::blue),
                                                           WABCategory::eventCategoryType);
    categories->save();
    const QDate monday = *pane->columnDay(0);
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(monday, QTime(12, 0)));
    WABEventCreation::addContactAttendees(store(), lunch, {ann->uniqueId()});
    lunch->setCategoryIds({work->uniqueId()});
    lunch->setPrimaryCategoryId(work->uniqueId());
    WBRKEvent *holiday = add(QStringLiteral("Holiday"), QDateTime(monday, QTime(8, 0)));
    subscribe(holiday);
    qobject_cast<WBRKSubscribeInfo *>(holiday->subscribeInfo())->setUrl(QStringLiteral("https://example.org/holidays.ics"));
    ASSERT_TRUE(store()->saveToArchive());
    defaults().setBool(true, WABEventLocalFilterController::showAttendeesKey);
    defaults().setBool(true, WABEventLocalFilterController::showCategoriesKey);
    defaults().setBool(true, WABEventLocalFilterController::showSubscribeKey);
    refreshSources();
    WABEventLocalFilterController *sources = pane->localFilterController();

    ASSERT_TRUE(sources->selectSource(sources->sectionRows(WABTaskSourceRows::Contacts).value(ann->uniqueId())));
    WBRKEvent *withAnn = created([&] { pane->createNewEvent(false, 1, 9 * 60, 1, 10 * 60, {}, {}, {}); });
    ASSERT_NE(withAnn, nullptr);
    ASSERT_EQ(withAnn->attendees().size(), 1);
    EXPECT_EQ(withAnn->attendees().first()->uniqueId(), ann->uniqueId());

    refreshSources();
    ASSERT_TRUE(sources->selectSource(sources->sectionRows(WABTaskSourceRows::Categories).value(work->uniqueId())));
    WBRKEvent *filed = created([&] { pane->createNewEvent(false, 1, 11 * 60, 1, 12 * 60, {}, {}, {}); });
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(filed->primaryCategoryId(), work->uniqueId());

    refreshSources();
    ASSERT_TRUE(sources->selectSource(
        sources->sectionRows(WABTaskSourceRows::Subscriptions).value(QStringLiteral("https://example.org/holidays.ics"))));
    WBRKEvent *local = created([&] { pane->createNewEvent(false, 1, 13 * 60, 1, 14 * 60, {}, {}, {}); });
    EXPECT_EQ(sources->filterArrayController()->selectionIndex(), 1) << "back to all events";
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->subscribeInfo(), nullptr);
    EXPECT_EQ(newest(), local) << "listed and selected";
}

// The source list's actions menu: the section toggles store their defaults
// and rebuild; "Refresh Subscribe Item" works on a subscription row only.
TEST_F(EventsModuleCalendarCreation, TheSourceActionsMenuTogglesSectionsAndRefreshesSubscriptions)
{
    WABEventLocalFilterController *sources = pane->localFilterController();
    QMenu *menu = sources->filterActionsMenu();
    ASSERT_NE(menu, nullptr);
    const auto item = [menu](const char *selector) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->objectName() == QLatin1String(selector))
                return action;
        return nullptr;
    };
    for (const char *selector : {"newEventSmartFilterActivated:", "showCategoriesFilterActivated:",
                                 "showAttendeesFilterActivated:", "showSubscribeFilterActivated:",
                                 "showProjectFilterActivated:", "refreshSubscribeItemActivated:"})
        EXPECT_NE(item(selector), nullptr) << selector;

    defaults().setBool(false, WABEventLocalFilterController::showProjectsKey);
    item("showProjectFilterActivated:")->trigger();
    EXPECT_TRUE(defaults().boolForKey(WABEventLocalFilterController::showProjectsKey));
    item("showProjectFilterActivated:")->trigger();
    EXPECT_FALSE(defaults().boolForKey(WABEventLocalFilterController::showProjectsKey));

    CreationSubscriptions plugIn;
    plugIn.holidays.name = QStringLiteral("Holidays");
    platform::ClassRegistry::registerClass(QStringLiteral("WABSubscribeModel"), [&] { return &plugIn; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABSubscribeManager"), [&] { return &plugIn; });
    WBRKEvent *holiday = add(QStringLiteral("Holiday"), QDateTime(*pane->columnDay(0), QTime(8, 0)));
    subscribe(holiday);
    const QString url = QStringLiteral("https://example.org/holidays.ics");
    qobject_cast<WBRKSubscribeInfo *>(holiday->subscribeInfo())->setUrl(url);
    ASSERT_TRUE(store()->saveToArchive());
    defaults().setBool(true, WABEventLocalFilterController::showSubscribeKey);
    refreshSources();

    sources->filterArrayController()->setSelectionIndex(1);
    EXPECT_FALSE(sources->validateSmartFilterCommand(QStringLiteral("refreshSubscribeItemActivated:")));
    sources->refreshSubscribeItemActivated();
    EXPECT_TRUE(plugIn.refreshed.isEmpty()) << "not a subscription row";
    WBRKEventGroup *row = sources->sectionRows(WABTaskSourceRows::Subscriptions).value(url);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name(), QStringLiteral("Holidays"));

    // The row's dot takes the subscription's colour.
    plugIn.holidays.color = QStringLiteral("#20B020");
    QWidget *sourcesView = pane->filterView();
    sourcesView->resize(240, 420);
    sourcesView->show();
    settle();
    QTableView *table = sources->filterTableView();
    table->scrollTo(table->model()->index(int(sources->sourceRows().indexOf(row)), 0));
    settle();
    const QImage picture = table->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-source-list-subscription"), picture));
    const QRect rect = table->visualRect(table->model()->index(int(sources->sourceRows().indexOf(row)), 0))
                           .translated(table->viewport()->mapTo(table, QPoint(0, 0)));
    int green = 0;
    for (int x = rect.left(); x < rect.left() + 48; ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const QColor pixel = picture.pixelColor(x, y);
            green += pixel.green() > pixel.red() + 50 && pixel.green() > pixel.blue() + 50 ? 1 : 0;
        }
    EXPECT_GT(green, 8) << "a green dot, not a grey one";
    sourcesView->hide();
    ASSERT_TRUE(sources->selectSource(row));
    EXPECT_TRUE(sources->validateSmartFilterCommand(QStringLiteral("refreshSubscribeItemActivated:")));
    item("refreshSubscribeItemActivated:")->trigger();
    EXPECT_EQ(plugIn.refreshed, QList<QObject *>{&plugIn.holidays});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeModel"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeManager"));
}

// Row, text and icon colours of the event tables from the appearance
// preferences.
TEST(EventsModuleCellLook, RowTextAndIconColours)
{
    using namespace WABEventCellLook;
    const QColor red(200, 0, 0);
    const QColor lightYellow(255, 250, 200);
    const Colour local{red, false, false, QStringLiteral("Work")};
    const Colour light{lightYellow, false, false, QStringLiteral("Sun")};
    const Colour none{};
    const Colour subscribed{QColor(0, 160, 0), true, false, {}};
    const Settings off{};
    const Settings on{true, 0.5, true, true};

    EXPECT_FALSE(rowBackground(local, off)) << "colouring off";
    EXPECT_FALSE(rowBackground(none, on)) << "no category: the table's own";
    ASSERT_TRUE(rowBackground(local, on));
    EXPECT_EQ(rowBackground(local, on)->rgb(), QColor(228, 128, 128).rgb()) << "half way to white";
    ASSERT_TRUE(rowBackground(subscribed, on));

    EXPECT_EQ(textColor(local, true, on), platform::namedGray()) << "quick edited";
    EXPECT_EQ(textColor(local, false, off), QColor(Qt::black));
    EXPECT_EQ(textColor(local, false, on), red);
    EXPECT_LT(textColor(light, false, on).lightness(), lightYellow.lightness()) << "a light colour is darkened";
    EXPECT_EQ(textColor(none, false, on), QColor(Qt::black));

    EXPECT_FALSE(iconColor(none, on).isValid());
    EXPECT_FALSE(iconColor(local, off).isValid());
    EXPECT_EQ(iconColor(subscribed, on), QColor(0, 160, 0));

    // The first token that starts the type decides.
    EXPECT_EQ(typeFamily(kWBRKTypePhoneCall + QStringLiteral("Client")), QStringLiteral("PhoneCall"));
    EXPECT_EQ(typeFamily(kWBRKTypePhoneCallConference), QStringLiteral("PhoneCallConference"));
    EXPECT_EQ(typeFamily(kWBRKTypeNoneFive), QStringLiteral("NoTypeFive"));
    EXPECT_EQ(typeFamily(kWBRKTypeNone), QString());
    EXPECT_EQ(typeFamily(QStringLiteral("Lunch")), QString());
}

// The events list draws coloured rows for categorised events and plain
// rows for the others; every column is there, title, start and end cannot
// be hidden, "Reset To Default" keeps the columns the user expects.
TEST_F(EventsModuleCalendarCreation, TheListDrawsCategoryRowsInTheirColour)
{
    EXPECT_EQ(WABEventColumns::listColumns().size(), 15);
    EXPECT_EQ(WABEventColumns::contactColumns().size(), 14);
    EXPECT_EQ(WABEventColumns::resetToDefaults(WABEventColumns::identifiers(WABEventColumns::contactColumns())),
              (QStringList{QStringLiteral("allDay"), QStringLiteral("alarms"), QStringLiteral("recurrence"),
                           QStringLiteral("summary"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
                           QStringLiteral("duration"), QStringLiteral("location")}));
    EXPECT_FALSE(WABEventColumns::columnShouldHide(QStringLiteral("dtstart")));
    EXPECT_TRUE(WABEventColumns::columnShouldHide(QStringLiteral("location")));
    // The narrow flag and count columns name themselves in their tool tip
    // only; a word there would be cut to its middle.
    for (const char *narrow : {"allDay", "alarms", "attachments", "attendees"}) {
        EXPECT_EQ(WABEventColumns::header(QString::fromLatin1(narrow)), QString()) << narrow;
        EXPECT_FALSE(WABEventColumns::toolTip(QString::fromLatin1(narrow)).isEmpty()) << narrow;
    }
    EXPECT_EQ(WABEventColumns::header(QStringLiteral("summary")), QStringLiteral("Title"));

    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Client work"), QColor(220, 40, 40),
                                                           WABCategory::eventCategoryType);
    categories->save();
    defaults().setBool(true, QStringLiteral("WABLabelControllerColorBackground"));
    defaults().setObject(0.6, QStringLiteral("WABLabelControllerColorBrightness"));
    defaults().setBool(true, QStringLiteral("WABLabelControllerColorIcon"));
    const QDate monday = *pane->columnDay(0);
    WBRKEvent *client = add(QStringLiteral("A client visit"), QDateTime(monday, QTime(9, 0)));
    client->setCategoryIds({work->uniqueId()});
    client->setPrimaryCategoryId(work->uniqueId());
    client->setType(kWBRKTypePhoneCall);
    add(QStringLiteral("B plain errand"), QDateTime(monday, QTime(11, 0)));
    QTableView *table = showSavedInTheList();
    settle();
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->columnCount(), 15);
    const int column = int(WABEventColumns::identifiers(WABEventColumns::listColumns()).indexOf(QStringLiteral("attachments")));
    // The attachments column, which a first start leaves out.
    table->setColumnHidden(column, false);
    table->clearSelection();
    settle();
    const QImage image = table->viewport()->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-list-coloured-rows"), image));
    const auto cellColour = [&](int row) {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        return image.pixelColor(cell.center());
    };
    const QColor tinted = cellColour(0);
    EXPECT_GT(tinted.red(), tinted.green() + 40) << "the category's colour, lightened";
    const QColor plain = cellColour(1);
    EXPECT_EQ(plain.red(), plain.green()) << "no category: no colour";
    // The categories column names the category, or the "No Category" entry,
    // and draws its picture before the name.
    const QStringList identifiers = WABEventColumns::identifiers(WABEventColumns::listColumns());
    const int categoriesColumn = int(identifiers.indexOf(QStringLiteral("categories")));
    const int summaryColumn = int(identifiers.indexOf(QStringLiteral("summary")));
    ASSERT_GE(categoriesColumn, 0);
    table->setColumnHidden(categoriesColumn, false);
    table->horizontalHeader()->resizeSection(categoriesColumn, 120);
    table->scrollTo(table->model()->index(0, categoriesColumn));
    settle();
    const int clientRow =
        table->model()->index(0, summaryColumn).data().toString() == QLatin1String("A client visit") ? 0 : 1;
    EXPECT_EQ(table->model()->index(clientRow, categoriesColumn).data().toString(), QStringLiteral("Client work"));
    EXPECT_EQ(table->model()->index(1 - clientRow, categoriesColumn).data().toString(),
              WABCategoryController::sharedInstance()->noneCategory()->name());
    // Scrolled to once the new width is laid out.
    table->scrollTo(table->model()->index(clientRow, categoriesColumn));
    settle();
    const QImage shown = table->viewport()->grab().toImage();
    const QRect cell = table->visualRect(table->model()->index(clientRow, categoriesColumn));
    ASSERT_TRUE(shown.rect().contains(cell));
    // Against the row's light tint, the picture is the category's own red.
    int red = 0;
    for (int x = cell.left() + 4; x < cell.left() + 18; ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            const QColor pixel = shown.pixelColor(x, y);
            red += pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90 ? 1 : 0;
        }
    EXPECT_GT(red, 10) << "the category's picture before its name";
    for (const char *key : {"WABLabelControllerColorBackground", "WABLabelControllerColorBrightness",
                            "WABLabelControllerColorIcon"})
        defaults().removeObjectForKey(QString::fromLatin1(key));
    pane->mainView()->hide();
}

// The list's title column starts at its own width with every column shown,
// not squeezed to what the others leave of the view, and the user's resizing
// keeps it within its limits.
TEST_F(EventsModuleCalendarCreation, TheListsTitleColumnStartsAtItsWidthAndKeepsItsLimits)
{
    add(QStringLiteral("A client visit"), QDateTime(*pane->columnDay(0), QTime(9, 0)));
    QTableView *table = showSavedInTheList();
    settle();
    const QStringList identifiers = WABEventColumns::identifiers(WABEventColumns::listColumns());
    const int summary = int(identifiers.indexOf(QStringLiteral("summary")));
    ASSERT_GE(summary, 0);
    ASSERT_FALSE(table->isColumnHidden(summary));
    QHeaderView *header = table->horizontalHeader();
    // Every column shown, beyond the seven of a first start.
    for (int logical = 0; logical < header->count(); ++logical)
        header->setSectionHidden(logical, false);
    settle();
    int shownWidth = 0;
    for (int logical = 0; logical < header->count(); ++logical)
        if (!header->isSectionHidden(logical) && logical != summary)
            shownWidth += header->sectionSize(logical);
    ASSERT_GT(shownWidth, table->viewport()->width() - 180) << "the other columns leave the title less than its width";
    EXPECT_EQ(table->columnWidth(summary), 180);
    header->resizeSection(summary, 40);
    EXPECT_EQ(table->columnWidth(summary), 90);
    header->resizeSection(summary, 2000);
    EXPECT_EQ(table->columnWidth(summary), 800);
    pane->mainView()->hide();
}

// The list's note column draws the browser base's note picture (a yellow
// sheet), not a sign written as text, and nothing for an event without one.
TEST_F(EventsModuleCalendarCreation, TheListsNoteColumnDrawsTheBasePicture)
{
    const QDate monday = *pane->columnDay(0);
    WBRKEvent *noted = add(QStringLiteral("A noted call"), QDateTime(monday, QTime(9, 0)));
    noted->setNote(QStringLiteral("Bring the slides"));
    add(QStringLiteral("B plain errand"), QDateTime(monday, QTime(11, 0)));
    QTableView *table = showSavedInTheList();
    const int column = int(WABEventColumns::identifiers(WABEventColumns::listColumns()).indexOf(QStringLiteral("hasNote")));
    ASSERT_GE(column, 0);
    table->setColumnHidden(column, false);
    table->horizontalHeader()->resizeSection(column, 22);
    table->clearSelection();
    settle();
    ASSERT_EQ(table->model()->rowCount(), 2);
    const QImage image = table->viewport()->grab().toImage();
    const auto yellowIn = [&](int row) {
        return notePicturePixels(image, table->visualRect(table->model()->index(row, column)));
    };
    const int summary = int(WABEventColumns::identifiers(WABEventColumns::listColumns()).indexOf(QStringLiteral("summary")));
    const int notedRow = table->model()->index(0, summary).data().toString() == QLatin1String("A noted call") ? 0 : 1;
    EXPECT_GT(yellowIn(notedRow), 20) << "the note picture";
    EXPECT_EQ(yellowIn(1 - notedRow), 0);
    pane->mainView()->hide();
}

// The list's all-day column draws the browser base's flags at their own
// size, centred: an all-day event's flag or an appointment's, plain without
// a category, in the category's colour with one.
TEST_F(EventsModuleCalendarCreation, TheListsAllDayColumnDrawsTheBaseFlags)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    const QColor green(40, 170, 60);
    WABCategory *club = categories->createCategoryWithName(QStringLiteral("Club"), green, WABCategory::eventCategoryType);
    categories->save();
    defaults().setBool(true, QStringLiteral("WABLabelControllerColorIcon"));
    const QDate monday = *pane->columnDay(0);
    const auto categorised = [&](WBRKEvent *event) {
        event->setCategoryIds({club->uniqueId()});
        event->setPrimaryCategoryId(club->uniqueId());
        return event;
    };
    const auto allDay = [](WBRKEvent *event) {
        event->setAllDay(true);
        event->setDtstartTimezone(QStringLiteral("GMT"));
        event->setDtendTimezone(QStringLiteral("GMT"));
        return event;
    };
    const QDateTime midnight(monday, QTime(0, 0), QTimeZone::utc());
    add(QStringLiteral("A plain call"), QDateTime(monday, QTime(9, 0)));
    categorised(add(QStringLiteral("B club call"), QDateTime(monday, QTime(11, 0))));
    allDay(add(QStringLiteral("C holiday"), midnight, 24 * 60));
    categorised(allDay(add(QStringLiteral("D club day"), midnight, 24 * 60)));
    const struct
    {
        const char *summary;
        QImage flag;
    } rows[] = {
        {"A plain call", WABEventFlagImages::appointmentImage()},
        {"B club call", WABEventFlagImages::appointmentImageWithColor(green)},
        {"C holiday", WABEventFlagImages::eventImage()},
        {"D club day", WABEventFlagImages::eventImageWithColor(green)},
    };
    QTableView *table = showSavedInTheList();
    table->clearSelection();
    settle();
    const QStringList identifiers = WABEventColumns::identifiers(WABEventColumns::listColumns());
    const int flagColumn = int(identifiers.indexOf(QStringLiteral("allDay")));
    const int summaryColumn = int(identifiers.indexOf(QStringLiteral("summary")));
    ASSERT_GE(flagColumn, 0);
    ASSERT_FALSE(table->isColumnHidden(flagColumn));
    const QImage image = table->viewport()->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-list-flags"), image));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.summary);
        int shownRow = -1;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, summaryColumn).data().toString() == QLatin1String(row.summary))
                shownRow = r;
        ASSERT_GE(shownRow, 0);
        // The cell as the flag drawn on the row's own background.
        const QRect cell = table->visualRect(table->model()->index(shownRow, flagColumn));
        const QImage drawn = image.copy(cell).convertToFormat(QImage::Format_ARGB32);
        QImage expected(cell.size(), QImage::Format_ARGB32);
        expected.fill(drawn.pixelColor(0, 0));
        {
            QPainter painter(&expected);
            WABListCellPainter::drawImage(&painter, expected.rect(), row.flag);
        }
        // The cell's last pixel column is the list's line between columns.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width() - 1; ++x) {
                const QColor a = drawn.pixelColor(x, y), b = expected.pixelColor(x, y);
                if (qAbs(a.red() - b.red()) > 6 || qAbs(a.green() - b.green()) > 6 || qAbs(a.blue() - b.blue()) > 6)
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
    defaults().removeObjectForKey(QStringLiteral("WABLabelControllerColorIcon"));
    pane->mainView()->hide();
}

// A drop on a source row is its source controller's to judge: one that
// takes it gets it; the local events refuse every drop (a peer's events
// are not copied); a row without a controller takes none.
TEST_F(EventsModuleCalendarCreation, DropsOnTheSourcesOutlineGoToTheRowsController)
{
    WABTaskPluginOutlineViewDelegate outline;
    outline.setDropTypes({QStringLiteral("WABUIDEvent"), QStringLiteral("WABRDVUIDEvent")});
    const auto node = [](const QString &controller) {
        return WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), controller},
                                                     {QStringLiteral("Controller"), controller}});
    };
    TakingSource taking;
    platform::ClassRegistry::registerClass(QStringLiteral("EventsTestTakingSource"), [&] { return &taking; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalController"), [this] { return pane.get(); });
    outline.setPluginsArray({node(QStringLiteral("EventsTestTakingSource")), node(QStringLiteral("WABEventLocalController")),
                             node(QStringLiteral("NoSuchSource"))});
    QMimeData peer;
    peer.setData(QStringLiteral("WABRDVUIDEvent"), "uid-1");
    EXPECT_EQ(outline.mimeTypes().size(), 2);
    const QModelIndex takingRow = outline.index(0, 0);
    EXPECT_TRUE(outline.flags(takingRow) & Qt::ItemIsDropEnabled);
    ASSERT_TRUE(outline.canDropMimeData(&peer, Qt::CopyAction, -1, 0, takingRow));
    EXPECT_TRUE(outline.dropMimeData(&peer, Qt::CopyAction, -1, 0, takingRow));
    EXPECT_EQ(taking.taken.size(), 1);
    EXPECT_FALSE(outline.canDropMimeData(&peer, Qt::CopyAction, -1, 0, outline.index(1, 0))) << "the local events";
    EXPECT_FALSE(outline.dropMimeData(&peer, Qt::CopyAction, -1, 0, outline.index(1, 0)));
    EXPECT_FALSE(outline.canDropMimeData(&peer, Qt::CopyAction, -1, 0, outline.index(2, 0))) << "no controller";
    platform::ClassRegistry::unregisterClass(QStringLiteral("EventsTestTakingSource"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventLocalController"));
}

// The list's column menu: "Reset To Default" leaves out the comments,
// The list draws the toolkit's lines between its columns, always shows its
// vertical scroller (the horizontal one when the columns are wider) and
// drags rows under the event card.
TEST_F(EventsModuleCalendarCreation, TheListDrawsColumnLinesShowsItsScrollerAndDragsTheEventCard)
{
    auto *table = qobject_cast<WTKTableView *>(pane->tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->drawsVerticalSeparators());
    EXPECT_FALSE(table->showGrid()) << "no horizontal lines";
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(table->dragImage(), WCLKCardImages::image(QStringLiteral("EventCard")));
    EXPECT_FALSE(table->dragImage().isNull());
}

// attachments, attendees, type, address and category columns; the shown
// columns are stored at quit and come back.
TEST_F(EventsModuleCalendarCreation, TheListsColumnMenuResetsAndTheLayoutIsKept)
{
    auto *table = qobject_cast<WTKTableView *>(pane->tableView());
    ASSERT_NE(table, nullptr);
    const QStringList identifiers = WABEventColumns::identifiers(WABEventColumns::listColumns());
    const auto shown = [&] {
        QStringList columns;
        const QHeaderView *header = table->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                columns << identifiers.value(header->logicalIndex(visual));
        return columns;
    };
    EXPECT_EQ(shown(), WABEventColumns::registeredColumns()) << "the registered seven until a layout is stored";
    ASSERT_NE(table->columnsManagement().cornerButton(), nullptr);
    table->columnsManagement()._wtkMenuItemDefaultsActivated();
    QStringList after = shown();
    after.sort();
    QStringList expected = WABEventColumns::resetToDefaults(identifiers);
    expected.sort();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(after.size(), 9);

    const QStringList atQuit = shown();
    pane->applicationIsTerminating();
    EXPECT_EQ(defaults().objectForKey(WABEventLocalController::columnsKey).toStringList(), atQuit);
    defaults().removeObjectForKey(WABEventLocalController::columnsKey);
    defaults().removeObjectForKey(WABEventLocalController::columnsSizeKey);
}

} // namespace

#include "EventsModuleCalendarCreationTest.moc"
