// Event windows and the quick look of a day: one card per event, opened by
// unique id for events that are not occurrences, the cards of subscribed
// events and of occurrences, the guard of the details pane's quick edit,
// editing occurrences from the pane, saving through the pane, and the day's
// list of the quick look in local time and in GMT.

#include "WABMetalOnOffButton.h"
#include "WTKPopUpButton.h"
#include "CardPrintTemplates.h"
#include "CardWindowChecks.h"
#include "EventsModulePaneFixture.h"
#include "RegisteredProjectStore.h"
#include "DefaultZoneScope.h"
#include "WABEventCalendarDailyView.h"
#include "WABProjectStep.h"

#include "WABEventLocalDocumentDelegate.h"
#include "WABEventLocalKeyNoteController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalQuickController.h"
#include "WABEventLocalWindowController.h"
#include "WABEventTableModel.h"

#include "WABArrayController.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABDavSyncEngine.h"
#include "WABDavSyncState.h"
#include "WABEventDetailsViewController.h"
#include "WABEventCalendarDataSource.h"
#include "WABEventFlagImages.h"
#include "WCLKEventCalendarHeaderView.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSubscribeInfo.h"
#include "WCLKDetailsView.h"
#include "WCLKFadeWindow.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIconWindow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/ZoneAndLocale.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/testmain/EventuallyChecks.h"

namespace {

class EventsModuleWindows : public EventsModulePane
{
};

} // namespace

