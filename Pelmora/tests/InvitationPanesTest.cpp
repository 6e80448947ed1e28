// The invitations tab of events and the pending invitations list: which
// events they list, filters, drops, row images, deletion with a notice to
// the organizer, and how they look.

#include "WTKColumnsManagement.h"
#include "WTKCornerView.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WABEventInvitationController.h"

#include "platform/foundation/UserDefaults.h"
#include "WABEventInvitationDeletion.h"
#include "WABEventInvitationRows.h"
#include "WABHeldInvitations.h"
#include "WABInvitationFetch.h"
#include "WABInvitationImages.h"
#include "WABInvitationRowDelegate.h"
#include "WABPendingInvitationsView.h"
#include "WABUserIdentity.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The sender as the deletion reaches it by name: records the answers.
class RecordingSender : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool sendStatusToOrganizer(QObject *attendee, QObject *element, const QString &ics, const QString &)
    {
        replies << qobject_cast<WBRKAttendee *>(attendee)->email();
        elements << element;
        texts << ics;
        return true;
    }
    QStringList replies;
    QList<QObject *> elements;
    QStringList texts;
};

const WABUserIdentity kMe{QStringLiteral("me-uid"), {QStringLiteral("me@example.org")}};

class InvitationPanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        events = std::make_unique<WBRKEventManager>(QString(), false);
        platform::ClassRegistry::registerClass(QStringLiteral("WABInvitationSender"), [this] { return &sender; });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            asked << request.messageText;
            return platform::AlertAnswer{answers.isEmpty() ? 0 : answers.takeFirst(), false};
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABInvitationSender"));
    }

    WBRKEvent *add(const QString &summary, int hoursAgo = 0)
    {
        auto *event = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(event, events->primaryStore());
        event->setUniqueId(summary);
        event->setSummary(summary);
        event->setDtstart(QDateTime(QDate(2026, 12, 22), QTime(9, 0), Qt::UTC));
        event->setDtend(QDateTime(QDate(2026, 12, 22), QTime(10, 0), Qt::UTC));
        event->setDtstamp(QDateTime::currentDateTimeUtc().addSecs(-3600 * hoursAgo));
        return event;
    }
    // An invitation from boss@example.org; with an address, one attendee of
    // that address naming the contact `contactId` (none when empty).
    WBRKEvent *invitation(const QString &summary, const QString &myAddress = QString(), int hoursAgo = 0,
                          const QString &contactId = QString())
    {
        WBRKEvent *event = add(summary, hoursAgo);
        event->setIsInvitation(true);
        event->setIsNewInvitation(true);
        auto *organizer = events->managedObjectContext()->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
        events->managedObjectContext()->assignObjectToPersistentStore(organizer, events->primaryStore());
        organizer->setEmail(QStringLiteral("boss@example.org"));
        event->setOrganizer(organizer);
        if (!myAddress.isEmpty()) {
            auto *me = events->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
            events->managedObjectContext()->assignObjectToPersistentStore(me, events->primaryStore());
            me->setEmail(myAddress);
            if (!contactId.isEmpty())
                me->setUniqueId(contactId);
            me->setPartStatus(int(WBRKPartStatusNeedsAction));
            event->addAttendeesObject(me);
        }
        return event;
    }
    WBRKEvent *replyTo(WBRKEvent *own, int status, const QString &from)
    {
        WBRKEvent *copy = add(own->summary() + QStringLiteral(" reply"));
        copy->setSummary(own->summary());
        copy->setIsReply(true);
        platform::ManagedObject *record
            = events->managedObjectContext()->insertNewObjectForEntityForName(QStringLiteral("ReplyEvent"));
        events->managedObjectContext()->assignObjectToPersistentStore(record, events->primaryStore());
        record->setValueForKey(own->uniqueId(), QStringLiteral("refUniqueId"));
        record->setValueForKey(from, QStringLiteral("attendeeEmail"));
        record->setValueForKey(status, QStringLiteral("attendeePartStatus"));
        record->setObjectForKey(copy, QStringLiteral("event"));
        return copy;
    }
    static QStringList summaries(const QList<WBRKEvent *> &list)
    {
        QStringList out;
        for (WBRKEvent *event : list)
            out << event->summary() + (event->isReply() ? QStringLiteral(" (reply)") : QString());
        out.sort();
        return out;
    }

    std::unique_ptr<WBRKEventManager> events;
    RecordingSender sender;
    QStringList asked;
    QList<int> answers;
};

} // namespace

