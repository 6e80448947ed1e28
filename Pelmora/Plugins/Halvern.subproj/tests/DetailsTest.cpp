// The details pane's quick edit of a peer's event and the cards of shared
// events: what they send to the owner, and what they keep when the owner
// goes away meanwhile.

#include "BrowserFixture.h"

#include "WABHalvernDetailsViewController.h"
#include "WABHalvernDocumentDelegate.h"
#include "WABHalvernKeyNoteController.h"
#include "WCLKElementSetRowView.h"
#include <QApplication>
#include "WTKScrollView.h"
#include <QScrollBar>
#include <QScopeGuard>
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/ClassRegistry.h"
#include "WTKPopUpButton.h"
#include "WABHalvernTableModel.h"
#include "WABHalvernWindowController.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"

#include <sqlite3.h>

#include "WABMetalOnOffButton.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKDetailsView.h"
#include "WCLKEventKeyNoteController.h"
#include "WCLKWorkingCopy.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIconWindow.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRowView.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <tuple>

namespace {

QDateTime utcAt(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2030, 5, day), QTime(hour, minute), QTimeZone::utc());
}

} // namespace

TEST(HalvernQuickEditDatesTest, AnEndBeforeTheStartIsMendedAndAllDayDaysAreSwapped)
{
    struct Case
    {
        const char *name;
        bool allDay;
        QDateTime start, end;
        qint64 ownerLength;
        QDateTime expectedStart, expectedEnd;
    };
    const QList<Case> cases{
        {"a timed event in order keeps its dates", false, utcAt(6, 9), utcAt(6, 11), 3600, utcAt(6, 9), utcAt(6, 11)},
        {"an end before the start: the unedited length", false, utcAt(6, 9), utcAt(6, 8), 5400, utcAt(6, 9), utcAt(6, 10, 30)},
        {"an end at the start: the unedited length", false, utcAt(6, 9), utcAt(6, 9), 1800, utcAt(6, 9), utcAt(6, 9, 30)},
        {"no unedited length: an hour", false, utcAt(6, 9), utcAt(6, 7), -1, utcAt(6, 9), utcAt(6, 10)},
        {"no end: the unedited length", false, utcAt(6, 9), QDateTime(), 600, utcAt(6, 9), utcAt(6, 9, 10)},
        {"all-day days in order, at noon GMT", true, utcAt(6, 0), utcAt(8, 23), 0, utcAt(6, 12), utcAt(8, 12)},
        {"all-day days swapped", true, utcAt(9, 12), utcAt(7, 12), 0, utcAt(7, 12), utcAt(9, 12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WABHalvernDetailsViewController::Span span =
            WABHalvernDetailsViewController::endedSpan(c.allDay, c.start, c.end, c.ownerLength);
        EXPECT_EQ(span.start, c.expectedStart);
        EXPECT_EQ(span.end, c.expectedEnd);
    }
}

// The alerts shown, each as its message and its informative text.
struct AlertTexts
{
    QStringList texts;
    AlertTexts()
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            texts << request.messageText + u'|' + request.informativeText;
            return platform::AlertAnswer{};
        });
    }
    ~AlertTexts() { platform::Alert::setResponder({}); }
};

class HalvernDetailsTest : public HalvernSeriesTest
{
protected:
    QStringList moreEvents() const override
    {
        return HalvernSeriesTest::moreEvents()
            << QStringLiteral("UID:a1\nSUMMARY:With guests\nDTSTART:20300515T090000Z\nDTEND:20300515T100000Z\n"
                              "ATTENDEE;CN=Ann:mailto:ann@example.com\nATTENDEE;CN=Bob:mailto:bob@example.com");
    }

    WABHalvernDetailsViewController *pane() const { return browser()->detailsController(); }

    // The owner goes away while its record, and so the model the edits
    // started on, is held.
    void ownerGoesAway()
    {
        m_heldRecord = ownerAtClient();
        HalvernSeriesTest::ownerGoesAway();
    }
    WABHalvernPeerMetadataPtr m_heldRecord;

    // Shows one event in the pane and starts a quick edit; the copy.
    WBRKEvent *quickEdit(WBRKEvent *event)
    {
        browser()->setSelectedObjects({QVariant::fromValue<QObject *>(event)});
        pane()->selectionChanged({event});
        pane()->quickEdit();
        return pane()->isQuickEditing() ? qobject_cast<WBRKEvent *>(pane()->editedOwner()) : nullptr;
    }
};