TEST_F(EventsModuleWindows, ByUniqueIdOnlyEventsThatAreNotOccurrencesOpenAndAnOpenCardComesForward)
{
    WBRKEvent *plain = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    WBRKEvent *source = addSeries(QStringLiteral("Standup"));
    WBRKEvent *detached = store()->detachFromSource(occurrenceOn(source, 3));
    ASSERT_NE(detached, nullptr);
    store()->managedObjectContext()->deleteObject(occurrenceOn(source, 3));
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_NE(detached->uniqueId(), source->uniqueId());

    // The way "event://<id>" and "event://<id>?edit" reach the windows.
    QObject *registered = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalWindowController"));
    ASSERT_EQ(registered, windows());
    const struct
    {
        const char *name;
        QString uniqueId;
        const char *operation;
        WBRKEvent *opened;
        bool editing;
    } rows[] = {
        {"plain", plain->uniqueId(), "openInSeparateWindowWithEventId", plain, false},
        {"plain, edit", plain->uniqueId(), "editInSeparateWindowWithEventId", plain, true},
        {"source", source->uniqueId(), "openInSeparateWindowWithEventId", source, false},
        {"detached occurrence", detached->uniqueId(), "openInSeparateWindowWithEventId", nullptr, false},
        {"unknown", QStringLiteral("no-such-id"), "editInSeparateWindowWithEventId", nullptr, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        closeAll();
        ASSERT_TRUE(QMetaObject::invokeMethod(registered, row.operation, Qt::DirectConnection,
                                              Q_ARG(QString, row.uniqueId)));
        EXPECT_EQ(windows()->controllers().size(), row.opened ? 1 : 0);
        WCLKTaskKeyNoteController *card = windows()->windowControllerFor(row.opened);
        if (!row.opened)
            continue;
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->isEdited(), row.editing);
    }

    closeAll();
    WCLKEventKeyNoteController *first = windows()->openEvent(plain);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(windows()->openEvent(plain), first) << "the open card comes forward";
    windows()->openEvents({plain, source});
    EXPECT_EQ(windows()->controllers().size(), 2);
    EXPECT_EQ(first->documentDelegate(), pane->documentDelegate());
    EXPECT_EQ(first->eventManager(), store());
    EXPECT_FALSE(first->eventWindow()->icon().isNull());
    auto *card = qobject_cast<WABEventLocalKeyNoteController *>(first);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardOriginTextField()->text(), QStringLiteral("Local Event"));
    // The application's metal on/off edit button and actions pull-down.
    auto *edit = qobject_cast<WABMetalOnOffButton *>(card->editionButton());
    auto *actions = qobject_cast<WTKPopUpButton *>(card->actionButton());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit Event"));
    EXPECT_TRUE(actions->pullsDown());
    EXPECT_EQ(card->actionMenu(), actions->menu());
    EXPECT_TRUE(alerts.isEmpty());

    // The reminders open an event by object, and quitting finds an edited
    // card by name.
    closeAll();
    ASSERT_TRUE(QMetaObject::invokeMethod(registered, "openInSeparateWindowWithEvent", Qt::DirectConnection,
                                          Q_ARG(QObject *, plain)));
    EXPECT_NE(windows()->windowControllerFor(plain), nullptr);
    bool closed = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(registered, "closeAllWindows", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, closed)));
    EXPECT_TRUE(closed);
    ASSERT_NE(windows()->editEvent(source), nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(registered, "closeAllWindows", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, closed)));
    EXPECT_FALSE(closed) << "an edited card holds the quit";
    // A deleted invitation's card closes without a question, by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(registered, "forceClosingWindowForEvent", Qt::DirectConnection,
                                          Q_ARG(QObject *, source)));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows()->windowControllerFor(source), nullptr);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(EventsModuleWindows, CardsOfSubscribedEventsAndOccurrences)
{
    WBRKEvent *holiday = add(QStringLiteral("Public holiday"), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    subscribe(holiday);
    holiday->setSubscribeInfoSummary(QStringLiteral("Holidays of the region"));
    WBRKEvent *plain = add(QStringLiteral("Lunch with Ada"), QDateTime(QDate(2026, 3, 5), QTime(12, 30)));
    plain->setLocation(QStringLiteral("Corner bistro"));
    WBRKEvent *source = addSeries(QStringLiteral("Standup"));
    ASSERT_TRUE(store()->saveToArchive());

    auto *readOnly = qobject_cast<WABEventLocalKeyNoteController *>(windows()->openEvent(holiday));
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(readOnly->cardOriginTextField()->text(), QStringLiteral("Subscribed Event"));
    // The subscription row names the calendar the event came from.
    EXPECT_EQ(readOnly->detailsView()->viewForKey(QStringLiteral("SourceSubscribe"))->property("objectValue").toString(),
              QStringLiteral("Holidays of the region"));
    EXPECT_FALSE(readOnly->editionButton()->isEnabled());
    QWidget *labelRow = readOnly->detailsView()->rowForKey(kWBRKCategoryProperty);
    if (labelRow) {
        EXPECT_TRUE(labelRow->isHidden());
    }
    EXPECT_FALSE(readOnly->detailsView()->dialogViewsEnabled());
    EXPECT_FALSE(readOnly->editEvent()) << "the pane refuses to edit it";
    EXPECT_EQ(alerts, QStringList{"Read-only Event"});

    auto *occurrenceCard = qobject_cast<WABEventLocalKeyNoteController *>(windows()->openEvent(occurrenceOn(source, 2)));
    ASSERT_NE(occurrenceCard, nullptr);
    EXPECT_EQ(occurrenceCard->cardOriginTextField()->text(), QStringLiteral("Local Event"));
    if (QWidget *label = occurrenceCard->detailsView()->viewForKey(kWBRKCategoryProperty)) {
        EXPECT_FALSE(label->isEnabled());
    }
    // Its source opens in a card of its own.
    occurrenceCard->openSourceActivated();
    EXPECT_NE(windows()->windowControllerFor(source), nullptr);

    WCLKEventKeyNoteController *card = windows()->openEvent(plain);
    ASSERT_NE(card, nullptr);
    expectCardWindowDrawsItsRecord(card->eventWindow(), QStringLiteral("EventsModuleCardWindow"));
}

// The footer names where the event is kept: a server calendar by its name,
// a calendar kept here only as "Local Event".
TEST_F(EventsModuleWindows, TheCardsFooterNamesTheServerCalendarTheEventIsIn)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *team = categories->createCategoryWithName(QStringLiteral("Team plans"), QColor(Qt::darkGreen),
                                                           WABCategory::eventCategoryType);
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), QColor(Qt::darkRed),
                                                           WABCategory::eventCategoryType);
    categories->save();
    const QString statePath = WABDavSyncEngine::defaultStatePath();
    {
        WABDavSyncState state(statePath);
        ASSERT_TRUE(state.isOpen()) << state.lastError().toStdString();
        const qint64 collection = state.collectionId(QStringLiteral("ann@dav.example.org"), QStringLiteral("/ann/team/"),
                                                     int(WABDavCollection::Kind::Events));
        ASSERT_TRUE(state.setMirror(collection, team->uniqueId()));
    }
    const struct
    {
        const char *title;
        QString category;
        QString origin;
    } rows[] = {
        {"Team lunch", team->uniqueId(), QStringLiteral("Team plans")},
        {"Dentist", home->uniqueId(), QStringLiteral("Local Event")},
        {"Walk", QString(), QStringLiteral("Local Event")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        WBRKEvent *event = add(QString::fromLatin1(row.title), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
        event->setPrimaryCategoryId(row.category);
        auto *card = qobject_cast<WABEventLocalKeyNoteController *>(windows()->openEvent(event));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->cardOriginTextField()->text(), row.origin);
    }
    closeAll();
    QFile::remove(statePath);
}