// Only the first 20 selected events are looked at; the filters split
// requests from replies; answered invitations are not listed.
TEST_F(InvitationPanes, TheTabListsInvitationsAndRepliesOfTheFirstTwentyEvents)
{
    QList<WBRKEvent *> selected;
    for (int i = 0; i < 25; ++i)
        selected << invitation(QStringLiteral("invitation %1").arg(i, 2, 10, QLatin1Char('0')));
    selected[3]->setIsAnswered(true);
    WBRKEvent *own = add(QStringLiteral("own"));
    replyTo(own, WBRKPartStatusAccepted, QStringLiteral("ann@example.org"));
    selected.prepend(own);
    ASSERT_TRUE(events->saveToArchive());

    WABEventInvitationController tab(events.get());
    tab.setSourcesArray(selected);
    tab.fetchNow();
    const QStringList all = summaries(tab.events());
    EXPECT_EQ(all.size(), 19) << "own's reply and 18 of the next 19 invitations (one answered)";
    EXPECT_TRUE(all.contains(QStringLiteral("own (reply)")));
    EXPECT_FALSE(all.contains(QStringLiteral("invitation 19")));

    tab.filterSegmentedControlActivated(2);
    EXPECT_EQ(summaries(tab.events()), QStringList{"own (reply)"});
    tab.filterSegmentedControlActivated(1);
    EXPECT_EQ(tab.events().size(), 18);
    tab.filterSegmentedControlActivated(0);

    tab.setSourcesArray({});
    EXPECT_EQ(tab.listModel()->rowCount(), 0);
}

// When the "me" card changes, an invitation not yet matched to the card by
// unique id is read again from its own iCalendar text: its reply becomes
// due, it stays new, and a repeating one gets its occurrences as
// invitations. One already naming the card, or a change of another card,
// reads nothing again.
TEST_F(InvitationPanes, TheOwnCardChangingReadsUnmatchedInvitationsAgain)
{
    WBRKEvent *series = invitation(QStringLiteral("Weekly sync"), QStringLiteral("second@example.org"));
    series->setHasRecurrenceRule(true);
    series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    WBRKEvent *matched = invitation(QStringLiteral("Board"), QStringLiteral("me@example.org"), 1, kMe.uniqueId);
    ASSERT_TRUE(events->saveToArchive());
    ASSERT_TRUE(series->occurences().isEmpty());

    WABEventInvitationController tab(events.get());
    tab.listModel()->setUserIdentity([] { return kMe; });
    tab.setSourcesArray({series, matched});
    tab.fetchNow();
    ASSERT_EQ(tab.events().size(), 2);
    for (WBRKEvent *event : {series, matched})
        event->setValueForKey(false, QStringLiteral("sendStatus"));

    tab.contactsChanged({{platform::kABUpdatedRecords, QStringList{QStringLiteral("someone-else")}}});
    EXPECT_FALSE(series->valueForKey(QStringLiteral("sendStatus")).toBool());
    EXPECT_TRUE(series->occurences().isEmpty());

    tab.contactsChanged({{platform::kABUpdatedRecords, QStringList{kMe.uniqueId}}});
    EXPECT_TRUE(series->valueForKey(QStringLiteral("sendStatus")).toBool());
    EXPECT_TRUE(series->isNewInvitation());
    EXPECT_EQ(series->summary(), QStringLiteral("Weekly sync"));
    const QList<WBRKEvent *> occurrences = series->occurences();
    EXPECT_EQ(occurrences.size(), 3);
    for (WBRKEvent *occurrence : occurrences)
        EXPECT_TRUE(occurrence->isInvitation()) << "occurrences of an invitation are invitations";
    EXPECT_FALSE(matched->valueForKey(QStringLiteral("sendStatus")).toBool()) << "already matched by unique id";
}