TEST_F(HalvernDetailsTest, AQuickEditWorksOnAPrivateCopyAndReachesTheOwnerWhenItEnds)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(event, nullptr);
    pane()->selectionChanged({event});
    EXPECT_FALSE(pane()->eventDetailsView()->dialogViewsEnabled()) << "a peer's event shows no invitation banner";
    WBRKEvent *copy = quickEdit(event);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, event);
    EXPECT_NE(copy->managedObjectContext(), event->managedObjectContext());
    EXPECT_EQ(browser()->quickEditedUniqueId(), QStringLiteral("e1"));
    // The table draws the row grey while the edit lasts.
    WABHalvernTableModel *rows = browser()->tableModel();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->eventAt(row) == event)
            EXPECT_EQ(rows->data(rows->index(row, 0), Qt::ForegroundRole).value<QColor>(), WABHalvernTableModel::textColor({}, false, true));

    // The pane says it is editing: its title, the type row and the pressed button.
    const auto typeRow = [this] { return qobject_cast<WTKRowView *>(pane()->detailsView()->rowForKey(QStringLiteral("TypeEdited"))); };
    ASSERT_TRUE(typeRow());
    EXPECT_EQ(pane()->groupTitle(), QStringLiteral("Quick Edit"));
    EXPECT_FALSE(typeRow()->mustBeHidden());
    EXPECT_TRUE(pane()->editButton()->state());
    // The copy's attendees are only shown; invitations are the owner's to send.
    const auto attendees = [this] {
        return qobject_cast<WCLKAttendeesSetRowView *>(pane()->eventDetailsView()->viewForKey(kWBRKAttendeesProperty));
    };
    ASSERT_NE(attendees(), nullptr);
    EXPECT_TRUE(attendees()->isReadOnly());
    EXPECT_FALSE(pane()->eventDetailsView()->dialogViewsEnabled());

    copy->setSummary(QStringLiteral("Edited in the pane"));
    QWidget *view = pane()->eventView();
    view->resize(300, 520);
    view->show();
    settle();
    saveGalleryImage(QStringLiteral("halvern-details-quick-edit"), view->grab().toImage());
    view->hide();
    // Untouched until the edit ends; another selection leaves the pane alone.
    EXPECT_EQ(event->summary(), QStringLiteral("Team meeting"));
    pane()->selectionChanged({clientEvent(QStringLiteral("e2"))});
    EXPECT_EQ(pane()->owner(), event);
    settle();
    EXPECT_EQ(ownerEvent(QStringLiteral("e1"))->summary(), QStringLiteral("Team meeting"));

    pane()->finishEditing();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(pane()->editionStore(), nullptr);
    EXPECT_EQ(pane()->groupTitle(), QStringLiteral("Details"));
    EXPECT_TRUE(typeRow()->mustBeHidden());
    EXPECT_FALSE(pane()->editButton()->state());
    EXPECT_FALSE(pane()->eventDetailsView()->dialogViewsEnabled()) << "the banners stay off after the edit";
    EXPECT_EQ(event->summary(), QStringLiteral("Edited in the pane"));
    EXPECT_EQ(event->uniqueId(), QStringLiteral("e1"));
    EXPECT_TRUE(ownerSees(QStringLiteral("e1"), [](WBRKEvent *e) { return e->summary() == QLatin1String("Edited in the pane"); }));
}

// Without memory for a database the private store of a quick edit cannot be
// made: the user is told, and the edit works on the shared event itself.
TEST_F(HalvernDetailsTest, AQuickEditWithoutItsPrivateStoreTellsTheUserAndEditsTheEventItself)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(event, nullptr);
    AlertAnswers answers;
    LogCapture log;
    {
        const sqlite3_int64 limit = sqlite3_hard_heap_limit64(-1);
        sqlite3_hard_heap_limit64(1);
        const auto lifted = qScopeGuard([limit] { sqlite3_hard_heap_limit64(limit); });
        EXPECT_EQ(quickEdit(event), event);
    }
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral(
        "WABHalvernDetailsViewController,detailsViewWillStartEditing: can not add inMemory persistent! error:")))
        << LogCapture::lines().join(u'\n').toStdString();
    ASSERT_EQ(answers.asked.size(), 1) << answers.asked.join(u'|').toStdString();
    EXPECT_FALSE(answers.asked.first().isEmpty()) << "the alert names the failure";
    EXPECT_EQ(pane()->editionStore(), nullptr);
    EXPECT_EQ(pane()->groupTitle(), QStringLiteral("Quick Edit"));

    event->setSummary(QStringLiteral("Edited in place"));
    pane()->finishEditing();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_TRUE(ownerSees(QStringLiteral("e1"), [](WBRKEvent *e) { return e->summary() == QLatin1String("Edited in place"); }));
}

