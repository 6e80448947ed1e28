// The Events tab of contacts (the core shared with the Tasks tab): the
// events of the contacts by period, occurrences through their source, the
// pane's deletion on the tab's selection, dropped events getting the shown
// contacts once, and the tab found by its class name.

#include "EventsModulePaneFixture.h"
#include "RegisteredProjectStore.h"

#include "WABCalendarDragFiles.h"
#include "CalendarExportSheets.h"
#include "WABCalendarExportController.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABEventCreation.h"
#include "WABEventForContactController.h"
#include "WABEventForContactQuery.h"
#include "WABEventListSort.h"
#include "WABEventRowDelegate.h"
#include "WABEventModuleRegistration.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WCLKEventKeyNoteController.h"
#include "WCLKEventPrintController.h"
#include "WTKPopUpButton.h"
#include "WCMKLinkDrop.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <libical/ical.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include "WABEventColumns.h"
#include <QTest>
#include "WABListCellPainter.h"
#include "WABEventDetailsViewController.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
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
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventListSort::contactDescriptorsKey);
        EventsModulePane::SetUp();
        tab = std::make_unique<WABEventForContactController>([this] { return store(); });
        tab->setEventsPane([this] { return pane.get(); });
        tab->setContactEmail([](const QString &) { return QString(); });
    }
    void TearDown() override
    {
        tab.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventForContactQuery::periodKey);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventListSort::contactDescriptorsKey);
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

    void select(const QList<WBRKEvent *> &events)
    {
        QTableView *table = tab->tableView();
        table->clearSelection();
        for (WBRKEvent *event : events) {
            const int row = int(tab->arrangedEvents().indexOf(event));
            ASSERT_GE(row, 0) << event->summary().toStdString();
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // A series "Walk" with a generated and a detached occurrence, and an
    // event of no series, "Plans", all saved.
    struct Mixed
    {
        WBRKEvent *source = nullptr;
        WBRKEvent *generated = nullptr;
        WBRKEvent *detached = nullptr;
        WBRKEvent *plans = nullptr;
    };
    void addMixed(Mixed &mixed)
    {
        mixed.source = addSeries(QStringLiteral("Walk"));
        mixed.plans = add(QStringLiteral("Plans"), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
        ASSERT_TRUE(store()->saveToArchive());
        mixed.generated = occurrenceOn(mixed.source, 2);
        ASSERT_NE(mixed.generated, nullptr);
        mixed.detached = store()->detachFromSource(occurrenceOn(mixed.source, 3));
        ASSERT_NE(mixed.detached, nullptr);
        ASSERT_TRUE(store()->saveToArchive());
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
    store()->resetRecurrenceForEvent(series); // as a save of the pane does
    attend(series, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());

    show({QStringLiteral("ann-uid")});
    const QStringList all = shown();
    for (const char *title : {"Daily standup", "Lunch with Ann", "Old meeting"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(title))) << title;
    EXPECT_FALSE(all.contains(QStringLiteral("Bo's call")));
    EXPECT_EQ(all.count(QStringLiteral("Daily standup")), 1) << "the series itself, none of its generated occurrences";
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
    // The save of the drop lists the events again before it returns.
    EXPECT_FALSE(tab->hasPendingFetch());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Lunch"), QStringLiteral("Plans")})) << "the save fetched again";

    QTableView *table = tab->tableView();
    table->selectRow(int(tab->arrangedEvents().indexOf(lunch)));
    tab->removeSelected();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Plans")});
}

// The list starts sorted by title as written (capitals first); a click on
// a column's header sorts by it and a second one reverses, a picture
// column keeps the order; the order at quit is the next start's.
TEST_F(EventsModuleForContact, HeaderClicksSortTheListAndTheOrderOutlivesAQuit)
{
    WBRKEvent *zoo = add(QStringLiteral("Zoo"), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    attend(zoo, QStringLiteral("ann-uid"));
    WBRKEvent *apple = add(QStringLiteral("apple"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    attend(apple, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    const auto order = [](WABEventForContactController &list) {
        QStringList titles;
        for (WBRKEvent *event : list.arrangedEvents())
            titles << event->summary();
        return titles;
    };
    const QStringList byStart{QStringLiteral("apple"), QStringLiteral("Zoo")};
    const QStringList byStartDescending{QStringLiteral("Zoo"), QStringLiteral("apple")};
    show({QStringLiteral("ann-uid")});
    EXPECT_EQ(order(*tab), byStartDescending) << "by title, capitals first";

    const QStringList identifiers = WABEventColumns::identifiers(WABEventColumns::contactColumns());
    QHeaderView *header = tab->tableView()->horizontalHeader();
    const auto click = [&](const char *identifier) {
        const int logical = int(identifiers.indexOf(QString::fromLatin1(identifier)));
        ASSERT_GE(logical, 0) << identifier;
        Q_EMIT header->sectionClicked(logical);
    };
    click("dtstart");
    EXPECT_EQ(order(*tab), byStart);
    click("dtstart");
    EXPECT_EQ(order(*tab), byStartDescending);
    click("alarms");
    EXPECT_EQ(order(*tab), byStartDescending) << "a picture column does not sort";
    click("dtstart");
    EXPECT_EQ(order(*tab), byStart);
    click("dtstart");

    tab->applicationIsTerminating();
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults()
                    .objectForKey(WABEventListSort::contactDescriptorsKey)
                    .isValid());
    WABEventForContactController next([this] { return store(); });
    next.setEventsPane([this] { return pane.get(); });
    next.displayView();
    next.updateEventsWithContacts({QStringLiteral("ann-uid")});
    next.fetchNow();
    EXPECT_EQ(order(next), byStartDescending) << "sorted as at the quit";
}

// The tab is built when first shown, after the stored appearance went out
// at start: it takes the stored alternate rows and row size itself.
TEST_F(EventsModuleForContact, ATabBuiltLateTakesTheStoredRowColoursAndSize)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QStringList keys{QStringLiteral("EventAlternateRowButtonState"), QStringLiteral("EventFontSizeIndex")};
    struct Case
    {
        int alternate;
        int sizeIndex;
        bool alternating;
        int rowHeight;
    };
    for (const Case &c : {Case{1, 2, true, 24}, Case{0, 1, false, 20}}) {
        defaults.setInteger(c.alternate, keys.at(0));
        defaults.setInteger(c.sizeIndex, keys.at(1));
        WABEventForContactController late([this] { return store(); });
        late.displayView();
        EXPECT_EQ(late.tableView()->alternatingRowColors(), c.alternating) << c.alternate;
        EXPECT_EQ(late.tableView()->verticalHeader()->defaultSectionSize(), c.rowHeight) << c.sizeIndex;
    }
    for (const QString &key : keys)
        defaults.removeObjectForKey(key);
}

// "Cancel" asked of an invitation keeps it and every event after it; the
// events before it are deleted. The questions offer no box answering the
// next ones.
TEST_F(EventsModuleForContact, CancellingAnInvitationsDeletionKeepsTheEventsAfterIt)
{
    WBRKEvent *first = add(QStringLiteral("First"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    WBRKEvent *invited = add(QStringLiteral("Second"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    invited->setIsInvitation(true);
    WBRKEvent *third = add(QStringLiteral("Third"), QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    for (WBRKEvent *event : {first, invited, third})
        attend(event, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    show({QStringLiteral("ann-uid")});
    select({first, invited, third});
    answers.enqueue(platform::AlertAnswer{2, false}); // Cancel
    tab->removeSelected();
    EXPECT_EQ(alerts, QStringList{QStringLiteral("You were invited to this event")});
    EXPECT_EQ(alertSuppressions, QStringList{QString()});
    tab->fetchNow();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Second"), QStringLiteral("Third")}));

    // A series is asked about each time, whatever the events pane was told.
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventDeletion::notAskForSourceKey);
    WBRKEvent *series = addSeries(QStringLiteral("Walk"));
    attend(series, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    show({QStringLiteral("ann-uid")});
    select({series});
    alerts.clear();
    alertSuppressions.clear();
    answers.enqueue(platform::AlertAnswer{1, false}); // Cancel
    tab->removeSelected();
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventDeletion::notAskForSourceKey);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Delete an event \"source\" of occurences")});
    EXPECT_EQ(alertSuppressions, QStringList{QString()});
    tab->fetchNow();
    EXPECT_TRUE(shown().contains(QStringLiteral("Walk")));
}

// A dropped occurrence, generated or detached, belongs to its series: the
// shown contacts go to neither, while an event of no series dropped with
// them gets both.
TEST_F(EventsModuleForContact, DroppedOccurrencesAreLeftToTheirSeries)
{
    Mixed mixed;
    ASSERT_NO_FATAL_FAILURE(addMixed(mixed));
    auto [source, generated, detached, plans] = mixed;
    const qsizetype detachedAttendees = detached->attendees().size();
    show({QStringLiteral("ann-uid"), QStringLiteral("bo-uid")});

    WCMKLinkDrop::registerTypes();
    auto data = std::make_unique<QMimeData>();
    QJsonArray uris;
    for (WBRKEvent *event : {generated, detached, plans})
        uris << event->objectID().URIRepresentation().toString();
    data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURIEvent")), QJsonDocument(uris).toJson());
    EXPECT_EQ(tab->acceptDrop(data.get()), 1);
    EXPECT_EQ(plans->attendees().size(), 2);
    EXPECT_EQ(detached->attendees().size(), detachedAttendees) << "a detached occurrence";
    EXPECT_TRUE(generated->attendees().isEmpty()) << "a generated occurrence";
    EXPECT_TRUE(source->attendees().isEmpty());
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

// A dragged occurrence, generated or detached, is written to its calendar
// file but goes by no URI: only the event of no series is in the URI list.
TEST_F(EventsModuleForContact, DraggedOccurrencesHaveFilesButNoUris)
{
    Mixed mixed;
    ASSERT_NO_FATAL_FAILURE(addMixed(mixed));
    show({QStringLiteral("ann-uid")});
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, QStringLiteral("DesktopSingleEventFile"));

    const std::unique_ptr<QMimeData> data = tab->dragData({mixed.generated, mixed.detached, mixed.plans});
    defaults.removeObjectForKey(QStringLiteral("DesktopSingleEventFile"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls().size(), 3) << "one file per event, occurrences too";
    const QJsonArray uris =
        QJsonDocument::fromJson(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABURIEvent")))).array();
    EXPECT_EQ(uris, QJsonArray{mixed.plans->objectID().URIRepresentation().toString()});
}

// The tab's all-day and appointment flags take the event's category colour
// even with "WABLabelControllerColorIcon" off; an event of no category
// keeps the plain flag.
TEST_F(EventsModuleForContact, FlagsTakeTheCategoryColourWhateverTheIconSetting)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::red),
                                                           WABCategory::eventCategoryType);
    categories->save();
    WBRKEvent *filed = add(QStringLiteral("Filed"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    filed->setPrimaryCategoryId(work->uniqueId());
    ASSERT_FALSE(WABEventCellLook::colourOf(filed, categories).noCategory);
    WBRKEvent *plain = add(QStringLiteral("Plain"), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    attend(filed, QStringLiteral("ann-uid"));
    attend(plain, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(false, QStringLiteral("WABLabelControllerColorIcon"));
    show({QStringLiteral("ann-uid")});
    auto *cells = dynamic_cast<WABEventRowDelegate *>(tab->tableView()->itemDelegate());
    ASSERT_NE(cells, nullptr);

    const WABEventCellLook::Settings flagSettings = cells->cellSettings(QStringLiteral("allDay"));
    EXPECT_TRUE(flagSettings.colorIcon);
    EXPECT_FALSE(cells->cellSettings(QStringLiteral("summary")).colorIcon) << "only the flags";
    const WABEventCellLook::Settings iconsOff = WABEventCellLook::Settings::fromUserDefaults();
    const auto flag = [&](WBRKEvent *event, const WABEventCellLook::Settings &settings) {
        return WABEventRowDelegate::cellImage(event, QStringLiteral("allDay"),
                                              WABEventCellLook::colourOf(event, categories), settings);
    };
    EXPECT_NE(flag(filed, flagSettings), flag(filed, iconsOff)) << "the category's colour";
    EXPECT_EQ(flag(plain, flagSettings), flag(plain, iconsOff)) << "no category: the plain flag";
    QWidget *view = tab->displayView();
    view->resize(520, 120);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-of-a-contact-flags"), galleryGrab(*view)));
    defaults.removeObjectForKey(QStringLiteral("WABLabelControllerColorIcon"));
    categories->deleteCategory(work);
}

// A calendar file that cannot be written in the drag's folder is left out
// without a message; the drag carries the files that were written (never a
// path to a missing file) and every event's URI.
TEST_F(EventsModuleForContact, AnEventFileThatCannotBeWrittenIsLeftOutOfTheDragSilently)
{
    WBRKEvent *kept = add(QStringLiteral("Kept"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    WBRKEvent *blocked = add(QStringLiteral("Blocked"), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    show({QStringLiteral("ann-uid")});
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, QStringLiteral("DesktopSingleEventFile"));
    const QString folder = WABCalendarDragFiles::cacheFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QString obstacle = folder + QStringLiteral("/Blocked.ics");
    ASSERT_TRUE(QDir().mkpath(obstacle)) << "a folder where the file would go";

    const std::unique_ptr<QMimeData> data = tab->dragData({kept, blocked});
    QDir(obstacle).removeRecursively();
    defaults.removeObjectForKey(QStringLiteral("DesktopSingleEventFile"));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    QStringList names;
    for (const QUrl &url : data->urls())
        names << QFileInfo(url.toLocalFile()).fileName();
    EXPECT_EQ(names, QStringList{QStringLiteral("Kept.ics")});
    EXPECT_EQ(QJsonDocument::fromJson(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABURIEvent"))))
                  .array()
                  .size(),
              2);
}

// addEvent: (reached by name, as the main menu sends it while the contacts
// tab is in front) opens a new event's window from the next whole hour for
// an hour, the contacts selected in the contact list its attendees; saving
// it stores the event from the standard template with what was typed, and
// the window shows it from then on. The add button needs a shown contact.
TEST_F(EventsModuleForContact, ANewEventForTheSelectedContactsIsStoredWithThemAsAttendees)
{
    show({QStringLiteral("ann-uid")});
    EXPECT_TRUE(tab->addButton()->isEnabled());
    tab->setSelectedContacts([] { return QStringList{QStringLiteral("ann-uid"), QStringLiteral("bo-uid")}; });
    tab->setContactEmail([](const QString &id) {
        return id == QLatin1String("ann-uid") ? QStringLiteral("ann@example.org") : QString();
    });
    const auto newWindows = [] {
        QList<WCLKTaskKeyNoteController *> cards;
        for (WCLKTaskKeyNoteController *card : windows()->controllers())
            if (card->isNewTask() && !cards.contains(card))
                cards << card;
        return cards;
    };

    ASSERT_TRUE(QMetaObject::invokeMethod(tab.get(), "addEvent", Qt::DirectConnection, Q_ARG(QObject *, nullptr)));
    ASSERT_EQ(newWindows().size(), 1);
    auto *card = qobject_cast<WCLKEventKeyNoteController *>(newWindows().first());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isEdited());
    QVariant copy = QVariant::fromValue(card->editedEvent());
    EXPECT_EQ(platform::valueForKey(copy, kWBRKAttendeesProperty).toList().size(), 2);
    const QDateTime start = platform::valueForKey(copy, kWBRKDTStartProperty).toDateTime();
    ASSERT_TRUE(start.isValid());
    EXPECT_EQ(start.time().minute(), 0) << "a whole hour";
    EXPECT_EQ(start.secsTo(platform::valueForKey(copy, kWBRKDTEndProperty).toDateTime()), 3600);
    card->eventWindow()->resize(420, 560);
    saveGalleryImage(QStringLiteral("events-of-a-contact-new-event"), card->eventWindow()->grab().toImage());
    platform::setValueForKey(copy, QStringLiteral("Lunch with both"), kWBRKSummaryProperty);
    ASSERT_TRUE(card->endEditing(true));

    auto *event = qobject_cast<WBRKEvent *>(card->displayedEvent());
    ASSERT_NE(event, nullptr) << "the window shows the stored event";
    EXPECT_EQ(event->summary(), QStringLiteral("Lunch with both"));
    EXPECT_EQ(event->dtstart(), start);
    EXPECT_EQ(event->dtstart().secsTo(event->dtend()), 3600);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved";
    QStringList ids;
    for (WBRKAttendee *attendee : event->attendees()) {
        ids << attendee->uniqueId();
        EXPECT_EQ(attendee->invalidEmail(), attendee->uniqueId() != QLatin1String("ann-uid"));
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("ann-uid"), QStringLiteral("bo-uid")}));
    EXPECT_EQ(windows()->windowControllerFor(event), card) << "the window is filed under its event";
    tab->fetchNow();
    EXPECT_TRUE(tab->arrangedEvents().contains(event)) << "the tab lists the new event of Ann";

    tab->updateEventsWithContacts({});
    EXPECT_FALSE(tab->addButton()->isEnabled()) << "no contact shown";
}

// The actions menu files the selected events under an event category (an
// occurrence its source, whose categories are ticked) and under a project
// step (an occurrence its source), prints them with the pane's print
// window and exports them, or every event of the store, with the pane's
// export; without a selection only the export and project items stand.
TEST_F(EventsModuleForContact, TheActionsMenuLabelsFilesPrintsAndExportsTheSelectedEvents)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::red),
                                                           WABCategory::eventCategoryType);
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), QColor(Qt::blue),
                                                           WABCategory::eventCategoryType);
    categories->save();
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProject *roof = projects.project(QStringLiteral("Roof"));
    WABProjectStep *quote = projects.step(roof, QStringLiteral("Quote"));
    ASSERT_TRUE(projects.save());

    const QDate today = QDate::currentDate();
    WBRKEvent *lunch = add(QStringLiteral("Lunch with Ann"), QDateTime(today, QTime(12, 0)));
    attend(lunch, QStringLiteral("ann-uid"));
    WBRKEvent *series = add(QStringLiteral("Standup"), QDateTime(today, QTime(8, 0)));
    series->setHasRecurrenceRule(true);
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    store()->resetRecurrenceForEvent(series);
    attend(series, QStringLiteral("ann-uid"));
    series->setCategoryIds({home->uniqueId()});
    add(QStringLiteral("Nobody's event"), QDateTime(today, QTime(16, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setInteger(3, WABEventForContactQuery::periodKey); // today
    show({QStringLiteral("ann-uid")});
    WBRKEvent *occurrence = nullptr;
    for (WBRKEvent *event : tab->arrangedEvents())
        if (event->event() == series)
            occurrence = event;
    ASSERT_NE(occurrence, nullptr);

    QMenu *menu = tab->actionsButton()->menu();
    const auto item = [menu](const char *selector) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->objectName() == QLatin1String(selector))
                return action;
        return nullptr;
    };
    const struct
    {
        const char *selector;
        bool standsAlone;
    } items[] = {{"edit:", false},
                 {"delete:", false},
                 {"print:", false},
                 {"markEventWithLabelActivated:", false},
                 {"export:", true},
                 {"exportAll:", true},
                 {"addAsProjectResourceActivated:", true}};
    Q_EMIT menu->aboutToShow();
    for (const auto &entry : items) {
        QAction *action = item(entry.selector);
        ASSERT_NE(action, nullptr) << entry.selector;
        EXPECT_EQ(action->isEnabled(), entry.standsAlone) << entry.selector << " without a selection";
    }

    QMenu *labels = tab->categoryEventMenu();
    ASSERT_NE(labels, nullptr);
    const auto labelItem = [labels](const WABCategory *category) -> QAction * {
        for (QAction *entry : labels->actions())
            if (entry->data().toString() == category->uniqueId())
                return entry;
        return nullptr;
    };
    select({occurrence});
    Q_EMIT labels->aboutToShow();
    ASSERT_NE(labelItem(home), nullptr);
    ASSERT_NE(labelItem(work), nullptr);
    EXPECT_TRUE(labelItem(home)->isChecked()) << "the occurrence shows its source's categories";
    EXPECT_EQ(labels->actions().constLast()->text(), QStringLiteral("Show/Hide Category Inspector"));
    labelItem(work)->trigger();
    EXPECT_EQ(series->primaryCategoryId(), work->uniqueId()) << "an occurrence files its source";
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved";
    select({occurrence, lunch});
    Q_EMIT labels->aboutToShow();
    EXPECT_FALSE(labelItem(work)->isChecked()) << "two events: nothing ticked";

    QMenu *steps = tab->projectMenu();
    ASSERT_NE(steps, nullptr);
    select({occurrence, lunch});
    Q_EMIT steps->aboutToShow();
    ASSERT_EQ(steps->actions().size(), 1);
    ASSERT_NE(steps->actions().first()->menu(), nullptr);
    QAction *quoteItem = steps->actions().first()->menu()->actions().constLast();
    EXPECT_EQ(quoteItem->text(), QStringLiteral("Quote"));
    quoteItem->trigger();
    QStringList held;
    for (platform::ManagedObject *resource : quote->resourcesForKey(QStringLiteral("events")))
        held << resource->valueForKey(kWBRKUIDProperty).toString();
    held.sort();
    EXPECT_EQ(held, (QStringList{lunch->uniqueId(), series->uniqueId()})) << "an occurrence stands for its source";

    select({lunch});
    tab->print();
    const QList<WCLKEventPrintController *> printers = pane->findChildren<WCLKEventPrintController *>();
    ASSERT_EQ(printers.size(), 1);
    ASSERT_NE(printers.first()->window(), nullptr);
    EXPECT_TRUE(printers.first()->window()->isVisible());
    // A contact's events print without saved templates, its tasks with them.
    EXPECT_EQ(printers.first()->managedObjectContext(), nullptr);
    printers.first()->window()->close();

    WABEventExportController &exporter = WABEventExportController::sharedInstance();
    // The save sheets are answered here through finishExport.
    tab->exportSelected();
    closeExportSheets();
    const QString selected =
        exportedText(exporter, WABCalendarExportController::SelectedRecords,
                     dir.filePath(QStringLiteral("selected.ics")));
    EXPECT_TRUE(selected.contains(QStringLiteral("SUMMARY:Lunch with Ann")));
    EXPECT_FALSE(selected.contains(QStringLiteral("SUMMARY:Standup")));
    tab->exportAll();
    closeExportSheets();
    const QString all =
        exportedText(exporter, WABCalendarExportController::AllRecords, dir.filePath(QStringLiteral("all.ics")));
    for (const char *summary : {"SUMMARY:Lunch with Ann", "SUMMARY:Standup", "SUMMARY:Nobody's event"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(summary))) << summary;
    tab.reset();
    EXPECT_EQ(exporter.dataSource(), nullptr) << "the closed tab is no longer the export's source";
}

// The bottom bar's buttons say what they do on the events of the contacts.
TEST_F(EventsModuleForContact, TheBottomBarsButtonsSayWhatTheyDo)
{
    tab->displayView();
    ASSERT_TRUE(tab->addButton());
    ASSERT_TRUE(tab->actionsButton());
    EXPECT_EQ(tab->addButton()->toolTip(), QStringLiteral("Add Event"));
    EXPECT_EQ(tab->actionsButton()->toolTip(), QStringLiteral("Actions on Events"));
    if (tab->removeButton())
        EXPECT_EQ(tab->removeButton()->toolTip(), QStringLiteral("Remove Event"));
}

// The type is the one column typed into; an invitation's is refused with
// the tab's own wording, and a plain event's opens its editor.
TEST_F(EventsModuleForContact, TypingIntoAnInvitationsTypeIsRefusedWithTheOrganizersAlert)
{
    WBRKEvent *invited = add(QStringLiteral("Board meeting"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    invited->setIsInvitation(true);
    WBRKEvent *lunch = add(QStringLiteral("Lunch with Ann"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    for (WBRKEvent *event : {invited, lunch})
        attend(event, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    show({QStringLiteral("ann-uid")});
    settle();
    QTableView *table = tab->tableView();
    const int type = int(WABEventColumns::identifiers(WABEventColumns::contactColumns()).indexOf("type"));
    ASSERT_GE(type, 0);
    struct Case
    {
        const char *name;
        WBRKEvent *event;
        bool editable;
    };
    for (const Case &c : {Case{"invitation", invited, false}, Case{"own event", lunch, true}}) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        alertTexts.clear();
        const int row = int(tab->arrangedEvents().indexOf(c.event));
        ASSERT_GE(row, 0);
        QStyleOptionViewItem option;
        std::unique_ptr<QWidget> editor(
            table->itemDelegate()->createEditor(table->viewport(), option, table->model()->index(row, type)));
        settle();
        EXPECT_EQ(editor != nullptr, c.editable);
        if (c.editable) {
            EXPECT_TRUE(alerts.isEmpty());
        } else {
            EXPECT_EQ(alerts, QStringList{QStringLiteral("You were invited to this event")});
            EXPECT_EQ(alertTexts, QStringList{QStringLiteral("Only the organizer person can modify this event.")});
        }
    }
    // Edit refuses the invitation with the same wording and opens the
    // event after it.
    alerts.clear();
    alertTexts.clear();
    select({invited, lunch});
    tab->editSelected();
    settle();
    EXPECT_EQ(alerts, QStringList{QStringLiteral("You were invited to this event")});
    EXPECT_EQ(alertTexts, QStringList{QStringLiteral("Only the organizer person can modify this event.")});
    WCLKTaskKeyNoteController *card = windows()->windowControllerFor(lunch);
    ASSERT_NE(card, nullptr) << "the event after the invitation opens";
    EXPECT_TRUE(card->isEdited());
    EXPECT_EQ(windows()->windowControllerFor(invited), nullptr);
    windows()->forceClosingWindowFor(lunch);

    // While the events pane quick edits the event, its type is not typed
    // into here.
    WABEventDetailsViewController *details = pane->detailsController();
    details->selectionChanged({lunch});
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    alerts.clear();
    QStyleOptionViewItem option;
    const QModelIndex lunchType = table->model()->index(int(tab->arrangedEvents().indexOf(lunch)), type);
    std::unique_ptr<QWidget> editor(table->itemDelegate()->createEditor(table->viewport(), option, lunchType));
    EXPECT_EQ(editor, nullptr);
    EXPECT_TRUE(alerts.isEmpty());
    // Nor does a double click on it open it.
    select({lunch});
    Q_EMIT table->doubleClicked(lunchType);
    settle();
    EXPECT_EQ(windows()->windowControllerFor(lunch), nullptr);
    EXPECT_TRUE(alerts.isEmpty());
    details->abortEditing();
}

// The actions menu's project submenu lists every project of the store, the
// archived and the trashed ones too, by summary.
TEST_F(EventsModuleForContact, TheProjectMenuListsEveryProject)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    projects.project(QStringLiteral("Roof"), 0);
    projects.project(QStringLiteral("Attic"), 1);
    projects.project(QStringLiteral("Cellar"), -1);
    projects.project(QStringLiteral("Barn"), 0);
    ASSERT_TRUE(projects.save());
    tab->displayView();
    QMenu *menu = tab->actionsButton()->menu();
    Q_EMIT menu->aboutToShow();
    QMenu *projectMenu = nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String("addAsProjectResourceActivated:"))
            projectMenu = action->menu();
    ASSERT_NE(projectMenu, nullptr);
    Q_EMIT projectMenu->aboutToShow();
    QStringList titles;
    for (QAction *action : projectMenu->actions())
        if (!action->isSeparator())
            titles << action->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Attic"), QStringLiteral("Barn"), QStringLiteral("Cellar"),
                                   QStringLiteral("Roof")}));
}

// The action button on an occurrence's title opens its series in its own
// window; the title of an event of no series has no button to press.
TEST_F(EventsModuleForContact, AnOccurrencesTitleButtonOpensItsSeries)
{
    WBRKEvent *source = addSeries(QStringLiteral("Walk"));
    attend(source, QStringLiteral("ann-uid"));
    WBRKEvent *lunch = add(QStringLiteral("Lunch with Ann"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    attend(lunch, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    WBRKEvent *occurrence = occurrenceOn(source, 2);
    ASSERT_NE(occurrence, nullptr);
    WBRKEvent *detached = store()->detachFromSource(occurrence);
    ASSERT_NE(detached, nullptr);
    store()->managedObjectContext()->deleteObject(occurrence);
    ASSERT_TRUE(store()->saveToArchive());
    QWidget *view = tab->displayView();
    view->resize(900, 300);
    view->show();
    show({QStringLiteral("ann-uid")});
    settle();
    QTableView *table = tab->tableView();
    const int summary = int(WABEventColumns::identifiers(WABEventColumns::contactColumns()).indexOf("summary"));
    ASSERT_GE(summary, 0);
    const auto pressButtonOf = [&](WBRKEvent *event) {
        const int row = int(tab->arrangedEvents().indexOf(event));
        EXPECT_GE(row, 0) << event->summary().toStdString();
        const QRect cell = table->visualRect(table->model()->index(row, summary));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, WABListCellPainter::actionButtonRect(cell).center());
        settle();
    };
    pressButtonOf(lunch);
    EXPECT_TRUE(windows()->controllers().isEmpty());
    pressButtonOf(detached);
    EXPECT_NE(windows()->windowControllerFor(source), nullptr);
    closeAll();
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

// The tab has the fourteen columns of the events of a contact, shows the
// registered ones until a layout is stored, draws the flags, the duration
// and the category, and keeps title, start and end shown.
TEST_F(EventsModuleForContact, TheTableHasTheColumnsOfTheEventsOfAContact)
{
    WBRKEvent *lunch = add(QStringLiteral("Lunch with Ann"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)), 90);
    attend(lunch, QStringLiteral("ann-uid"));
    WBRKEvent *trip = add(QStringLiteral("Trip"), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    trip->setAllDay(true);
    attend(trip, QStringLiteral("ann-uid"));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventForContactController::columnsKey);
    QWidget *view = tab->displayView();
    view->resize(900, 200);
    view->show();
    show({QStringLiteral("ann-uid")});
    settle();
    QTableView *table = tab->tableView();
    ASSERT_EQ(table->model()->columnCount(), 14);
    EXPECT_EQ(tab->visibleColumns(),
              (QStringList{"allDay", "alarms", "recurrence", "summary", "dtstart", "dtend", "location"}));
    const int duration = int(WABEventColumns::identifiers(WABEventColumns::contactColumns()).indexOf("duration"));
    const int row = int(tab->arrangedEvents().indexOf(lunch));
    ASSERT_GE(row, 0);
    EXPECT_EQ(table->model()->index(row, duration).data().toString(), lunch->durationAsString());
    EXPECT_FALSE(lunch->durationAsString().isEmpty());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-of-a-contact-columns"), galleryGrab(*view)));
}

// A wider tab gives its width to the last column shown; the title and the
// other columns keep theirs.
TEST_F(EventsModuleForContact, OnlyTheLastColumnShownFollowsTheTabsWidth)
{
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventForContactController::columnsKey);
    QWidget *view = tab->displayView();
    view->resize(700, 200);
    view->show();
    show({QStringLiteral("ann-uid")});
    settle();
    QTableView *table = tab->tableView();
    const QStringList ids = WABEventColumns::identifiers(WABEventColumns::contactColumns());
    const int summary = int(ids.indexOf("summary"));
    const int location = int(ids.indexOf("location"));
    ASSERT_EQ(tab->visibleColumns().last(), QStringLiteral("location"));
    const int summaryWidth = table->columnWidth(summary);
    const int locationWidth = table->columnWidth(location);
    view->resize(1000, 200);
    settle();
    EXPECT_EQ(table->columnWidth(summary), summaryWidth);
    EXPECT_GT(table->columnWidth(location), locationWidth + 200);
}

} // namespace