// A click on a header sorts the tab; stored as it is chosen (not only at
// quit), the sort is the next tab's (the next launch's).
TEST_F(InvitationPanes, TheSortChosenIsKeptForTheNextLaunch)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(WABEventInvitationController::kSortDefault);
    {
        WABEventInvitationController tab(events.get());
        EXPECT_TRUE(tab.sortDescriptors().isEmpty());
        tab.sortByColumn(0);
        tab.sortByColumn(0);
        ASSERT_EQ(tab.sortDescriptors().size(), 1);
        EXPECT_FALSE(tab.sortDescriptors().first().ascending);
    }
    WABEventInvitationController next(events.get());
    ASSERT_EQ(next.sortDescriptors().size(), 1);
    EXPECT_EQ(next.sortDescriptors().first().key, WABInvitationTab::sortKeyOfColumn(0));
    EXPECT_FALSE(next.sortDescriptors().first().ascending);
    defaults.removeObjectForKey(WABEventInvitationController::kSortDefault);
}

// A drop is taken only between rows, never of events dragged inside the
// program, and only for names ending exactly in ".ics" or ".vcs".
TEST_F(InvitationPanes, DropsOnlyBetweenRowsOfCalendarFiles)
{
    const QList<QRect> rows{QRect(0, 0, 200, 36), QRect(0, 36, 200, 36)};
    struct Case
    {
        const char *what;
        int y;
        bool carriesEvents;
        QStringList files;
        bool accepted;
    };
    const Case cases[] = {
        {"on the first row", 18, false, {"/tmp/a.ics"}, false},
        {"between the rows", 36, false, {"/tmp/a.ics"}, true},
        {"below the last row", 120, false, {"/tmp/a.vcs"}, true},
        {"events of the program", 36, true, {"/tmp/a.ics"}, false},
        {"capital suffix", 36, false, {"/tmp/A.ICS"}, false},
        {"no calendar file", 36, false, {"/tmp/a.txt"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABEventInvitationRows::acceptsDrop(WABInvitationTableView::isBetweenRows(c.y, rows),
                                                      c.carriesEvents, c.files),
                  c.accepted)
            << c.what;
    EXPECT_EQ(WABEventInvitationRows::calendarFiles({"/a.ics", "/b.txt", "/c.vcs"}), (QStringList{"/a.ics", "/c.vcs"}));
}

TEST_F(InvitationPanes, RowTextsAndImages)
{
    WBRKEvent *fresh = invitation(QStringLiteral("Offsite"), QStringLiteral("ME@Example.org"));
    WBRKEvent *foreign = invitation(QString());
    WBRKEvent *own = add(QStringLiteral("Review"));
    WBRKEvent *declined = replyTo(own, WBRKPartStatusDeclined, QStringLiteral("ann@example.org"));
    WBRKEvent *none = replyTo(own, WBRKPartStatusNone, QStringLiteral("bo@example.org"));
    const auto noContacts = [](const QString &) { return QString(); };

    EXPECT_EQ(WABEventInvitationRows::headline(fresh, noContacts), "New Invitation from boss@example.org");
    fresh->setIsNewInvitation(false);
    EXPECT_EQ(WABEventInvitationRows::headline(fresh, noContacts), "Updated Invitation from boss@example.org");
    EXPECT_EQ(WABEventInvitationRows::headline(declined, noContacts), "Reply to your invitation from ann@example.org");
    EXPECT_EQ(WABEventInvitationRows::secondLine(foreign), "No Task Title");

    EXPECT_EQ(WABEventInvitationRows::imageName(fresh, kMe), "EventInvitation") << "the user known by address";
    EXPECT_EQ(WABEventInvitationRows::imageName(foreign, kMe), "EventInvitationAlert");
    // An attendee that names a contact is the user only when that contact is
    // the "me" card, whatever its address; without the card's unique id no
    // attendee is the user.
    WBRKEvent *byCard = invitation(QStringLiteral("Board"), QStringLiteral("board@example.org"), 0, kMe.uniqueId);
    WBRKEvent *otherCard = invitation(QStringLiteral("Fair"), QStringLiteral("me@example.org"), 0, QStringLiteral("ann"));
    const WABUserIdentity addressesOnly{QString(), kMe.emails};
    EXPECT_EQ(WABEventInvitationRows::imageName(byCard, kMe), "EventInvitationNew");
    EXPECT_EQ(WABEventInvitationRows::imageName(otherCard, kMe), "EventInvitationAlert");
    EXPECT_EQ(WABEventInvitationRows::imageName(fresh, addressesOnly), "EventInvitationAlert");
    EXPECT_EQ(WABEventInvitationRows::imageName(declined, kMe), "EventReplyCancelled");
    EXPECT_EQ(WABEventInvitationRows::imageName(none, kMe), "EventReply");
    EXPECT_EQ(WABEventInvitationRows::imageName(own, kMe), QString());
}

// Answered invitations, replies and invitations outside the store's own
// file never appear; the segment
// image takes the alert form while any invitation is listed; a change of
// the content collapses every row.
TEST_F(InvitationPanes, ThePendingListAndItsSegmentImage)
{
    WABHeldInvitations held{QString()};
    WABPendingInvitationsView view(events.get());
    view.setHeldInvitations(&held);
    view.setUserIdentity([] { return kMe; });
    EXPECT_EQ(view.segmentImageName(), "notification_off");
    view.setShown(true);
    EXPECT_EQ(view.segmentImageName(), "notification_on");

    WBRKEvent *first = invitation(QStringLiteral("Kick-off"), QStringLiteral("me@example.org"), 2);
    invitation(QStringLiteral("Answered"))->setIsAnswered(true);
    replyTo(add(QStringLiteral("own")), WBRKPartStatusAccepted, QStringLiteral("ann@example.org"));
    // An invitation of the store's in-memory part (where subscribed events
    // and generated occurrences live) is not the user's to answer.
    WBRKEvent *subscribed = invitation(QStringLiteral("Subscribed"));
    for (platform::ManagedObject *part : {static_cast<platform::ManagedObject *>(subscribed),
                                          static_cast<platform::ManagedObject *>(subscribed->organizer())})
        events->managedObjectContext()->assignObjectToPersistentStore(part, events->inMemoryStore());
    ASSERT_TRUE(events->saveToArchive());
    view.reload();
    EXPECT_EQ(summaries(view.invitations()), QStringList{"Kick-off"});
    EXPECT_EQ(view.segmentImageName(), "notif_pressed_on_alert");
    view.setShown(false);
    EXPECT_EQ(view.segmentImageName(), "notif_off_alert");

    view.toggleExpanded(0);
    EXPECT_TRUE(view.isExpanded(0));
    invitation(QStringLiteral("Later one"), QString(), 1);
    ASSERT_TRUE(events->saveToArchive());
    view.reload();
    EXPECT_FALSE(view.isExpanded(0)) << "a new invitation collapses every row";
    EXPECT_EQ(view.invitationCount(), 2);

    // A held message is listed too, naming its real sender.
    held.add({QString(), QStringLiteral("REQUEST"), QStringLiteral("x"), QStringLiteral("Party"),
              QStringLiteral("noreply@calendar.example"), QStringLiteral("boss@example.org"), {}, QStringLiteral("x"), {}});
    view.reload();
    EXPECT_EQ(view.heldIdentifiers().size(), 1);
    EXPECT_EQ(view.invitationCount(), 3);
    Q_UNUSED(first);
}

// "Delete and Notify" declines for the attendee that names the "me" card:
// the organizer gets a declining answer and the invitation goes; Cancel
// changes nothing.
TEST_F(InvitationPanes, DeleteAndNotifyDeclinesToTheOrganizer)
{
    WBRKEvent *byAddress = invitation(QStringLiteral("Offsite"), QStringLiteral("Me@Example.org"), 0, kMe.uniqueId);
    WBRKEvent *notMine = invitation(QStringLiteral("Gala"));
    ASSERT_TRUE(events->saveToArchive());
    using namespace WABEventInvitationDeletion;

    answers = {2}; // Cancel
    EXPECT_EQ(deleteRow(byAddress, events.get(), kMe, Form::PendingList), Outcome::Cancelled);
    EXPECT_FALSE(byAddress->isDeleted());
    EXPECT_EQ(byAddress->attendees().first()->partStatus().toInt(), int(WBRKPartStatusNeedsAction));

    answers = {0}; // Delete and Notify
    EXPECT_EQ(deleteRow(byAddress, events.get(), kMe, Form::PendingList), Outcome::DeletedAndNotified);
    EXPECT_EQ(sender.replies, QStringList{"Me@Example.org"});
    EXPECT_TRUE(sender.texts.first().contains(QLatin1String("PARTSTAT=DECLINED")));
    EXPECT_EQ(events->findSourceEventWithUniqueId(QStringLiteral("Offsite")), nullptr);

    // Not among the attendees: the tab asks only whether to delete.
    asked.clear();
    answers = {0};
    EXPECT_EQ(deleteRow(notMine, events.get(), kMe, Form::InvitationsTab), Outcome::Deleted);
    EXPECT_EQ(asked, QStringList{"You were invited to this event"});
    EXPECT_EQ(sender.replies.size(), 1);
}

// An attendee known by the user's address alone is the user as the rows'
// pictures show it, so "Delete and Notify" declines for it too instead of
// saying the organizer cannot be notified.
TEST_F(InvitationPanes, AnAttendeeKnownByAddressAloneIsDeclinedToTheOrganizerToo)
{
    using namespace WABEventInvitationDeletion;
    for (const Form form : {Form::InvitationsTab, Form::PendingList}) {
        SCOPED_TRACE(form == Form::InvitationsTab ? "tab" : "pending list");
        WBRKEvent *byAddress = invitation(QStringLiteral("Offsite"), QStringLiteral("me@example.org"));
        ASSERT_TRUE(events->saveToArchive());
        asked.clear();
        sender.replies.clear();
        answers = {0};
        EXPECT_EQ(deleteRow(byAddress, events.get(), kMe, form), Outcome::DeletedAndNotified);
        EXPECT_EQ(asked, QStringList{QStringLiteral("You were invited to this event")});
        EXPECT_EQ(sender.replies.size(), 1);
        EXPECT_EQ(events->findSourceEventWithUniqueId(QStringLiteral("Offsite")), nullptr);
    }
}

// A fetch of the invitations tab that fails lists nothing and is shown to
// the user; the lists that give no origin only log it.
TEST_F(InvitationPanes, AFailedFetchListsNothingAndIsShown)
{
    invitation(QStringLiteral("Offsite"));
    ASSERT_TRUE(events->saveToArchive());
    const platform::Predicate everything = platform::Predicate::truePredicate();
    const QList<platform::PersistentStore *> stores{events->primaryStore()};
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "with an origin" : "without");
        asked.clear();
        const WABInvitationFetch::Origin origin =
            shown ? WABInvitationFetch::Origin{QStringLiteral("WABEventInvitationController"),
                                               QStringLiteral("_fetchAndLoadArrayControllerWithFetchRequest:")}
                  : WABInvitationFetch::Origin{};
        EXPECT_TRUE(WABInvitationFetch::newestFirst(events->managedObjectContext(), QStringLiteral("NoSuchEntity"),
                                                    everything, stores, origin)
                        .isEmpty());
        if (shown) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !asked.isEmpty(); }, 5000));
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(asked.isEmpty());
        }
    }
    asked.clear();
    EXPECT_EQ(WABInvitationFetch::newestFirst(events->managedObjectContext(), events->entityName(), everything, stores,
                                              {QStringLiteral("WABEventInvitationController"), QStringLiteral("x")})
                  .size(),
              1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.isEmpty()) << "a fetch that works shows nothing";
}