TEST_F(HalvernDetailsTest, EndingAQuickEditMendsItsDatesAndDropsAttendeesWithoutAnAddress)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("a1"));
    ASSERT_NE(event, nullptr);
    WBRKEvent *copy = quickEdit(event);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->attendees().size(), 2);
    // An end before the start, and an attendee that names no one.
    copy->setValueForKey(utcAt(15, 8), QStringLiteral("dtend"));
    auto *nobody = pane()->editionStore()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    nobody->setCn(QStringLiteral("Nobody"));
    copy->addAttendeesObject(nobody);
    pane()->finishEditing();
    EXPECT_EQ(event->dtstart(), utcAt(15, 9));
    EXPECT_EQ(event->dtend(), utcAt(15, 10)); // one length of the unedited event
    QStringList names;
    for (WBRKAttendee *attendee : event->attendees())
        names << attendee->cn();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    EXPECT_TRUE(ownerSees(QStringLiteral("a1"), [](WBRKEvent *e) { return e->dtend() == utcAt(15, 10); }));
}

TEST_F(HalvernDetailsTest, EditingThisOccurrenceEndsWithADetachedEvent)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 20));
    ASSERT_NE(occurrence, nullptr);
    AlertAnswers answers; // "Edit this occurence"
    WBRKEvent *copy = quickEdit(occurrence);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Editing a recurring event")});
    copy->setSummary(QStringLiteral("Only this Monday"));
    pane()->finishEditing();
    auto *detached = qobject_cast<WBRKEvent *>(pane()->owner());
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_EQ(detached->summary(), QStringLiteral("Only this Monday"));
    // The series keeps its title here.
    EXPECT_EQ(clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1"))->summary(), QStringLiteral("Weekly"));

    // "Cancel" edits nothing.
    answers.index = 1;
    answers.asked.clear();
    EXPECT_EQ(quickEdit(clientOccurrence(QDate(2030, 5, 27))), nullptr);
    EXPECT_EQ(answers.asked.size(), 1);
}

// An occurrence shows the attendees of its series: a quick edit of one
// (stored apart already or not) gives them to the series, and the series
// travels to the owner with the occurrence.
TEST_F(HalvernDetailsTest, AnOccurrencesAttendeesGoToItsSeriesWhichReachesTheOwner)
{
    ASSERT_TRUE(showOwner());
    AlertAnswers answers; // "Edit this occurence"
    WBRKEvent *copy = quickEdit(clientOccurrence(QDate(2030, 5, 20)));
    ASSERT_NE(copy, nullptr);
    pane()->finishEditing();
    auto *detached = qobject_cast<WBRKEvent *>(pane()->owner());
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(detached->isIcsDetached());

    copy = quickEdit(detached);
    ASSERT_NE(copy, nullptr);
    auto *guest = pane()->editionStore()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    guest->setCn(QStringLiteral("Cy"));
    guest->setEmail(QStringLiteral("cy@example.com"));
    copy->addAttendeesObject(guest);
    copy->setSummary(QStringLiteral("Second pass"));
    pane()->finishEditing();

    const auto hasCy = [](const QList<WBRKAttendee *> &attendees) {
        return std::any_of(attendees.begin(), attendees.end(),
                           [](const WBRKAttendee *a) { return a->email() == QLatin1String("cy@example.com"); });
    };
    WBRKEvent *series = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1"));
    ASSERT_NE(series, nullptr);
    EXPECT_TRUE(hasCy(series->attendees()));
    EXPECT_TRUE(hasCy(detached->showAttendees())) << "the occurrence shows what was entered";
    EXPECT_TRUE(ownerSees(QStringLiteral("w1"), [&](WBRKEvent *e) { return hasCy(e->attendees()); }))
        << "the series went to the owner with the occurrence";
}

// The category row takes a choice for an event of a peer that allows
// editing, never for an occurrence; the status row of an occurrence only
// once it is stored apart from its series.
TEST_F(HalvernDetailsTest, TheCategoryAndStatusRowsFollowWhatTheOwnerTakes)
{
    ASSERT_TRUE(showOwner());
    const auto shown = [this](WBRKEvent *event) {
        browser()->setSelectedObjects({QVariant::fromValue<QObject *>(event)});
        pane()->selectionChanged({event});
        WCLKDetailsView *view = pane()->detailsView();
        const auto *categoryRow = static_cast<WTKRowView *>(view->rowForKey(kWBRKCategoryProperty));
        const auto *statusRow = static_cast<WTKRowView *>(view->rowForKey(kWBRKStatusProperty));
        return std::tuple{pane()->categoryPopUp()->isEnabled(), categoryRow->alwaysEdited(), pane()->statusPopUp()->isEnabled(),
                          statusRow->alwaysEdited()};
    };
    EXPECT_EQ(shown(clientEvent(QStringLiteral("e1"))), std::tuple(true, true, true, true)) << "an event";
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 20));
    ASSERT_NE(occurrence, nullptr);
    EXPECT_EQ(shown(occurrence), std::tuple(false, false, false, false)) << "an occurrence of the series";
    AlertAnswers answers; // "Edit this occurence"
    ASSERT_NE(quickEdit(occurrence), nullptr);
    pane()->finishEditing();
    auto *detached = qobject_cast<WBRKEvent *>(pane()->owner());
    ASSERT_TRUE(detached && detached->isIcsDetached());
    EXPECT_EQ(shown(detached), std::tuple(false, false, true, true)) << "an occurrence stored apart";
}

