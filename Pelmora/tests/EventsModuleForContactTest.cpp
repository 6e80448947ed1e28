// The Events tab of contacts (the core shared with the Tasks tab): the
// events of the contacts by period, occurrences through their source, the
// pane's deletion on the tab's selection, dropped events getting the shown
// contacts once, and the tab found by its class name.

#include "EventsModulePaneFixture.h"

#include "WABCalendarDragFiles.h"
#include "WABEventForContactController.h"
#include "WABEventForContactQuery.h"
#include "WABEventModuleRegistration.h"

#include "WBRKAttendee.h"
#include "WCMKLinkDrop.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <libical/ical.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

namespace {

class EventsModuleForContact : public EventsModulePane
{
protected:
    void SetUp() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventForContactQuery::periodKey);
        EventsModulePane::SetUp();
        tab = std::make_unique<WABEventForContactController>([this] { return store(); });
        tab->setEventsPane([this] { return pane.get(); });
        tab->setContactEmail([](const QString &) { return QString(); });
    }
    void TearDown() override
    {
        tab.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventForContactQuery::periodKey);
        EventsModulePane::TearDown();
    }

    void attend(WBRKEvent *event, const QString &uid)
    {
        auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
        attendee->setUniqueId(uid);
        attendee->setEvent(event);
    }

    QStringList shown() const
    {
        QStringList titles;
        for (WBRKEvent *event : tab->arrangedEvents())
            titles << event->summary();
        titles.sort();
        return titles;
    }

    void show(const QStringList &contacts)
    {
        tab->displayView();
        tab->updateEventsWithContacts(contacts);
        tab->fetchNow();
    }

    std::unique_ptr<WABEventForContactController> tab;
};

TEST_F(EventsModuleForContact, TheContactsEventsByPeriodAndOccurrencesThroughTheirSource)
{
    const QDate today = QDate::currentDate();
    WBRKEvent *lunch = add(QStringLiteral("Lunch with Ann"), QDateTime(today, QTime(12, 0)));
    attend(lunch, QStringLiteral("ann-uid"));
    WBRKEvent *old = add(QStringLiteral("Old meeting"), QDateTime(today.addYears(-2), QTime(9, 0)));
    attend(old, QStringLiteral("ann-uid"));
    WBRKEvent *other = add(QStringLiteral("Bo's call"), QDateTime(today, QTime(15, 0)));
    attend(other, QStringLiteral("bo-uid"));
    WBRKEvent *series = add(QStringLiteral("Daily standup"), QDateTime(today, QTime(8, 0)));
    series->setHasRecurrenceRule(true);
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    store()->resetRecurrenceForEvent(series, 1); // as a save of the pane does
    attend(series, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());

    show({QStringLiteral("ann-uid")});
    const QStringList all = shown();
    for (const char *title : {"Daily standup", "Lunch with Ann", "Old meeting"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(title))) << title;
    EXPECT_FALSE(all.contains(QStringLiteral("Bo's call")));
    EXPECT_EQ(tab->foundTextField()->text(), QStringLiteral("%1 events").arg(all.size()));

    tab->filterSegmentedControlActivated(3); // today
    tab->fetchNow();
    const QStringList todays = shown();
    EXPECT_TRUE(todays.contains(QStringLiteral("Lunch with Ann")));
    EXPECT_FALSE(todays.contains(QStringLiteral("Old meeting")));
    EXPECT_FALSE(todays.contains(QStringLiteral("Bo's call")));
    EXPECT_EQ(todays.count(QStringLiteral("Daily standup")), 1) << "today's occurrence, through its source";

    QStringList many{QStringLiteral("ann-uid")};
    while (many.size() < 200)
        many << QStringLiteral("someone-%1").arg(many.size());
    show(many);
    EXPECT_TRUE(tab->arrangedEvents().isEmpty()) << "200 contacts show nothing";
}