// The invitations list is the toolkit's table: lines between its columns
// and none across the rows, top-line header cells that keep the columns'
// titles, and the plain corner above the scroller.
TEST_F(InvitationPanes, TheListDrawsColumnLinesTopLineHeadersAndThePlainCorner)
{
    WABEventInvitationController tab(events.get());
    WABInvitationTableView *table = tab.tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->drawsVerticalSeparators());
    EXPECT_FALSE(table->showGrid());
    ASSERT_NE(table->tableHeaderView(), nullptr);
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        WTKTableHeaderCell *cell = table->tableHeaderView()->headerCell(column);
        ASSERT_NE(cell, nullptr) << column;
        EXPECT_EQ(cell->headerStyle(), WTKTableHeaderStyleTopLine) << column;
    }
    EXPECT_NE(qobject_cast<WTKCornerView *>(table->columnsManagement().cornerButton()), nullptr);
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(InvitationPanes, RenderedTabAndPendingList)
{
    WBRKEvent *own = add(QStringLiteral("Quarterly review"));
    QList<WBRKEvent *> selected{own};
    replyTo(own, WBRKPartStatusAccepted, QStringLiteral("ann@example.org"));
    replyTo(own, WBRKPartStatusDeclined, QStringLiteral("bo@example.org"));
    replyTo(own, WBRKPartStatusTentative, QStringLiteral("cy@example.org"));
    selected << invitation(QStringLiteral("Team offsite"), QStringLiteral("me@example.org"), 3);
    selected << invitation(QStringLiteral("Vendor demo"), QString(), 5);
    ASSERT_TRUE(events->saveToArchive());

    WABEventInvitationController tab(events.get());
    tab.listModel()->setUserIdentity([] { return kMe; });
    tab.listModel()->setContactName([](const QString &) { return QString(); });
    tab.resize(460, 260);
    tab.setSourcesArray(selected);
    tab.fetchNow();
    tab.show();
    QApplication::processEvents();
    const QImage image = tab.grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("event-invitations-tab"), image));

    // The accepted reply's badge is green where it is drawn.
    int acceptedRow = -1;
    for (int r = 0; r < tab.listModel()->rowCount(); ++r)
        if (tab.eventAt(r)->replyevent()
            && tab.eventAt(r)->replyevent()->valueForKey(QStringLiteral("attendeePartStatus")).toInt()
                == WBRKPartStatusAccepted)
            acceptedRow = r;
    ASSERT_GE(acceptedRow, 0);
    const QRect cell = tab.tableView()->visualRect(tab.listModel()->index(acceptedRow, 0));
    // A point of the badge away from its white mark.
    const QPoint inBadge
        = tab.tableView()->viewport()->mapTo(&tab, WABInvitationRowDelegate::imageRect(cell).topLeft() + QPoint(5, 4));
    const QColor pixel = image.pixelColor(inBadge * image.devicePixelRatio());
    EXPECT_GT(pixel.green(), pixel.red() + 40) << "an accepted reply shows a green badge";

    WABHeldInvitations held{QString()};
    held.add({QString(), QStringLiteral("REQUEST"), QStringLiteral("x"), QStringLiteral("Party"),
              QStringLiteral("noreply@calendar.example"), QStringLiteral("boss@example.org"), {}, QStringLiteral("x"), {}});
    WABPendingInvitationsView pending(events.get());
    pending.setHeldInvitations(&held);
    pending.setUserIdentity([] { return kMe; });
    pending.resize(220, 160);
    pending.toggleExpanded(0);
    pending.show();
    QApplication::processEvents();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("event-pending-invitations"), pending.grab().toImage()));

    QImage icons(8 * 34, 34, QImage::Format_ARGB32_Premultiplied);
    icons.fill(Qt::white);
    QPainter painter(&icons);
    int x = 1;
    for (const char *name : {"EventInvitationNew", "EventInvitation", "EventInvitationAlert", "EventReplyAccepted",
                             "EventReplyCancelled", "EventReplyTentative", "notif_off_alert", "notification_on"}) {
        painter.drawImage(x, 1, WABInvitationImages::image(QLatin1String(name), 32));
        x += 34;
    }
    painter.end();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("event-invitation-images"), icons));
}

#include "InvitationPanesTest.moc"