// A quick edit of one occurrence that is abandoned leaves the series as
// it was: the occurrence is made by the series again, nothing is sent.
TEST_F(HalvernDetailsTest, AnAbandonedQuickEditOfAnOccurrenceLeavesTheSeriesAsItWas)
{
    ASSERT_TRUE(showOwner());
    const QDate day(2030, 5, 20);
    WBRKEvent *occurrence = clientOccurrence(day);
    ASSERT_NE(occurrence, nullptr);
    AlertAnswers answers; // "Edit this occurence"
    WBRKEvent *copy = quickEdit(occurrence);
    ASSERT_NE(copy, nullptr);
    copy->setSummary(QStringLiteral("Not kept"));
    pane()->abortEditing();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(pane()->owner(), nullptr);
    const auto detachedThatDay = [&] {
        int count = 0;
        for (WBRKEvent *event : clientCopy()->eventsBetween(QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59))))
            count += event->isIcsDetached() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(detachedThatDay(), 0);
    WBRKEvent *again = clientOccurrence(day);
    ASSERT_NE(again, nullptr) << "made by its series again";
    EXPECT_FALSE(again->isIcsDetached());
    EXPECT_EQ(again->summary(), QStringLiteral("Weekly"));
    // Nothing reached the owner: its series has no event of its own that day.
    settle();
    EXPECT_EQ(ownerEvent(QStringLiteral("w1"))->summary(), QStringLiteral("Weekly"));
    for (WBRKEvent *detached : ownerEvent(QStringLiteral("w1"))->recurevents())
        EXPECT_NE(detached->dtstart().toUTC().date(), day);
}

TEST_F(HalvernDetailsTest, APeerThatDoesNotAllowEditingIsNotQuickEdited)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    EXPECT_EQ(quickEdit(clientEvent(QStringLiteral("e1"))), nullptr);
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_FALSE(pane()->categoryPopUp()->isEnabled()) << "its category stays the owner's";

    // Its card lists the peer's categories, none of them to choose.
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    auto *card = qobject_cast<WABHalvernKeyNoteController *>(windows->openEvent(clientEvent(QStringLiteral("e1"))));
    ASSERT_NE(card, nullptr);
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKCategoryProperty));
    ASSERT_NE(popUp, nullptr);
    QStringList enabled, listed;
    for (QAction *item : popUp->menu()->actions()) {
        if (item->isSeparator())
            continue;
        listed << item->text();
        if (item->isEnabled())
            enabled << item->text();
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("Work"))) << listed.join(u',').toStdString();
    EXPECT_EQ(enabled, QStringList());
    card->eventWindow()->close();
    settle();
}

TEST_F(HalvernDetailsTest, AQuickEditOutlivesItsOwnersAbsenceAndIsOfferedWhenItIsBack)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *copy = quickEdit(clientEvent(QStringLiteral("e2")));
    ASSERT_NE(copy, nullptr);
    copy->setSummary(QStringLiteral("Lunch, edited while away"));
    ownerGoesAway();
    // The edit goes on; its end keeps what was typed.
    EXPECT_TRUE(pane()->isQuickEditing());
    pane()->finishEditing();
    const QList<WABHalvernController::KeptEdit> kept = client->controller->keptEdits(owner->id());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().uniqueId, QStringLiteral("e2"));
    EXPECT_EQ(ownerEvent(QStringLiteral("e2"))->summary(), QStringLiteral("Lunch"));

    AlertAnswers answers; // "Send"
    ownerComesBack();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.asked.isEmpty(); }, kSharingWaitMs));
    EXPECT_TRUE(answers.asked.first().startsWith(QStringLiteral("Send the changes you made while")));
    EXPECT_TRUE(ownerSees(QStringLiteral("e2"), [](WBRKEvent *e) { return e->summary() == QLatin1String("Lunch, edited while away"); }));
    EXPECT_TRUE(client->controller->keptEdits(owner->id()).isEmpty());
}