TEST_F(EventsModuleForContact, DeletingUsesThePanesRoutineAndDropsAddTheShownContactsOnce)
{
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    attend(lunch, QStringLiteral("ann-uid"));
    WBRKEvent *plans = add(QStringLiteral("Plans"), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    show({QStringLiteral("ann-uid"), QStringLiteral("bo-uid")});
    ASSERT_EQ(shown(), QStringList{QStringLiteral("Lunch")});

    WCMKLinkDrop::registerTypes();
    auto data = std::make_unique<QMimeData>();
    data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURIEvent")),
                  QJsonDocument(QJsonArray{plans->objectID().URIRepresentation().toString()}).toJson());
    EXPECT_TRUE(tab->validateDrop(data.get(), nullptr));
    EXPECT_FALSE(tab->validateDrop(data.get(), tab->tableView())) << "a drag from the tab itself";
    EXPECT_EQ(tab->acceptDrop(data.get()), 1);
    EXPECT_EQ(plans->attendees().size(), 2);
    for (WBRKAttendee *attendee : plans->attendees())
        EXPECT_TRUE(attendee->invalidEmail()) << "no e-mail known";
    EXPECT_EQ(tab->acceptDrop(data.get()), 0) << "already attending";
    EXPECT_EQ(plans->attendees().size(), 2);
    tab->fetchNow();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Lunch"), QStringLiteral("Plans")})) << "the save fetched again";

    QTableView *table = tab->tableView();
    table->selectRow(int(tab->arrangedEvents().indexOf(lunch)));
    tab->removeSelected();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Plans")});
}

// Dragged rows carry iCalendar files as the Tasks tab's do (one per event
// with "DesktopSingleEventFile" set, else one of all), each a PUBLISH
// calendar read back with libical, besides the event URIs.
TEST_F(EventsModuleForContact, DraggedRowsBecomeCalendarFilesAndUris)
{
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    WBRKEvent *again = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    WBRKEvent *escape = add(QStringLiteral("../a:b"), QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    show({QStringLiteral("ann-uid")});
    const QList<QObject *> records{lunch, again, escape};
    auto &defaults = platform::UserDefaults::standardUserDefaults();

    defaults.setInteger(1, QStringLiteral("DesktopSingleEventFile"));
    std::unique_ptr<QMimeData> data = tab->dragData(records);
    ASSERT_NE(data, nullptr);
    // The folder is made by the first drag.
    const QString folder = QFileInfo(WABCalendarDragFiles::cacheFolder()).canonicalFilePath();
    ASSERT_FALSE(folder.isEmpty());
    QStringList names;
    for (const QUrl &url : data->urls()) {
        const QFileInfo file(url.toLocalFile());
        EXPECT_EQ(file.canonicalPath(), folder) << "stays in the folder: " << file.filePath().toStdString();
        names << file.fileName();
    }
    EXPECT_EQ(names, (QStringList{"Lunch.ics", "Lunch_1.ics", "-a-b.ics"})) << "no hidden file, no separator";
    ASSERT_FALSE(names.isEmpty());
    QFile first(data->urls().first().toLocalFile());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    icalcomponent *calendar = icalparser_parse_string(first.readAll().constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_get_method(calendar), ICAL_METHOD_PUBLISH);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 1);
    icalcomponent_free(calendar);
    const QJsonArray uris =
        QJsonDocument::fromJson(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABURIEvent")))).array();
    EXPECT_EQ(uris.size(), 3);

    defaults.setInteger(0, QStringLiteral("DesktopSingleEventFile"));
    data = tab->dragData(records);
    ASSERT_EQ(data->urls().size(), 1) << "one file of all";
    QFile all(data->urls().first().toLocalFile());
    ASSERT_TRUE(all.open(QIODevice::ReadOnly));
    calendar = icalparser_parse_string(all.readAll().constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 3);
    icalcomponent_free(calendar);
    defaults.removeObjectForKey(QStringLiteral("DesktopSingleEventFile"));
}

TEST_F(EventsModuleForContact, TheTabIsFoundByItsClassNameAndRendered)
{
    WABEventModule::registerClasses();
    QObject *found = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventForContactController"));
    EXPECT_EQ(found, WABEventForContactController::sharedInstance());
    WABEventModule::unregisterClasses();
    ASSERT_NE(found, nullptr);

    WBRKEvent *lunch = add(QStringLiteral("Lunch with Ann"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    attend(lunch, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    QWidget *view = tab->displayView();
    view->resize(560, 200);
    view->show();
    show({QStringLiteral("ann-uid")});
    settle();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-of-a-contact-tab"), galleryGrab(*view)));
}

} // namespace