TEST_F(EventsModuleWindows, ALabelOutsideEditingIsSavedAndEveryMenuItemTellsTheLabelsChanged)
{
    WBRKEvent *plain = add(QStringLiteral("Review"), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    auto *card = qobject_cast<WABEventLocalKeyNoteController *>(windows()->openEvent(plain));
    ASSERT_NE(card, nullptr);
    int told = 0;
    QObject observer;
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("WABLabelChangedNotification"), nullptr,
        [&](const platform::Notification &) { ++told; });
    card->labelMenuItemActivated(QStringLiteral("cat-7"), -1);
    EXPECT_EQ(plain->primaryCategoryId(), QStringLiteral("cat-7"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved at once";
    EXPECT_EQ(told, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The card's label pop-up over a category store of its own: the stored
// event categories, the event's ticked, the primary one selected; a choice
// is saved at once. Its print window offers the program's event templates.
TEST_F(EventsModuleWindows, TheLabelPopUpListsTheEventCategoriesAndPrintingOffersTheEventTemplates)
{
    WABCategoryController::Options options;
    options.storePath = dir.filePath(QStringLiteral("Categories.coredata"));
    WABCategoryController::setSharedInstance(WABCategoryController::open(options));
    struct SharedStoreBack
    {
        ~SharedStoreBack() { WABCategoryController::setSharedInstance(nullptr); }
    } storeBack;
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    // Beside the store's first categories, two for events and one for tasks only.
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Garden"), QColor(Qt::blue),
                                                           WABCategory::eventCategoryType);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Studio"), QColor(Qt::red),
                                                           WABCategory::eventCategoryType);
    categories->createCategoryWithName(QStringLiteral("Errands"), QColor(Qt::green), WABCategory::taskCategoryType);
    categories->save();

    WBRKEvent *both = add(QStringLiteral("Both"), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    both->setCategoryIds({home->uniqueId(), work->uniqueId()});
    both->setPrimaryCategoryId(work->uniqueId());
    WBRKEvent *unknown = add(QStringLiteral("Old label"), QDateTime(QDate(2026, 3, 5), QTime(11, 0)));
    unknown->setCategoryIds({QStringLiteral("gone")});
    unknown->setPrimaryCategoryId(QStringLiteral("gone"));
    WBRKEvent *none = add(QStringLiteral("Plain"), QDateTime(QDate(2026, 3, 5), QTime(13, 0)));
    ASSERT_TRUE(store()->saveToArchive());

    const auto popUpOf = [](WCLKEventKeyNoteController *card) {
        return qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKCategoryProperty));
    };
    const auto ticked = [](WTKDetailsPopUpButton *popUp) {
        QStringList names;
        for (QAction *item : popUp->menu()->actions())
            if (item->isChecked())
                names << item->text();
        return names;
    };
    const auto selected = [](WTKDetailsPopUpButton *popUp) {
        QAction *item = popUp->selectedItem();
        return item ? item->text() : QString();
    };
    const QString noCategory = categories->noneCategory()->name();
    const struct
    {
        const char *name;
        WBRKEvent *event;
        QStringList ticked;
        QString selected;
    } rows[] = {
        {"two categories, the primary selected", both, {QStringLiteral("Garden"), QStringLiteral("Studio")},
         QStringLiteral("Studio")},
        {"an unknown category is No Category", unknown, {noCategory}, noCategory},
        {"no category: the first item", none, {noCategory}, noCategory},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        WCLKEventKeyNoteController *card = windows()->openEvent(row.event);
        ASSERT_NE(card, nullptr);
        WTKDetailsPopUpButton *popUp = popUpOf(card);
        ASSERT_NE(popUp, nullptr);
        QStringList names;
        for (QAction *item : popUp->menu()->actions())
            names << item->text();
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(names.first(), noCategory);
        EXPECT_TRUE(names.contains(QStringLiteral("Garden")) && names.contains(QStringLiteral("Studio")));
        EXPECT_FALSE(names.contains(QStringLiteral("Errands"))) << "event categories only";
        EXPECT_EQ(ticked(popUp), row.ticked);
        EXPECT_EQ(selected(popUp), row.selected);
    }

    auto *card = qobject_cast<WABEventLocalKeyNoteController *>(windows()->openEvent(both));
    WTKDetailsPopUpButton *popUp = popUpOf(card);
    ASSERT_NE(popUp, nullptr);
    const auto indexOf = [popUp](const WABCategory *category) {
        const QList<QAction *> items = popUp->menu()->actions();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->data().toString() == category->uniqueId())
                return i;
        return -1;
    };
    ASSERT_GE(indexOf(home), 0);
    ASSERT_GE(indexOf(work), 0);
    EXPECT_TRUE(popUp->isEnabled() && popUp->isReallyEnabled()) << "it opens outside editing";
    EXPECT_FALSE(popUp->menu()->actions().at(indexOf(work))->icon().isNull()) << "each category shows its colour";
    // The card with its pop-up's menu open beside the pop-up.
    {
        QMenu *menu = popUp->menu();
        menu->adjustSize();
        QImage image = card->eventWindow()->grab().toImage();
        const QPoint at = popUp->mapTo(card->eventWindow(), QPoint(0, popUp->height()));
        QImage shot(qMax(image.width(), at.x() + menu->width()), qMax(image.height(), at.y() + menu->height()),
                    QImage::Format_ARGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        painter.drawImage(0, 0, image);
        painter.drawImage(at, menu->grab().toImage());
        painter.end();
        saveGalleryImage(QStringLiteral("EventsModuleCardLabelPopUp"), shot);
    }

    // Garden chosen outside editing: primary at once, stored, shown selected.
    Q_EMIT popUp->itemChosen(indexOf(home));
    EXPECT_EQ(both->primaryCategoryId(), home->uniqueId());
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved at once";
    EXPECT_EQ(selected(popUp), QStringLiteral("Garden"));

    // While editing, the choice goes to the edited copy and is shown; the
    // event keeps its category until the edit is saved.
    ASSERT_TRUE(card->editEvent());
    Q_EMIT popUp->menu()->aboutToShow();
    Q_EMIT popUp->itemChosen(indexOf(work));
    EXPECT_EQ(both->primaryCategoryId(), home->uniqueId());
    EXPECT_EQ(selected(popUp), QStringLiteral("Studio"));
    card->endEditing(false);

    // Printing one event from its card offers no saved templates.
    const QStringList names = cardPrintTemplatesWith(WABEventPrintModel::sharedInstance(),
                                                     QStringLiteral("CEMonthTemplate"), QStringLiteral("Wall month"), card);
    ASSERT_NE(card->printController(), nullptr) << "the card prints without templates";
    EXPECT_TRUE(names.isEmpty()) << names.join(u',').toStdString();
}

TEST_F(EventsModuleWindows, AQuickEditIsFinishedFirstAndAQuickEditedOccurrenceIsRefused)
{
    WBRKEvent *plain = add(QStringLiteral("Plan"), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    WBRKEvent *source = addSeries(QStringLiteral("Stretch"));
    ASSERT_TRUE(store()->saveToArchive());
    WABEventDetailsViewController *details = pane->detailsController();
    ASSERT_NE(details, nullptr);

    details->selectionChanged({plain});
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    ASSERT_NE(windows()->openEvent(plain), nullptr);
    EXPECT_FALSE(details->isQuickEditing()) << "the quick edit ended before the card opened";

    WBRKEvent *second = occurrenceOn(source, 3);
    ASSERT_NE(second, nullptr);
    details->selectionChanged({second});
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    alerts.clear();
    EXPECT_EQ(windows()->openEvent(second), nullptr);
    EXPECT_EQ(windows()->editEvent(second), nullptr);
    EXPECT_EQ(alerts, (QStringList{"Occurence being quickEdited!", "Occurence being quickEdited!"}));
    EXPECT_TRUE(details->isQuickEditing()) << "the quick edit goes on";
    EXPECT_EQ(windows()->windowControllerFor(second), nullptr);

    // Editing from the pane stops the whole run at that occurrence.
    alerts.clear();
    pane->editEvents({second, plain});
    EXPECT_EQ(alerts, QStringList{"Occurence being quickEdited!"});
    EXPECT_FALSE(windows()->windowControllerFor(plain)->isEdited());
    details->abortEditing();
}

// The details' "Projects" row names the steps an event belongs to; an
// occurrence names those of its series.
TEST_F(EventsModuleWindows, TheDetailsProjectsRowNamesTheStepsOfTheEvent)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProjectStep *survey = projects.step(projects.project(QStringLiteral("Garden")), QStringLiteral("Survey"));
    WBRKEvent *source = addSeries(QStringLiteral("Walk"));
    WBRKEvent *visit = add(QStringLiteral("Site visit"), QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 6), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    for (WBRKEvent *event : {source, visit})
        ASSERT_TRUE(survey->addAsResource(QVariant::fromValue<QObject *>(event)));
    ASSERT_TRUE(projects.save());
    WABEventDetailsViewController *details = pane->detailsController();
    struct Case
    {
        const char *name;
        WBRKEvent *shown;
        bool namesTheStep;
    };
    const Case cases[] = {{"event of the step", visit, true},
                          {"occurrence of a series of the step", occurrenceOn(source, 2), true},
                          {"event of no step", lunch, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.shown, nullptr);
        details->selectionChanged({c.shown});
        const QString text
            = details->eventDetailsView()->viewForKey(kWBRKProjectsStepsProperty)->property("objectValue").toString();
        EXPECT_EQ(text.contains(QStringLiteral("Survey")), c.namesTheStep) << text.toStdString();
        // The event's own card names the same steps.
        WCLKEventKeyNoteController *card = windows()->openEvent(c.shown);
        ASSERT_NE(card, nullptr);
        const QString inCard
            = card->detailsView()->viewForKey(kWBRKProjectsStepsProperty)->property("objectValue").toString();
        EXPECT_EQ(inCard.contains(QStringLiteral("Survey")), c.namesTheStep) << inCard.toStdString();
    }
}

TEST_F(EventsModuleWindows, EditingOccurrencesFromThePaneAndSavingThroughIt)
{
    WBRKEvent *source = addSeries(QStringLiteral("Walk"));
    WBRKEvent *invited = add(QStringLiteral("Board meeting"), QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    invited->setIsInvitation(true);
    ASSERT_TRUE(store()->saveToArchive());

    // "Edit the source".
    answers.enqueue({2, false});
    pane->editEvents({occurrenceOn(source, 2)});
    ASSERT_NE(windows()->windowControllerFor(source), nullptr);
    EXPECT_TRUE(windows()->windowControllerFor(source)->isEdited());
    EXPECT_EQ(alerts, QStringList{"Editing a recurring event"});
    closeAll();

    // "Cancel", then a received invitation.
    alerts.clear();
    answers.enqueue({1, false});
    pane->editEvents({occurrenceOn(source, 3), invited});
    EXPECT_TRUE(windows()->controllers().isEmpty());
    EXPECT_EQ(alerts, (QStringList{"Editing a recurring event", "You were invited to this event"}));
    EXPECT_EQ(alertTexts.last(), QStringLiteral("Only the organizer can modify this event."));
    // Asked by a document (a window, the details pane), the invitation is
    // refused with the document's wording.
    alerts.clear();
    alertTexts.clear();
    QObject invitationCard;
    invitationCard.setProperty("displayedEvent", QVariant::fromValue<QObject *>(invited));
    EXPECT_FALSE(dynamic_cast<WCLKDocumentProtocol *>(pane->documentDelegate())->shouldEditDocument(&invitationCard));
    EXPECT_EQ(alerts, QStringList{"You were invited to this event"});
    EXPECT_EQ(alertTexts, QStringList{"Only the organizer person can modify this event."});

    // "Edit this occurence": a detached event with a unique id of its own.
    WBRKEvent *third = occurrenceOn(source, 4);
    ASSERT_NE(third, nullptr);
    answers.enqueue({0, false});
    pane->editEvents({third});
    ASSERT_EQ(windows()->controllers().size(), 1);
    auto *card = qobject_cast<WCLKEventKeyNoteController *>(windows()->controllers().begin().value());
    auto *detached = qobject_cast<WBRKEvent *>(card->displayedEvent());
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_NE(detached->uniqueId(), source->uniqueId());
    EXPECT_EQ(detached->event(), source);
    EXPECT_TRUE(card->isEdited());
    card->endEditing(false);
    closeAll();

    // A generated occurrence saved from its card is detached, and the card
    // shows the detached event.
    WBRKEvent *second = occurrenceOn(source, 2);
    ASSERT_NE(second, nullptr);
    WCLKEventKeyNoteController *occurrenceCard = windows()->openEvent(second);
    ASSERT_NE(occurrenceCard, nullptr);
    second->setSummary(QStringLiteral("Walk in the park"));
    auto *delegate = dynamic_cast<WCLKDocumentProtocol *>(pane->documentDelegate());
    ASSERT_NE(delegate, nullptr);
    delegate->saveDocument(occurrenceCard);
    auto *saved = qobject_cast<WBRKEvent *>(occurrenceCard->displayedEvent());
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved, second);
    EXPECT_TRUE(saved->isIcsDetached());
    EXPECT_EQ(saved->summary(), QStringLiteral("Walk in the park"));
    EXPECT_EQ(source->summary(), QStringLiteral("Walk"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    // An event edited in its own window is refused to other documents.
    WCLKEventKeyNoteController *editing = windows()->editEvent(saved);
    ASSERT_NE(editing, nullptr);
    ASSERT_TRUE(editing->isEdited());
    QObject other;
    other.setProperty("displayedEvent", QVariant::fromValue<QObject *>(saved));
    EXPECT_FALSE(delegate->shouldEditDocument(&other));
    EXPECT_TRUE(delegate->shouldEditDocument(editing));
    editing->endEditing(false);
}

// A save from an event's own window makes the floating category panel read
// that window again (the window the user works in).
TEST_F(EventsModuleWindows, SavingFromItsWindowRefreshesTheCategoryPanelForThatWindow)
{
    WBRKEvent *event = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    expectSavingFromCardWindowRefreshesCategoryPanel(windows()->openEvent(event), pane->documentDelegate());
    closeAll();
}

TEST_F(EventsModuleWindows, TheQuickLookListsTheDayInLocalTimeAndAllDayEventsInGMT)
{
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone newYork("America/New_York");
    ASSERT_TRUE(tokyo.isValid() && newYork.isValid());
    const QDate first(2026, 3, 9);
    const QDate second = first.addDays(1);

    // 23:00 to 01:00 in Tokyo, zoned.
    WBRKEvent *late = add(QStringLiteral("Late call"), QDateTime(first, QTime(23, 0), tokyo), 120);
    late->setDtstartTimezone(QStringLiteral("Asia/Tokyo"));
    late->setDtendTimezone(QStringLiteral("Asia/Tokyo"));
    // All day on the 9th: 12:00 GMT of its day.
    WBRKEvent *allDay = add(QStringLiteral("Holiday"), QDateTime(first, QTime(12, 0), QTimeZone::utc()), 0);
    allDay->setAllDay(true);
    allDay->setDtstartTimezone(QStringLiteral("GMT"));
    allDay->setDtendTimezone(QStringLiteral("GMT"));
    // All day from the 7th to the 9th: it covers the 8th without starting
    // or ending on it.
    WBRKEvent *threeDays = add(QStringLiteral("Fair"), QDateTime(first.addDays(-2), QTime(12, 0), QTimeZone::utc()), 2 * 24 * 60);
    threeDays->setAllDay(true);
    threeDays->setDtstartTimezone(QStringLiteral("GMT"));
    threeDays->setDtendTimezone(QStringLiteral("GMT"));
    // Three days around both.
    WBRKEvent *long_ = add(QStringLiteral("Conference"), QDateTime(first.addDays(-1), QTime(9, 0), tokyo), 3 * 24 * 60);
    long_->setDtstartTimezone(QStringLiteral("Asia/Tokyo"));
    WBRKEvent *reply = add(QStringLiteral("Reply"), QDateTime(first, QTime(10, 0), tokyo));
    reply->setDtstartTimezone(QStringLiteral("Asia/Tokyo"));
    reply->setIsReply(true);
    // 22:00 to midnight in Tokyo: the evening of the 9th only.
    WBRKEvent *evening = add(QStringLiteral("Evening"), QDateTime(first, QTime(22, 0), tokyo), 120);
    evening->setDtstartTimezone(QStringLiteral("Asia/Tokyo"));
    evening->setDtendTimezone(QStringLiteral("Asia/Tokyo"));
    WBRKEvent *series = add(QStringLiteral("Series"), QDateTime(first, QTime(10, 0), tokyo));
    series->setDtstartTimezone(QStringLiteral("Asia/Tokyo"));
    series->setHasRecurrenceRule(true);

    const struct
    {
        const char *name;
        WBRKEvent *event;
        QTimeZone zone;
        QDate day;
        bool listed;
    } rows[] = {
        {"late, its first day", late, tokyo, first, true},
        {"late, the next day", late, tokyo, second, true},
        {"late, two days on", late, tokyo, second.addDays(1), false},
        {"late, in New York it is the 9th's morning", late, newYork, first, true},
        {"late, in New York not the 10th", late, newYork, second, false},
        {"all day, Tokyo", allDay, tokyo, first, true},
        {"all day, New York", allDay, newYork, first, true},
        {"all day, Tokyo, the next day", allDay, tokyo, second, false},
        {"all day, New York, the day before", allDay, newYork, first.addDays(-1), false},
        {"all day over three days, its middle day, New York", threeDays, newYork, first.addDays(-1), true},
        {"all day over three days, its middle day, Tokyo", threeDays, tokyo, first.addDays(-1), true},
        {"all day over three days, the day after", threeDays, newYork, second, false},
        {"spanning the day", long_, tokyo, first, true},
        {"ending at midnight, its day", evening, tokyo, first, true},
        {"ending at midnight, not the next day", evening, tokyo, second, false},
        {"a reply", reply, tokyo, first, false},
        {"the source of a series", series, tokyo, first, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WABEventLocalQuickController::isListedOnDay(row.event, row.day, row.zone), row.listed);
    }
    // A source without its rule text has no occurrences to list.
    store()->managedObjectContext()->deleteObject(series);
    ASSERT_TRUE(store()->saveToArchive());
    QStringList listed;
    for (WBRKEvent *event : WABEventLocalQuickController::eventsOfDay(store(), second, tokyo))
        listed << event->summary();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Conference", "Late call"}));

    EXPECT_TRUE(WABEventLocalQuickController::rowTitle(late).startsWith(QStringLiteral("Late call\n")));
    EXPECT_GT(WABEventLocalQuickController::rowTitle(late).size(), QStringLiteral("Late call\n").size());
    // The base's flags on the popup's shadow: without a category, plain.
    EXPECT_EQ(WABEventLocalQuickController::rowIcon(late), WABEventFlagImages::appointmentShadowImage());
    EXPECT_EQ(WABEventLocalQuickController::rowIcon(allDay), WABEventFlagImages::eventShadowImage());
    // With a category, its colour.
    const auto categories = [] { return WABCategoryController::sharedInstance(); };
    WABCategory *club = categories()->createCategoryWithName(
        QStringLiteral("Club"), QColor(40, 170, 60), WABCategory::eventCategoryType);
    categories()->save();
    late->setPrimaryCategoryId(club->uniqueId());
    EXPECT_EQ(WABEventLocalQuickController::rowIcon(late), WABEventFlagImages::appointmentImageWithColor(club->color(), true));
}

TEST_F(EventsModuleWindows, TheQuickLookOfADayShowsItsEventsAndThePaneForgetsItWhenItCloses)
{
    const QDate day(2026, 3, 10);
    WBRKEvent *morning = add(QStringLiteral("Yoga"), QDateTime(day, QTime(8, 0)));
    morning->setDtstartTimezone(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    WBRKEvent *evening = add(QStringLiteral("Concert"), QDateTime(day, QTime(20, 0)));
    evening->setDtstartTimezone(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    add(QStringLiteral("Other day"), QDateTime(day.addDays(3), QTime(8, 0)))
        ->setDtstartTimezone(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    ASSERT_TRUE(store()->saveToArchive());

    QWidget host;
    host.resize(600, 400);
    host.show();
    WABEventLocalQuickController *quick = pane->showQuickLook(&host, QPoint(300, 200), day);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(pane->quickController(), quick);
    EXPECT_EQ(quick->shownDay(), day);
    QStringList shown;
    for (const QVariant &value : quick->eventsQuickArrayController()->arrangedObjects())
        shown << value.value<WBRKEvent *>()->summary();
    EXPECT_EQ(shown, (QStringList{"Yoga", "Concert"}));
    ASSERT_NE(quick->window(), nullptr);
    // Pictured once it has faded in and grown to its size.
    ASSERT_TRUE(QTest::qWaitFor([quick] {
        return quick->window()->isVisible() && quick->window()->windowOpacity() >= 1.0 && !quick->isPlopping();
    }));
    saveGalleryImage(QStringLiteral("EventsModuleQuickLookDay"), quick->window()->grab().toImage());
    quick->switchButtonActivated();
    settle();
    saveGalleryImage(QStringLiteral("EventsModuleQuickLookList"), quick->window()->grab().toImage());

    // Closing forgets the quick look; the next opening makes a new one,
    // shown on its day view first.
    QPointer<WABEventLocalQuickController> closed = quick;
    quick->closeActivated();
    EXPECT_EVENTUALLY(closed.isNull());
    EXPECT_EQ(pane->quickController(), nullptr);
    // The click that opens it again lands in the browser's window.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QPointer<WABEventLocalQuickController> next = pane->showQuickLook(&host, QPoint(200, 100), day.addDays(3));
    ASSERT_FALSE(next.isNull());
    EXPECT_EQ(pane->quickController(), next.data());
    EXPECT_EQ(next->shownDay(), day.addDays(3));
    EXPECT_NE(next->displayTag(), 1) << "the day view, not the list chosen last time";
    EXPECT_EVENTUALLY(next->window()->isVisible() && !next->isPlopping());
    EXPECT_FALSE(next->quickDayCalendarView()->isLocked());
    next->closeActivated();
    EXPECT_EVENTUALLY(next.isNull());
    EXPECT_EQ(pane->quickController(), nullptr);
}

// The quick look's day view writes the day looked at, also where the zone the
// calendars show is half a day or more from the machine's.
TEST_F(EventsModuleWindows, TheQuickLooksDayViewShowsItsDayInTheCalendarsZone)
{
    const QDate day(2026, 3, 10);
    QWidget host;
    host.resize(600, 400);
    host.show();
    struct Zones
    {
        QByteArray machine;
        QByteArray calendars;
    };
    for (const Zones &zones : {Zones{"UTC", "Pacific/Kiritimati"}, Zones{"Asia/Tokyo", "Pacific/Pago_Pago"}}) {
        SCOPED_TRACE((zones.machine + " / " + zones.calendars).toStdString());
        // The calendars' zone is set and given back outside the machine's
        // pinned zone, so that a default following the machine follows it again.
        DefaultZoneScope calendars{QTimeZone(zones.calendars)};
        testsupport::ZoneScope machine(zones.machine);
        WABEventLocalQuickController *quick = pane->showQuickLook(&host, QPoint(300, 200), day);
        ASSERT_NE(quick, nullptr);
        const WCLKEventCalendarHeaderView *header = quick->quickDayCalendarView()->headerView();
        ASSERT_EQ(header->numberOfDays(), 1);
        EXPECT_EQ(header->dayTitle(0).toStdString(),
                  WABEventCalendarData::dayTitle(QDateTime(day, QTime(0, 0), QTimeZone(zones.calendars)),
                                                 WABEventCalendarData::TitleLength::Full)
                      .toStdString());
        quick->closeActivated();
        EXPECT_EVENTUALLY(!quick->window()->isVisible());
    }
}

namespace {

// Chooses a status in the details pane's pop-up, as a click on its item does.
void chooseStatus(WABEventDetailsViewController *details, int status)
{
    WTKDetailsPopUpButton *popUp = details->statusPopUp();
    ASSERT_NE(popUp, nullptr);
    const QList<QAction *> items = popUp->menu()->actions();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->data().toInt() == status) {
            Q_EMIT popUp->itemChosen(i);
            return;
        }
    ADD_FAILURE() << "no status item " << status;
}

} // namespace

// A status chosen for an occurrence in the details pane asks first: Cancel
// puts the status and the update flag back, "Only this event" stores the
// occurrence on its own, "All events" gives the series and every
// occurrence the status. A source asks before its occurrences follow.
TEST_F(EventsModuleWindows, StatusOfAnOccurrenceOrASourceAsksFirst)
{
    constexpr int confirmed = 10030;
    constexpr int cancelled = 10033;
    const struct
    {
        const char *name;
        bool onSource;
        int button; // 0 Only this event / OK, 1 Cancel, 2 All events
        const char *question;
        bool sourceTakesIt;
        bool detached;
    } cases[] = {
        {"cancel", false, 1, "Changing a recurring event", false, false},
        {"only this", false, 0, "Changing a recurring event", false, true},
        {"all", false, 2, "Changing a recurring event", true, false},
        {"source ok", true, 0, "Changing an event \"source\" of occurrences", true, false},
        {"source cancel", true, 1, "Changing an event \"source\" of occurrences", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *source = addSeries(QString::fromLatin1(c.name));
        source->setSendUpdate(false);
        ASSERT_TRUE(store()->saveToArchive());
        WBRKEvent *shown = c.onSource ? source : occurrenceOn(source, 3);
        ASSERT_NE(shown, nullptr);
        WABEventDetailsViewController *details = pane->detailsController();
        details->selectionChanged({shown});
        alerts.clear();
        answers.enqueue(platform::AlertAnswer{c.button, false});

        chooseStatus(details, confirmed);
        EXPECT_EQ(alerts, QStringList{QString::fromLatin1(c.question)});
        EXPECT_EQ(source->status().toInt() == confirmed, c.sourceTakesIt);
        QList<WBRKEvent *> detached = source->recurevents();
        detached.removeIf([](WBRKEvent *event) { return !event->isIcsDetached(); });
        ASSERT_EQ(detached.size(), c.detached ? 1 : 0);
        if (c.detached)
            EXPECT_EQ(detached.first()->status().toInt(), confirmed);
        if (c.button == 1) {
            EXPECT_NE(shown->status().toInt(), confirmed) << "Cancel puts the status back";
            EXPECT_FALSE(shown->sendUpdate()) << "and the update flag";
        }
        if (c.sourceTakesIt)
            for (WBRKEvent *occurrence : source->occurences())
                EXPECT_EQ(occurrence->status().toInt(), confirmed);
        details->selectionChanged({});
    }

    // A plain event takes the status at once, without a question.
    WBRKEvent *plain = add(QStringLiteral("Plain"), QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    pane->detailsController()->selectionChanged({plain});
    alerts.clear();
    chooseStatus(pane->detailsController(), cancelled);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(plain->status().toInt(), cancelled);
}

// A type chosen in a list row is stored at once; when the event is being
// edited in its own window the list leaves the keeping to that window and
// brings it forward instead of opening another.
TEST_F(EventsModuleWindows, ATypeChosenInTheListIsKeptUnlessItsWindowEditsTheEvent)
{
    listEveryEvent();
    WBRKEvent *event = add(QStringLiteral("Typed"), QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    settle();
    auto *rows = qobject_cast<WABEventTableModel *>(pane->tableView()->model());
    ASSERT_NE(rows, nullptr);
    const auto typeCell = [&] {
        return rows->index(int(pane->arrangedEvents().indexOf(event)), rows->columnOf(QStringLiteral("type")));
    };
    ASSERT_TRUE(typeCell().isValid());

    // The cell's editor is the pop-up of types; a choice by key is kept.
    QTableView *table = pane->tableView();
    table->setColumnHidden(typeCell().column(), false);
    table->edit(typeCell());
    auto *popUp = table->findChild<QComboBox *>(QStringLiteral("typePopUp"));
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->currentData().toString(), kWBRKTypeNone) << "the event's own type is chosen first";
    EXPECT_GE(popUp->findData(kWBRKTypeMeeting), 0);
    const QString next = popUp->itemData(popUp->currentIndex() + 1).toString();
    ASSERT_FALSE(next.isEmpty());
    QTest::keyClick(popUp, Qt::Key_Down);
    settle();
    EXPECT_EQ(event->type(), next);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "the type is stored at once";

    ASSERT_TRUE(rows->setData(typeCell(), QStringLiteral("Lunch"), Qt::EditRole));
    EXPECT_EQ(event->type(), QStringLiteral("Lunch"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    WCLKEventKeyNoteController *card = windows()->editEvent(event, true, store());
    ASSERT_NE(card, nullptr);
    settle();
    ASSERT_TRUE(rows->setData(typeCell(), QStringLiteral("Dinner"), Qt::EditRole));
    EXPECT_EQ(windows()->controllers().size(), 1) << "the open window comes forward, no second one";
    EXPECT_EQ(windows()->windowControllerFor(event), card);
    EXPECT_TRUE(store()->managedObjectContext()->hasChanges()) << "the window keeps it with its own edits";
}

// A status chosen in an event's own window, outside an edit, follows the
// pane's rules: an occurrence asks first and "All events" gives the whole
// series the status; a plain event is stored at once.
TEST_F(EventsModuleWindows, AStatusChosenInAnEventsWindowFollowsThePanesRules)
{
    constexpr int confirmed = 10030;
    const auto choose = [](WCLKEventKeyNoteController *card, int status) {
        auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKStatusProperty));
        ASSERT_NE(popUp, nullptr);
        const QList<QAction *> items = popUp->menu()->actions();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->data().toInt() == status) {
                Q_EMIT popUp->itemChosen(i);
                return;
            }
        ADD_FAILURE() << "no status item " << status;
    };

    WBRKEvent *source = addSeries(QStringLiteral("Standup"));
    ASSERT_TRUE(store()->saveToArchive());
    WBRKEvent *occurrence = occurrenceOn(source, 3);
    ASSERT_NE(occurrence, nullptr);
    WCLKEventKeyNoteController *card = windows()->openEvent(occurrence, store());
    ASSERT_NE(card, nullptr);
    alerts.clear();
    answers.enqueue(platform::AlertAnswer{2, false});
    choose(card, confirmed);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Changing a recurring event")});
    EXPECT_EQ(source->status().toInt(), confirmed);
    for (WBRKEvent *each : source->occurences())
        EXPECT_EQ(each->status().toInt(), confirmed);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    WBRKEvent *plain = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    WCLKEventKeyNoteController *plainCard = windows()->openEvent(plain, store());
    ASSERT_NE(plainCard, nullptr);
    alerts.clear();
    choose(plainCard, confirmed);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(plain->status().toInt(), confirmed);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "stored at once";
}