// A peer's event card has the event cards' metal buttons in its bottom bar:
// the on/off edit button ("Edit Event") 48 points and the actions pull-down
// 78 points from the right edge; the edit button shows the card's edit mode;
// its type row names the types with the user's own names.
TEST_F(HalvernDetailsTest, ThePeersEventCardHasTheMetalButtonsAndTheUsersTypeNames)
{
    QObject typeNames;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeModel"), [&typeNames] { return &typeNames; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeModel")); });
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    WBRKEvent *event = clientEvent(QStringLiteral("e3"));
    ASSERT_NE(event, nullptr);
    windows->openInSeparateWindowWithEvent(event);
    auto *card = qobject_cast<WABHalvernKeyNoteController *>(windows->windowControllerFor(event));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->detailsView()->typeDataSource(), &typeNames);
    auto *edit = qobject_cast<WABMetalOnOffButton *>(card->editionButton());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), platform::localizedString("Edit Event", QStringLiteral("WCLKStrings")));
    auto *actions = qobject_cast<WTKPopUpButton *>(card->actionButton());
    ASSERT_NE(actions, nullptr);
    QWidget *window = card->eventWindow();
    const auto fromRight = [window](QWidget *button) {
        return window->width() - button->mapTo(window, QPoint(0, 0)).x();
    };
    EXPECT_EQ(fromRight(edit), 48);
    EXPECT_EQ(fromRight(actions), 78);
    // Shown again after a scroll down, the card starts at its top (its
    // rows made taller than the card so that it scrolls).
    WTKScrollView *scrollView = card->detailsView()->scrollView();
    scrollView->widget()->setMinimumHeight(scrollView->height() * 3);
    QApplication::processEvents();
    QScrollBar *scroll = card->detailsView()->scrollView()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), scroll->minimum());
    scroll->setValue(scroll->maximum());
    windows->openInSeparateWindowWithEvent(event);
    EXPECT_EQ(windows->windowControllerFor(event), card) << "the same card";
    EXPECT_EQ(scroll->value(), scroll->minimum());
    EXPECT_FALSE(edit->state());
    ASSERT_TRUE(card->editEvent());
    EXPECT_TRUE(edit->state());
    ASSERT_TRUE(card->endEditing(false));
    EXPECT_FALSE(edit->state());
    card->eventWindow()->close();
    settle();
}

TEST_F(HalvernDetailsTest, ThePeersWindowsOpenWithItsStoreAndSendTheirEdits)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    WBRKEvent *event = clientEvent(QStringLiteral("e3"));
    ASSERT_NE(event, nullptr);
    // The entry the events module and the links use.
    windows->openInSeparateWindowWithEvent(event);
    auto *card = qobject_cast<WCLKEventKeyNoteController *>(windows->windowControllerFor(event));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->eventManager(), clientCopy());
    EXPECT_EQ(card->displayedEvent(), event);
    EXPECT_EQ(card->documentDelegate(), client->controller->documentDelegate());
    ASSERT_TRUE(card->editEvent());
    auto *working = qobject_cast<WCLKWorkingCopy *>(card->editedEvent());
    ASSERT_NE(working, nullptr);
    working->setValueForKey(QStringLiteral("Board meeting, moved"), kWBRKSummaryProperty);
    ASSERT_TRUE(card->endEditing(true));
    EXPECT_TRUE(ownerSees(QStringLiteral("e3"), [](WBRKEvent *e) { return e->summary() == QLatin1String("Board meeting, moved"); }));
    card->eventWindow()->close();
    settle();
}

// The marker of an occurrence's series row, in the pane and in a card,
// shows the series in a card of its peer.
TEST_F(HalvernDetailsTest, TheSeriesRowsMarkerShowsTheSeriesInACardOfItsPeer)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    WBRKEvent *series = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1"));
    ASSERT_NE(series, nullptr);
    const auto marker = [](WCLKDetailsView *view) {
        auto *row = qobject_cast<WTKLabelAndMarkerRowView *>(view ? view->rowForKey(QStringLiteral("RecurrenceSource")) : nullptr);
        return row ? row->markerButton() : nullptr;
    };
    const auto closeSeriesCard = [&] {
        if (auto *card = qobject_cast<WCLKEventKeyNoteController *>(windows->windowControllerFor(series)))
            card->eventWindow()->close();
        settle();
    };

    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 20));
    ASSERT_NE(occurrence, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(occurrence)});
    pane()->selectionChanged({occurrence});
    QAbstractButton *paneMarker = marker(pane()->detailsView());
    ASSERT_TRUE(paneMarker);
    paneMarker->click();
    auto *seriesCard = qobject_cast<WCLKEventKeyNoteController *>(windows->windowControllerFor(series));
    ASSERT_NE(seriesCard, nullptr) << "from the pane";
    EXPECT_EQ(seriesCard->displayedEvent(), series);
    EXPECT_EQ(seriesCard->eventManager(), clientCopy());
    closeSeriesCard();

    windows->openInSeparateWindowWithEvent(occurrence);
    auto *card = qobject_cast<WCLKEventKeyNoteController *>(windows->windowControllerFor(occurrence));
    ASSERT_NE(card, nullptr);
    QAbstractButton *cardMarker = marker(card->detailsView());
    ASSERT_TRUE(cardMarker);
    cardMarker->click();
    seriesCard = qobject_cast<WCLKEventKeyNoteController *>(windows->windowControllerFor(series));
    ASSERT_NE(seriesCard, nullptr) << "from the occurrence's card";
    EXPECT_EQ(seriesCard->displayedEvent(), series);
    closeSeriesCard();
    card->eventWindow()->close();
    settle();
}

// A card takes a status in place and sends it to the owner; not for an
// occurrence still made by its series, nor for a peer that keeps its events.
TEST_F(HalvernDetailsTest, ACardsStatusIsChosenInPlaceAndReachesTheOwner)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    const auto openCard = [windows](WBRKEvent *event) {
        windows->openInSeparateWindowWithEvent(event);
        return qobject_cast<WCLKEventKeyNoteController *>(windows->windowControllerFor(event));
    };
    const auto statusOf = [](WCLKEventKeyNoteController *card) {
        return qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKStatusProperty));
    };
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 20));
    ASSERT_NE(occurrence, nullptr);
    WCLKEventKeyNoteController *occurrenceCard = openCard(occurrence);
    ASSERT_NE(occurrenceCard, nullptr);
    EXPECT_FALSE(statusOf(occurrenceCard)->isEnabled()) << "an occurrence of its series";
    occurrenceCard->eventWindow()->close();

    WBRKEvent *event = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(event, nullptr);
    WCLKEventKeyNoteController *card = openCard(event);
    ASSERT_NE(card, nullptr);
    WTKDetailsPopUpButton *status = statusOf(card);
    ASSERT_TRUE(status->isEnabled());
    EXPECT_TRUE(qobject_cast<WTKRowView *>(card->detailsView()->rowForKey(kWBRKStatusProperty))->alwaysEdited());
    const QList<QAction *> choices = status->menu()->actions();
    int index = -1;
    for (int i = 0; i < choices.size(); ++i)
        if (choices.at(i)->data().toInt() != event->status().toInt())
            index = i;
    ASSERT_GE(index, 0);
    const int chosen = choices.at(index)->data().toInt();
    Q_EMIT status->itemChosen(index);
    EXPECT_EQ(event->status().toInt(), chosen);
    EXPECT_TRUE(ownerSees(QStringLiteral("e1"), [chosen](WBRKEvent *e) { return e->status().toInt() == chosen; }));
    card->eventWindow()->close();
    settle();
}

TEST_F(HalvernDetailsTest, TheCardsCategoryPopUpListsThePeersCategoriesAndSendsAChoice)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    WBRKEvent *event = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(event, nullptr);
    auto *card = qobject_cast<WABHalvernKeyNoteController *>(windows->openEvent(event));
    ASSERT_NE(card, nullptr);
    const auto popUpOf = [](WCLKEventKeyNoteController *shown) {
        return qobject_cast<WTKDetailsPopUpButton *>(shown->detailsView()->viewForKey(kWBRKCategoryProperty));
    };
    WTKDetailsPopUpButton *popUp = popUpOf(card);
    ASSERT_NE(popUp, nullptr);
    QStringList names, ticked;
    int home = -1;
    for (QAction *item : popUp->menu()->actions()) {
        names << item->text();
        if (item->isChecked())
            ticked << item->text();
        if (item->data().toString() == QLatin1String("c2"))
            home = int(names.size()) - 1;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Work")) && names.contains(QStringLiteral("Home")))
        << names.join(u',').toStdString();
    EXPECT_EQ(ticked, QStringList{QStringLiteral("Work")});
    ASSERT_NE(popUp->selectedItem(), nullptr);
    EXPECT_EQ(popUp->selectedItem()->text(), QStringLiteral("Work"));
    EXPECT_TRUE(popUp->isReallyEnabled());
    for (QAction *item : popUp->menu()->actions())
        EXPECT_TRUE(item->isSeparator() || item->isEnabled()) << item->text().toStdString();
    {
        QMenu *menu = popUp->menu();
        menu->adjustSize();
        const QImage window = card->eventWindow()->grab().toImage();
        const QPoint at = popUp->mapTo(card->eventWindow(), QPoint(0, popUp->height()));
        QImage shot(qMax(window.width(), at.x() + menu->width()), qMax(window.height(), at.y() + menu->height()),
                    QImage::Format_ARGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        painter.drawImage(0, 0, window);
        painter.drawImage(at, menu->grab().toImage());
        painter.end();
        saveGalleryImage(QStringLiteral("halvern-card-category-popup"), shot);
    }

    // The card's document gets the categories of the event's owner, even
    // while the browser shows no peer; a document without an event (a new
    // one) those of the peer selected.
    WABHalvernDocumentDelegate *delegate = client->controller->documentDelegate();
    QObject *ownerCategories = ownerAtClient()->eventModel()->categoryController();
    EXPECT_EQ(delegate->categoryControllerForDocument(card), ownerCategories);
    browser()->showPeer(nullptr, false, false);
    EXPECT_EQ(delegate->categoryController(), nullptr);
    EXPECT_EQ(delegate->categoryControllerForDocument(card), ownerCategories);
    QObject eventless;
    EXPECT_EQ(delegate->categoryControllerForDocument(&eventless), ownerCategories);
    client->controller->pluginEventNodeSelectionDidChange(ownerAtClient()->pluginEventNode());

    // A choice outside editing reaches the peer.
    ASSERT_GE(home, 0);
    Q_EMIT popUp->itemChosen(home);
    EXPECT_EQ(event->primaryCategoryId(), QStringLiteral("c2"));
    EXPECT_TRUE(ownerSees(QStringLiteral("e1"), [](WBRKEvent *e) { return e->primaryCategoryId() == QLatin1String("c2"); }));
    card->eventWindow()->close();
    settle();

    // An occurrence's category is its series'.
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 13));
    ASSERT_NE(occurrence, nullptr);
    WCLKEventKeyNoteController *occurrenceCard = windows->openEvent(occurrence);
    ASSERT_NE(occurrenceCard, nullptr);
    ASSERT_NE(popUpOf(occurrenceCard), nullptr);
    EXPECT_FALSE(popUpOf(occurrenceCard)->isReallyEnabled());
    occurrenceCard->eventWindow()->close();
    settle();
}

// The pane's category row lists the peer's categories, not ours, when it
// shows an event and after its menu opened; a choice reaches the owner.
TEST_F(HalvernDetailsTest, ThePanesCategoryRowListsThePeersCategoriesAndSendsAChoice)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(event, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    pane()->selectionChanged({event});
    ASSERT_EQ(pane()->owner(), event);
    WTKDetailsPopUpButton *popUp = pane()->categoryPopUp();
    ASSERT_NE(popUp, nullptr);
    const auto listed = [popUp] {
        QStringList names;
        for (QAction *item : popUp->menu()->actions())
            names << item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
        return names;
    };
    for (const char *when : {"shown", "after the menu opened"}) {
        SCOPED_TRACE(when);
        const QStringList names = listed();
        EXPECT_TRUE(names.contains(QStringLiteral("Work*")) && names.contains(QStringLiteral("Home")))
            << names.join(u',').toStdString();
        Q_EMIT popUp->menu()->aboutToShow();
    }
    int home = -1;
    for (qsizetype i = 0; i < popUp->menu()->actions().size(); ++i)
        if (popUp->menu()->actions().at(i)->data().toString() == QLatin1String("c2"))
            home = int(i);
    ASSERT_GE(home, 0);
    Q_EMIT popUp->itemChosen(home);
    EXPECT_TRUE(ownerSees(QStringLiteral("e1"), [](WBRKEvent *e) { return e->primaryCategoryId() == QLatin1String("c2"); }));
}

TEST_F(HalvernDetailsTest, AWindowDoesNotOpenOnAnOccurrenceQuickEditedInThePane)
{
    ASSERT_TRUE(showOwner());
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 13));
    ASSERT_NE(occurrence, nullptr);
    AlertAnswers answers;
    ASSERT_NE(quickEdit(occurrence), nullptr);
    answers.asked.clear();
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    // The pane edits the occurrence made a stored one.
    auto *edited = qobject_cast<WBRKEvent *>(pane()->owner());
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(edited->isRecurrence());
    AlertTexts told;
    EXPECT_EQ(windows->openEvent(edited), nullptr);
    EXPECT_EQ(told.texts,
        QStringList{QStringLiteral("Occurence already quickEdited!|The occurence you are going to edit is already edited "
                                   "in the Details View. Please edit it in the details view or finish the editing "
                                   "before opening the event in a separate window.")});
    EXPECT_TRUE(pane()->isQuickEditing());

    // Another event's quick edit is finished first: its changes reach the window.
    pane()->abortEditing();
    WBRKEvent *event = clientEvent(QStringLiteral("e4"));
    WBRKEvent *copy = quickEdit(event);
    ASSERT_NE(copy, nullptr);
    copy->setSummary(QStringLiteral("Say hello"));
    WCLKEventKeyNoteController *card = windows->openEvent(event);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(event->summary(), QStringLiteral("Say hello"));
    card->eventWindow()->close();
    settle();
}

TEST_F(HalvernDetailsTest, TheEditCommandStopsOnAnOccurrenceOfTheSeriesQuickEditedInThePane)
{
    ASSERT_TRUE(showOwner());
    AlertAnswers answers;
    // The pane edits the series itself.
    WBRKEvent *series = quickEdit(clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1")));
    ASSERT_NE(series, nullptr);
    ASSERT_FALSE(series->isRecurrence());
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 20));
    ASSERT_NE(occurrence, nullptr);
    ASSERT_EQ(occurrence->uniqueId(), series->uniqueId());
    AlertTexts told;
    browser()->editEvents({occurrence});
    // The command's own words, and no opening dialog after them.
    EXPECT_EQ(told.texts,
        QStringList{QStringLiteral("Occurence being quickEdited!|The occurence you are going to open/edit is already "
                                   "edited in the Details View.\nPlease edit in the details view or finish the editing "
                                   "before opening the event in a separate window.")});
    EXPECT_TRUE(pane()->isQuickEditing());
    EXPECT_FALSE(client->controller->windowControllerOf(ownerAtClient())->isEdited(occurrence));
}

TEST_F(HalvernDetailsTest, AWindowEditOutlivesItsOwnersAbsenceAndIsOfferedWhenItIsBack)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    WCLKEventKeyNoteController *card = windows->editEvent(clientEvent(QStringLiteral("e5")));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isEdited());
    qobject_cast<WCLKWorkingCopy *>(card->editedEvent())->setValueForKey(QStringLiteral("Copy the notes"), kWBRKSummaryProperty);
    ownerGoesAway();
    // The window stays open with its changes.
    EXPECT_TRUE(card->eventWindow()->isVisible());
    EXPECT_TRUE(card->isEdited());
    ASSERT_TRUE(card->endEditing(true));
    ASSERT_EQ(client->controller->keptEdits(owner->id()).size(), 1);

    AlertAnswers answers; // "Send"
    ownerComesBack();
    EXPECT_TRUE(ownerSees(QStringLiteral("e5"), [](WBRKEvent *e) { return e->summary() == QLatin1String("Copy the notes"); }));
    // The rest of the event is as it was.
    EXPECT_EQ(ownerEvent(QStringLiteral("e5"))->url(), QStringLiteral("http://example.com/meeting"));
    card->eventWindow()->close();
    settle();
}

// The owner deletes an event edited here in a window: the window closes
// without saving and a notice says the edit is lost.
TEST_F(HalvernDetailsTest, AnEventTheOwnerDeletesClosesItsEditedWindowWithANotice)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    WCLKEventKeyNoteController *card = windows->editEvent(clientEvent(QStringLiteral("e5")));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isEdited());
    AlertAnswers answers;

    ownerStore.managedObjectContext()->deleteObject(ownerEvent(QStringLiteral("e5")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clientEvent(QStringLiteral("e5")) && !answers.asked.isEmpty(); }, kSharingWaitMs));
    EXPECT_EQ(answers.asked, QStringList{QStringLiteral("A event you were editing has been deleted by the server!")});
    EXPECT_TRUE(windows->controllers().isEmpty()) << "the window closed without saving";
    settle();
}

// The owner deletes the event quick-edited here: the edit ends unsaved at
// once, with the same notice.
TEST_F(HalvernDetailsTest, AnEventTheOwnerDeletesEndsItsQuickEditWithANotice)
{
    ASSERT_TRUE(showOwner());
    ASSERT_NE(quickEdit(clientEvent(QStringLiteral("e4"))), nullptr);
    AlertAnswers answers;

    ownerStore.managedObjectContext()->deleteObject(ownerEvent(QStringLiteral("e4")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clientEvent(QStringLiteral("e4")) && !answers.asked.isEmpty(); }, kSharingWaitMs));
    EXPECT_EQ(answers.asked, QStringList{QStringLiteral("A event you were editing has been deleted by the server!")});
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_TRUE(pane()->quickEditedUniqueId().isEmpty());
    settle();
}

// The owner changes a series: its occurrences are made again in the copy
// here, and the window of one of them closes, unsaved, with it.
TEST_F(HalvernDetailsTest, ASeriesTheOwnerChangesClosesTheWindowsOfItsOccurrencesHere)
{
    ASSERT_TRUE(showOwner());
    WABHalvernWindowController *windows = client->controller->windowControllerOf(ownerAtClient());
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 13));
    ASSERT_NE(occurrence, nullptr);
    ASSERT_NE(windows->openEvent(occurrence), nullptr);
    ASSERT_FALSE(windows->controllers().isEmpty());
    AlertAnswers answers;

    ownerEvent(QStringLiteral("w1"))->setSummary(QStringLiteral("Weekly, renamed"));
    ASSERT_TRUE(ownerStore.saveToArchive());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        WBRKEvent *series = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1"));
        return series && series->summary() == QStringLiteral("Weekly, renamed");
    }, kSharingWaitMs));
    EXPECT_TRUE(windows->controllers().isEmpty()) << "the window of an occurrence made again stayed open";
    EXPECT_TRUE(answers.asked.isEmpty()) << "no edit was under way: " << answers.asked.join(u'|').toStdString();
    EXPECT_NE(clientOccurrence(QDate(2030, 5, 13)), nullptr) << "the occurrence is there again";
    settle();
}
