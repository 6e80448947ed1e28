#include "WABDetailsRules.h"
#include "WCLKCardRules.h"
#include "WABEventDetailsViewController.h"
#include "WABMetalOnOffButton.h"
#include "WABPopUpSelection.h"
#include "WABTaskDetailsViewController.h"
#include "WABTypeMenuController.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKSubscribeInfo.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKElementSetRowView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKRecurrenceOrInvitationImage.h"
#include "WCLKTypeImages.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKARNumericTextFields.h"
#include "WTKARTextField.h"
#include "WTKCheckBoxButton.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKLabelDateRowView.h"
#include "WTKRowView.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "WBRKChoiceList.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Binder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>
#include "MapStandIns.h"
#include "ParisTimeZone.h"
#include "WexaCalDataKit/tests/CalDataTestSupport.h"
#include "platform/testmain/GalleryHelper.h"

namespace {

WTKRowView *row(WCLKDetailsView *details, const QString &key)
{
    return static_cast<WTKRowView *>(details->rowForKey(key));
}

WTKDetailsPopUpButton *popUp(WCLKDetailsView *details, const QString &key)
{
    return qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(key));
}

// Chooses an item of a details pop-up as the user does.
void choose(WTKDetailsPopUpButton *button, const QVariant &data)
{
    const QList<QAction *> items = button->menu()->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i)->data() == data) {
            button->selectItemAtIndex(i);
            Q_EMIT button->itemChosen(i);
            return;
        }
    }
    ADD_FAILURE() << "no item for " << data.toString().toStdString();
}

// A file-less task store with a plain task, a recurring source and an
// occurrence of it, and received invitations.
class TaskDetailsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tasks.isOpen());
        pane.setTodoManager(&tasks);
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeModel"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
    }

    WBRKTodo *task(const char *summary, bool inMemory = false)
    {
        auto *context = tasks.managedObjectContext();
        auto *record = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(record, inMemory ? tasks.inMemoryStore() : tasks.primaryStore());
        record->setUniqueId(QString::fromLatin1(summary));
        record->setSummary(QString::fromLatin1(summary));
        record->setStatus(WBRKStatusNeedsAction);
        return record;
    }
    WBRKTodo *occurrenceOf(WBRKTodo *source)
    {
        WBRKTodo *occurrence = task("occurrence", true);
        occurrence->setUniqueId(source->uniqueId());
        occurrence->setIsRecurrence(true);
        occurrence->setRecurrenceId(QDateTime(QDate(2026, 3, 9), QTime(0, 0), QTimeZone::utc()));
        occurrence->setSourceCalendarElement(source);
        return occurrence;
    }

    WBRKTodoManager tasks{QString(), WBRKOccurrenceWindows::none()};
    WABTaskDetailsViewController pane;
};

} // namespace

TEST(DetailsRulesTest, KindTable)
{
    struct Case {
        bool recurrence, invitation, subscribed, event;
        WABDetailsKind kind;
    };
    const Case kinds[] = {
        {false, false, false, false, WABDetailsKind::Plain},
        {true, false, false, false, WABDetailsKind::Occurrence},
        {false, true, false, false, WABDetailsKind::Invitation},
        {true, true, false, false, WABDetailsKind::InvitationOccurrence},
        // Tasks of subscribed calendars have no case of their own; events do, first.
        {false, false, true, false, WABDetailsKind::Plain},
        {true, true, true, true, WABDetailsKind::Subscribed},
        {true, false, false, true, WABDetailsKind::Occurrence},
    };
    for (const Case &c : kinds)
        EXPECT_EQ(WABDetailsKindOf(c.recurrence, c.invitation, c.subscribed, c.event), c.kind);

    struct Rows {
        WABDetailsKind kind;
        bool quickEdit, organizerHidden, attendeesReadOnly, statusEnabled, leavesEdit;
        std::optional<bool> categoryEnabled;
        bool categoryAlwaysEdited;
    };
    const Rows rows[] = {
        {WABDetailsKind::Plain, true, true, false, true, false, true, true},
        {WABDetailsKind::Occurrence, true, true, false, true, false, false, false},
        {WABDetailsKind::Invitation, false, false, true, false, true, true, true},
        {WABDetailsKind::InvitationOccurrence, false, false, true, false, true, std::nullopt, false},
        {WABDetailsKind::Subscribed, false, true, true, false, false, false, false},
    };
    for (const Rows &r : rows) {
        const WABDetailsRowStates s = WABDetailsRowStatesFor(r.kind);
        SCOPED_TRACE(int(r.kind));
        EXPECT_EQ(s.quickEditEnabled, r.quickEdit);
        EXPECT_EQ(s.organizerHidden, r.organizerHidden);
        EXPECT_EQ(s.attendeesReadOnly, r.attendeesReadOnly);
        EXPECT_EQ(s.statusEnabled, r.statusEnabled);
        EXPECT_EQ(s.statusAlwaysEdited, r.statusEnabled);
        EXPECT_EQ(s.leavesEditMode, r.leavesEdit);
        EXPECT_EQ(s.categoryEnabled, r.categoryEnabled);
        EXPECT_EQ(s.categoryAlwaysEdited, r.categoryAlwaysEdited);
    }
    EXPECT_TRUE(WABDetailsRowStatesFor(WABDetailsKind::Subscribed).sourceSubscribeShown);
}

TEST(DetailsRulesTest, DateBoxWarnings)
{
    const QString rule = QStringLiteral("FREQ=WEEKLY");
    const QString none = QStringLiteral("FREQ=NONE");
    struct Case {
        bool boxOn, otherDate;
        QString recurrence;
        bool delayedAlarm;
        const char *lastLine; // nullptr: no warning
    };
    const Case cases[] = {
        {false, false, none, false, nullptr},
        {false, false, QString(), false, nullptr}, // no rule text at all: no rule
        {false, false, rule, false, "The recurrence rule will not be applied.\n"},
        {false, false, rule, true, "The recurrence rule will not be applied.\n"},
        {false, false, none, true, "The alarms with delay will not be fired.\n"},
        {false, true, rule, true, nullptr},  // the other date is still there
        {true, false, rule, true, nullptr},  // turning a box on never warns
    };
    for (const Case &c : cases) {
        const std::optional<QString> warning = WABDateBoxWarning(c.boxOn, c.otherDate, c.recurrence, c.delayedAlarm);
        if (!c.lastLine) {
            EXPECT_FALSE(warning) << c.recurrence.toStdString();
            continue;
        }
        ASSERT_TRUE(warning);
        EXPECT_TRUE(warning->startsWith("You did not provide any start or due date for this task.\n"));
        EXPECT_TRUE(warning->endsWith(QString::fromLatin1(c.lastLine)));
    }
}

// The dates a quick edit of an event ends with.
TEST(DetailsRulesTest, NormalisedEventDates)
{
    const auto at = [](const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
    struct Case {
        const char *start, *end;
        bool allDay;
        const char *wantStart, *wantEnd;
    };
    const Case cases[] = {
        {"2026-12-28T10:00:00Z", "2026-12-28T11:00:00Z", false, "2026-12-28T10:00:00Z", "2026-12-28T11:00:00Z"},
        {"2026-12-28T11:00:00Z", "2026-12-28T10:00:00Z", false, "2026-12-28T10:00:00Z", "2026-12-28T11:00:00Z"},
        {"2026-12-28T10:00:00Z", "2026-12-28T10:00:00Z", false, "2026-12-28T10:00:00Z", "2026-12-28T10:15:00Z"},
        {"2026-12-28T23:30:00Z", "2026-12-28T23:30:00Z", false, "2026-12-28T23:30:00Z", "2026-12-28T23:45:00Z"},
        // All-day: noon GMT of each day, in order; one day is not stretched.
        {"2026-12-28T00:00:00Z", "2026-12-29T00:00:00Z", true, "2026-12-28T12:00:00Z", "2026-12-29T12:00:00Z"},
        {"2026-12-31T03:00:00Z", "2026-12-28T20:00:00Z", true, "2026-12-28T12:00:00Z", "2026-12-31T12:00:00Z"},
        {"2026-12-28T12:00:00Z", "2026-12-28T12:00:00Z", true, "2026-12-28T12:00:00Z", "2026-12-28T12:00:00Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " allDay " << c.allDay);
        const auto [start, end] = WABNormalisedEventDates(at(c.start), at(c.end), c.allDay);
        EXPECT_EQ(start, at(c.wantStart));
        EXPECT_EQ(end, at(c.wantEnd));
    }
    // Without both dates nothing is changed.
    EXPECT_EQ(WABNormalisedEventDates(QDateTime(), at("2026-12-28T10:00:00Z"), false).second, at("2026-12-28T10:00:00Z"));
}

TEST(DetailsRulesTest, EventZones)
{
    const auto paris = QByteArray("Europe/Paris");
    struct Case {
        bool floating;
        QString start, end;
        QByteArray startZone, endZone;
        QString title;
    };
    const Case cases[] = {
        {true, QString(), QString(), "UTC", "UTC", QString()},
        {false, "Europe/Paris", QString(), paris, paris, "Europe/Paris"},
        {false, "Europe/Paris", "Asia/Tokyo", paris, "Asia/Tokyo", "Asia/Tokyo"},
    };
    for (const Case &c : cases) {
        const WCLKCardRules::EventDisplayZones zones = WCLKCardRules::eventDisplayZones(c.floating, c.start, c.end);
        EXPECT_EQ(zones.start.id(), c.startZone);
        EXPECT_EQ(zones.end.id(), c.endZone);
        EXPECT_EQ(zones.endZoneTitle, c.title);
    }
    // A name that names no zone falls back to the default zone.
    EXPECT_TRUE(WCLKCardRules::eventDisplayZones(false, "Nowhere/Town", QString()).start.isValid());
}

TEST_F(TaskDetailsTest, PagesFollowTheSelection)
{
    WCLKDetailsView *details = pane.taskDetailsView();
    EXPECT_EQ(pane.currentPage(), "none");
    EXPECT_EQ(pane.currentMessage(), "No Task Selected");
    EXPECT_FALSE(pane.editButton()->isEnabled());
    WBRKTodo *a = task("A");
    WBRKTodo *b = task("B");

    pane.selectionChanged({a});
    EXPECT_EQ(pane.currentPage(), "details");
    EXPECT_EQ(pane.owner(), a);
    EXPECT_TRUE(pane.editButton()->isEnabled());
    auto *title = qobject_cast<WTKARTextField *>(details->viewForKey(kWBRKSummaryProperty));
    EXPECT_EQ(title->objectValue().toString(), "A");

    pane.selectionChanged({a, b});
    EXPECT_EQ(pane.currentPage(), "multi");
    EXPECT_EQ(pane.currentMessage(), "Multiple Tasks Selected");
    EXPECT_EQ(pane.owner(), nullptr);
    EXPECT_FALSE(pane.editButton()->isEnabled());
    pane.selectionChanged({});
    EXPECT_EQ(pane.currentPage(), "none");

    // During an edit the pane stays on the edited task.
    pane.selectionChanged({b});
    pane.quickEdit();
    ASSERT_TRUE(pane.isQuickEditing());
    pane.selectionChanged({a});
    EXPECT_EQ(pane.owner(), b);
    pane.abortEditing();
    EXPECT_FALSE(pane.isQuickEditing());
    EXPECT_EQ(pane.groupTitle(), "Details");
    EXPECT_FALSE(pane.editButton()->state());

    // A one-task list enables the quick-edit button even for an invitation.
    WBRKTodo *invitation = task("Invitation");
    invitation->setIsInvitation(true);
    pane.displayOwners({invitation});
    EXPECT_TRUE(pane.editButton()->isEnabled());
}

// The task pane's own texts, to the letter, and its width.
TEST_F(TaskDetailsTest, TheTaskPanesOwnTexts)
{
    EXPECT_EQ(pane.taskView()->width(), 280);
    EXPECT_EQ(pane.groupTitle(), "Details");
    EXPECT_EQ(pane.editButton()->toolTip(), "Quick Edit Task");
    pane.selectionChanged({task("")});
    const struct
    {
        QString key, placeholder;
    } cases[] = {{kWBRKSummaryProperty, "Task Title"}, {kWBRKLocationProperty, "Location"}};
    for (const auto &c : cases) {
        auto *field = qobject_cast<QLineEdit *>(pane.taskDetailsView()->viewForKey(c.key));
        ASSERT_NE(field, nullptr) << c.key.toStdString();
        EXPECT_EQ(field->placeholderText(), c.placeholder) << c.key.toStdString();
    }
}

// Choosing the task already shown leaves its rows bound as they are (a
// value being typed is kept); another task binds them again.
TEST_F(TaskDetailsTest, ReselectingTheShownTaskKeepsItsBindings)
{
    WBRKTodo *a = task("A");
    WBRKTodo *b = task("B");
    pane.selectionChanged({a});
    QWidget *title = pane.taskDetailsView()->viewForKey(kWBRKSummaryProperty);
    const QPointer<platform::Binder> first = platform::Binder::binding(title, "objectValue");
    ASSERT_FALSE(first.isNull());
    pane.selectionChanged({a});
    EXPECT_EQ(platform::Binder::binding(title, "objectValue"), first.data());
    EXPECT_EQ(pane.owner(), a);
    pane.selectionChanged({b});
    EXPECT_TRUE(first.isNull()) << "the rows are bound again";
    EXPECT_EQ(title->property("objectValue").toString(), "B");
}

// A control that asks the pane about a value the user set is refused and
// put back: the shown task keeps its priority.
TEST_F(TaskDetailsTest, APaneAskedAboutAValueRefusesIt)
{
    WBRKTodo *record = task("Starred");
    record->setPriority(2);
    pane.selectionChanged({record});
    auto *slider = qobject_cast<WCLKPrioritySlider *>(pane.taskDetailsView()->viewForKey(kWBRKPriorityProperty));
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->priority(), 2);
    slider->setDelegate(&pane);
    QSignalSpy accepted(slider, &WCLKPrioritySlider::priorityChanged);
    slider->setValue(4);
    EXPECT_EQ(slider->priority(), 2);
    EXPECT_EQ(record->priority().toInt(), 2);
    EXPECT_TRUE(accepted.isEmpty());
    // Without the pane asked, the same change is taken.
    slider->setDelegate(nullptr);
    slider->setValue(4);
    EXPECT_EQ(record->priority().toInt(), 4);
}

// The pane on screen before any task is chosen: the first task shown is
// shown in full at once, its title bound.
TEST_F(TaskDetailsTest, TheFirstTaskShownIsOnScreenAtOnce)
{
    pane.view()->show();
    pane.selectionChanged({task("A"), task("B")});
    EXPECT_EQ(pane.currentPage(), "multi");
    pane.selectionChanged({});
    WBRKTodo *shown = task("Shown");
    pane.selectionChanged({shown});
    EXPECT_EQ(pane.currentPage(), "details");
    WCLKDetailsView *details = pane.taskDetailsView();
    EXPECT_TRUE(details->isVisible());
    auto *title = qobject_cast<WTKARTextField *>(details->viewForKey(kWBRKSummaryProperty));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->objectValue().toString(), "Shown");
    pane.view()->hide();
}

TEST_F(TaskDetailsTest, RowsByKind)
{
    WBRKTodo *plain = task("Plain");
    WBRKTodo *source = task("Weekly");
    source->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    source->setHasRecurrenceRule(true);
    WBRKTodo *occurrence = occurrenceOf(source);
    ASSERT_EQ(occurrence->sourceCalendarElement(), source);
    WBRKTodo *invitation = task("Invitation");
    invitation->setIsInvitation(true);
    WBRKTodo *invitationOccurrence = occurrenceOf(invitation);
    invitationOccurrence->setIsInvitation(true);

    WCLKDetailsView *d = pane.taskDetailsView();
    struct Case {
        WBRKTodo *task;
        bool quickEdit, organizerHidden, statusEnabled, priorityAlwaysEdited, categoryAlwaysEdited;
    };
    const Case cases[] = {
        {plain, true, true, true, true, true},
        {occurrence, true, true, true, true, false},
        {invitation, false, false, false, false, true},
        {invitationOccurrence, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.task->summary().toStdString());
        pane.selectionChanged({});
        pane.selectionChanged({c.task});
        EXPECT_EQ(pane.editButton()->isEnabled(), c.quickEdit);
        EXPECT_EQ(row(d, kWBRKOrganizerProperty)->mustBeHidden(), c.organizerHidden);
        EXPECT_EQ(popUp(d, kWBRKStatusProperty)->isReallyEnabled(), c.statusEnabled);
        EXPECT_EQ(row(d, kWBRKStatusProperty)->alwaysEdited(), c.statusEnabled);
        EXPECT_EQ(row(d, kWBRKPriorityProperty)->alwaysEdited(), c.priorityAlwaysEdited);
        EXPECT_EQ(row(d, kWBRKCategoryProperty)->alwaysEdited(), c.categoryAlwaysEdited);
    }
    // The source row names the source of an occurrence, and nothing otherwise.
    pane.selectionChanged({occurrence});
    EXPECT_EQ(qobject_cast<WTKARTextField *>(d->viewForKey(QStringLiteral("RecurrenceSource")))->objectValue().toString(),
              "Weekly");
    pane.selectionChanged({plain});
    EXPECT_TRUE(qobject_cast<WTKARTextField *>(d->viewForKey(QStringLiteral("RecurrenceSource")))
                    ->objectValue()
                    .toString()
                    .isEmpty());
}

namespace {

bool sameImage(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QImage titlePicture(WCLKDetailsView *details)
{
    auto *label = qobject_cast<QLabel *>(details->viewForKey(QStringLiteral("ElementImage")));
    return label ? label->pixmap().toImage() : QImage();
}

QImage typeMarker(WCLKDetailsView *details)
{
    auto *row = qobject_cast<WTKLabelAndMarkerRowView *>(details->rowForKey(kWBRKTypeProperty));
    return row ? row->markerButton()->image() : QImage();
}

QString text(WCLKDetailsView *details, const QString &key)
{
    return details->viewForKey(key)->property("objectValue").toString();
}

QList<int> codes(QObject *controller)
{
    QList<int> list;
    for (const QVariant &entry :
         platform::valueForKey(QVariant::fromValue(controller), QStringLiteral("arrangedObjects")).toList())
        list << entry.toMap().value(QStringLiteral("value")).toInt();
    return list;
}

QList<int> codes(const QVariantList &entries)
{
    QList<int> list;
    for (const QVariant &entry : entries)
        list << entry.toMap().value(QStringLiteral("value")).toInt();
    return list;
}

} // namespace

// The attendee row shows the task's own attendees; an occurrence shows its
// source's, whether it is still generated or detached (then through its
// link to the source); an invitation's are read-only.
TEST_F(TaskDetailsTest, AttendeesComeFromTheTaskOrItsSource)
{
    auto *context = tasks.managedObjectContext();
    const auto attend = [context](WBRKTodo *todo, const char *email) {
        auto *person = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        person->setEmail(QString::fromLatin1(email));
        todo->addAttendeesObject(person);
    };
    WBRKTodo *plain = task("Plain");
    attend(plain, "plain@example.org");
    WBRKTodo *source = task("Weekly");
    source->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    source->setHasRecurrenceRule(true);
    attend(source, "source@example.org");
    WBRKTodo *generated = occurrenceOf(source);
    attend(generated, "stale@example.org");
    WBRKTodo *detached = task("Detached");
    detached->setUniqueId(source->uniqueId());
    detached->setIsRecurrence(true);
    detached->setIsIcsDetached(true);
    detached->setTodo(source);
    attend(detached, "own@example.org");
    WBRKTodo *invitation = task("Invitation");
    invitation->setIsInvitation(true);
    attend(invitation, "organizer@example.org");

    auto *row = qobject_cast<WCLKAttendeesSetRowView *>(pane.taskDetailsView()->viewForKey(kWBRKAttendeesProperty));
    ASSERT_NE(row, nullptr);
    struct Case
    {
        WBRKTodo *task;
        const char *shown;
        bool readOnly;
    } cases[] = {
        {plain, "plain@example.org", false},
        {generated, "source@example.org", false},
        {detached, "source@example.org", false},
        {invitation, "organizer@example.org", true},
        {plain, "plain@example.org", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.task->summary().toStdString());
        pane.selectionChanged({c.task});
        QStringList emails;
        for (const QVariant &attendee : row->oldMultivalues())
            emails << platform::valueForKey(attendee, QStringLiteral("email")).toString();
        EXPECT_EQ(emails, QStringList{QString::fromLatin1(c.shown)});
        EXPECT_EQ(row->isReadOnly(), c.readOnly);
    }
}

// The title row's picture tells the kind of task, the type row's marker its
// type, and an occurrence describes the rule of its source.
// A received invitation names its organizer by e-mail; one that names none
// reads "no organizer".
TEST_F(TaskDetailsTest, TheOrganizerRowOfAnInvitation)
{
    WBRKTodo *named = task("Named");
    named->setIsInvitation(true);
    auto *organizer = tasks.managedObjectContext()->insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
    organizer->setEmail(QStringLiteral("boss@example.org"));
    named->setOrganizer(organizer);
    WBRKTodo *unnamed = task("Unnamed");
    unnamed->setIsInvitation(true);
    const struct
    {
        WBRKTodo *invitation;
        QString shown;
    } cases[] = {{named, QStringLiteral("boss@example.org")}, {unnamed, QStringLiteral("no organizer")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.invitation->summary().toStdString());
        pane.selectionChanged({c.invitation});
        auto *button
            = qobject_cast<WTKRolloverValueButton *>(pane.taskDetailsView()->viewForKey(kWBRKOrganizerProperty));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->showsPlaceholder() ? button->placeholderText() : button->text(), c.shown);
    }
}

TEST_F(TaskDetailsTest, PicturesAndRuleFollowTheShownTask)
{
    WBRKTodo *plain = task("Plain");
    WBRKTodo *source = task("Weekly");
    source->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    source->setHasRecurrenceRule(true);
    WBRKTodo *occurrence = occurrenceOf(source);
    WBRKTodo *invitation = task("Invitation");
    invitation->setIsInvitation(true);
    WCLKDetailsView *d = pane.taskDetailsView();

    const struct {
        WBRKTodo *task;
        const char *picture; // empty: none
    } cases[] = {
        {plain, ""},
        {source, "DetailsRecurSource"},
        {occurrence, "DetailsRecurFlag"},
        {invitation, "InvitTaskFlag"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.task->summary().toStdString());
        pane.selectionChanged({c.task});
        EXPECT_TRUE(sameImage(titlePicture(d), WCLKRecurrenceOrInvitationImage::image(QString::fromLatin1(c.picture))));
    }

    // The picture follows the shown task, and no longer the one shown before.
    pane.selectionChanged({plain});
    plain->setIsInvitation(true);
    EXPECT_TRUE(sameImage(titlePicture(d), WCLKRecurrenceOrInvitationImage::image(QStringLiteral("InvitTaskFlag"))));
    pane.selectionChanged({source});
    plain->setIsInvitation(false);
    EXPECT_TRUE(sameImage(titlePicture(d), WCLKRecurrenceOrInvitationImage::image(QStringLiteral("DetailsRecurSource"))));

    // The type marker.
    pane.selectionChanged({plain});
    plain->setType(kWBRKTypeFax);
    EXPECT_TRUE(sameImage(typeMarker(d), WCLKTypeImages::image(QStringLiteral("TypeFax"))));
    plain->setType(kWBRKTypePhoneCall + QStringLiteral("Supplier"));
    EXPECT_TRUE(sameImage(typeMarker(d), WCLKTypeImages::image(QStringLiteral("TypePhoneCall"))));

    // The occurrence shows its source's rule, a plain task none of it.
    pane.selectionChanged({source});
    const QString weekly = text(d, kWBRKRecurrenceProperty);
    pane.selectionChanged({occurrence});
    EXPECT_EQ(text(d, kWBRKRecurrenceProperty), weekly);
    pane.selectionChanged({plain});
    EXPECT_NE(text(d, kWBRKRecurrenceProperty), weekly);
}

// The attendee row's menus offer the task choices of participation status,
// made on the first binding and answered to the inspector.
TEST_F(TaskDetailsTest, AttendeeChoicesAndPercentDone)
{
    EXPECT_EQ(pane.partStatusArrayController(), nullptr);
    WBRKTodo *record = task("Shared");
    pane.selectionChanged({record});
    QObject *statuses = pane.partStatusArrayController();
    ASSERT_NE(statuses, nullptr);
    EXPECT_EQ(codes(statuses), codes(WBRKChoiceList::defaultEntries(WBRKChoiceList::Kind::TaskPartStatus)));
    auto *attendees = qobject_cast<WCLKAttendeesSetRowView *>(pane.taskDetailsView()->viewForKey(kWBRKAttendeesProperty));
    ASSERT_NE(attendees, nullptr);
    EXPECT_EQ(attendees->partStatusArrayController(), statuses);
    EXPECT_EQ(codes(attendees->roleArrayController()), codes(WBRKChoiceList::defaultEntries(WBRKChoiceList::Kind::Role)));
    // Made once.
    pane.selectionChanged({task("Other")});
    EXPECT_EQ(pane.partStatusArrayController(), statuses);

    // A task without a percentage done shows 0.
    WBRKTodo *undone = task("Undone");
    ASSERT_FALSE(undone->valueForKey(kWBRKPercentCompleteProperty).toInt());
    pane.selectionChanged({undone});
    EXPECT_EQ(pane.taskDetailsView()->viewForKey(kWBRKPercentCompleteProperty)->property("objectValue").toInt(), 0);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(pane.taskDetailsView()->viewForKey(kWBRKPercentCompleteProperty))
                    ->text()
                    .startsWith(QLatin1Char('0')));
}

// The date stamp reads as a local date and time, "no date" without one.
TEST_F(TaskDetailsTest, DateStampReadsAsALocalDate)
{
    const QDateTime stamp(QDate(2026, 3, 2), QTime(14, 30), QTimeZone::utc());
    const struct {
        QVariant stored;
        QString shown;
    } cases[] = {
        {stamp, WFKDateFormatter::shortTimeAndMediumDateFormatter()->stringFromDate(stamp)},
        {QVariant(), QStringLiteral("no date")},
    };
    auto *field = qobject_cast<WTKARTextField *>(pane.taskDetailsView()->viewForKey(kWBRKDTStampProperty));
    ASSERT_NE(field, nullptr);
    for (const auto &c : cases) {
        WBRKTodo *record = task("Stamped");
        record->setValueForKey(c.stored, QStringLiteral("dtstamp"));
        pane.selectionChanged({record});
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_FALSE(field->text().contains(QLatin1Char('T')));
    }
}

TEST_F(TaskDetailsTest, InPlaceEditsGoToTheRecordOrTheOccurrencesSource)
{
    WBRKTodo *plain = task("Plain");
    WBRKTodo *source = task("Weekly");
    source->setHasRecurrenceRule(true);
    source->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    WBRKTodo *occurrence = occurrenceOf(source);
    QSignalSpy saved(&pane, &WABCalendarDetailsViewController::inPlaceEditSaved);
    WCLKDetailsView *d = pane.taskDetailsView();

    pane.selectionChanged({plain});
    choose(popUp(d, kWBRKStatusProperty), WBRKStatusCompleted);
    EXPECT_EQ(plain->status().toInt(), WBRKStatusCompleted);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).value<WBRKCalendarElement *>(), plain);
    EXPECT_TRUE(saved.at(0).at(1).toBool());

    // A generated occurrence is remade from its source: the edit goes there.
    pane.selectionChanged({occurrence});
    choose(popUp(d, kWBRKStatusProperty), WBRKStatusInProcess);
    EXPECT_EQ(source->status().toInt(), WBRKStatusInProcess);
    EXPECT_EQ(occurrence->status().toInt(), WBRKStatusNeedsAction);
    ASSERT_EQ(saved.count(), 2);
    EXPECT_EQ(saved.at(1).at(0).value<WBRKCalendarElement *>(), source);

    const QVariant occurrencePriority = occurrence->priority();
    auto *slider = d->viewForKey(kWBRKPriorityProperty);
    slider->setProperty("priority", 1);
    const int chosen = slider->property("priority").toInt();
    QMetaObject::invokeMethod(slider, "priorityChanged", Q_ARG(int, chosen));
    EXPECT_NE(chosen, 0);
    EXPECT_EQ(source->priority().toInt(), chosen);
    EXPECT_EQ(occurrence->priority(), occurrencePriority);

    // A text field bound to the shown task writes into it.
    pane.selectionChanged({plain});
    auto *title = qobject_cast<WTKARTextField *>(d->viewForKey(kWBRKSummaryProperty));
    title->setObjectValue(QStringLiteral("Renamed"));
    Q_EMIT title->objectValueEdited();
    EXPECT_EQ(plain->summary(), "Renamed");
}

// The status pop-up lists the cards' choices, "None" first, and shows the
// stored status: "None" for a task without one, no item for a code the list
// does not hold. Choosing "None" writes it as the cards do.
TEST_F(TaskDetailsTest, StatusShowsNoneForATaskWithoutStatus)
{
    WCLKDetailsView *d = pane.taskDetailsView();
    WTKDetailsPopUpButton *status = popUp(d, kWBRKStatusProperty);
    ASSERT_NE(status, nullptr);
    QList<int> listed;
    for (QAction *item : status->menu()->actions())
        listed << item->data().toInt();
    EXPECT_EQ(listed, WCLKCardRules::statusCodes(false));
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first(), int(WBRKStatusNone));

    const struct
    {
        QVariant stored;
        int shownIndex;
    } cases[] = {
        {QVariant(), 0},
        {int(WBRKStatusCompleted), int(listed.indexOf(int(WBRKStatusCompleted)))},
        {int(WBRKStatusNone), 0},
        {int(WBRKStatusConfirmed), -1}, // an event's status
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        WBRKTodo *record = task("Shown");
        record->setStatus(c.stored);
        pane.selectionChanged({record});
        EXPECT_EQ(status->indexOfSelectedItem(), c.shownIndex);
        if (c.shownIndex == 0) {
            EXPECT_EQ(status->selectedItem()->text(), WBRKLocalizedPropertyOrLabel(int(WBRKStatusNone)));
        }
        EXPECT_EQ(record->status().toInt(), c.stored.toInt()) << "showing writes nothing";
        pane.selectionChanged({});
    }

    WBRKTodo *done = task("Done");
    done->setStatus(int(WBRKStatusCompleted));
    pane.selectionChanged({done});
    choose(status, int(WBRKStatusNone));
    EXPECT_EQ(done->status().toInt(), int(WBRKStatusNone));
    EXPECT_EQ(status->indexOfSelectedItem(), 0);
}

TEST_F(TaskDetailsTest, DateBoxesAndOverdueMarker)
{
    WBRKTodo *record = task("Weekly without due");
    record->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    record->setHasRecurrenceRule(true);
    record->setDtstart(QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc())); // the day as stored
    pane.selectionChanged({record});
    auto *start = qobject_cast<WTKLabelDateRowView *>(pane.taskDetailsView()->viewForKey(kWBRKDTStartProperty));
    ASSERT_TRUE(start->checkBoxButton()->isChecked());

    QStringList informative;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        informative << request.informativeText;
        EXPECT_EQ(request.messageText, "Problem with start and due dates");
        return platform::AlertAnswer{0};
    });
    start->checkBoxButton()->click();
    EXPECT_FALSE(record->dtstart().isValid());
    ASSERT_EQ(informative.size(), 1);
    EXPECT_TRUE(informative.first().endsWith("The recurrence rule will not be applied.\n"));
    // Turning it on again gives the date back and says nothing.
    start->checkBoxButton()->click();
    EXPECT_EQ(record->dtstart().date(), QDate(2026, 3, 2));
    EXPECT_EQ(informative.size(), 1);

    // The overdue marker: a past due date of a task neither completed nor cancelled.
    EXPECT_FALSE(pane.isWarningDueShown());
    record->setDue(QDateTime::currentDateTime().addDays(-3));
    EXPECT_TRUE(pane.isWarningDueShown());
    record->setStatus(WBRKStatusCompleted);
    EXPECT_FALSE(pane.isWarningDueShown());
}

// Each box looks at the other date: the due box of a task that keeps its
// start says nothing. A delayed alarm the alarm row shows brings the alarms
// line when there is no rule; the alert only informs, with one "OK".
TEST_F(TaskDetailsTest, EachDateBoxWarnsOnlyWhenTheTaskIsLeftWithoutDates)
{
    const QDateTime day(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
    struct Case
    {
        const char *name;
        QString box, other;
        bool otherDate;
        const char *recurrence;
        bool delayedAlarm;
        const char *lastLine; // nullptr: no alert
    } cases[] = {
        {"due off, start kept", kWBRKDueProperty, kWBRKDTStartProperty, true, "FREQ=WEEKLY", true, nullptr},
        {"due off, no start, rule", kWBRKDueProperty, kWBRKDTStartProperty, false, "FREQ=WEEKLY", false,
         "The recurrence rule will not be applied.\n"},
        {"due off, no start, delayed alarm", kWBRKDueProperty, kWBRKDTStartProperty, false, "FREQ=NONE", true,
         "The alarms with delay will not be fired.\n"},
        {"start off, no due, nothing depends", kWBRKDTStartProperty, kWBRKDueProperty, false, "FREQ=NONE", false,
         nullptr},
        {"start off, no due, delayed alarm", kWBRKDTStartProperty, kWBRKDueProperty, false, "FREQ=NONE", true,
         "The alarms with delay will not be fired.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKTodo *record = task(c.name);
        record->setRecurrence(QString::fromLatin1(c.recurrence));
        QVariant variant = QVariant::fromValue<QObject *>(record);
        platform::setValueForKey(variant, day, c.box);
        if (c.otherDate)
            platform::setValueForKey(variant, day.addDays(3), c.other);
        if (c.delayedAlarm) {
            auto *alarm = tasks.managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
            tasks.managedObjectContext()->assignObjectToPersistentStore(alarm, tasks.primaryStore());
            alarm->setTriggerDuration(QStringLiteral("-PT15M"));
            record->addAlarmsObject(alarm);
        }
        pane.selectionChanged({record});
        EXPECT_EQ(pane.checkAlarms(), c.delayedAlarm);
        QList<platform::AlertRequest> alerts;
        platform::Alert::setResponder([&](const platform::AlertRequest &request) {
            alerts << request;
            return platform::AlertAnswer{0};
        });
        auto *row = qobject_cast<WTKLabelDateRowView *>(pane.taskDetailsView()->viewForKey(c.box));
        ASSERT_TRUE(row->checkBoxButton()->isChecked());
        row->checkBoxButton()->click();
        EXPECT_FALSE(platform::valueForKey(variant, c.box).toDateTime().isValid()) << "the date stays cleared";
        if (!c.lastLine) {
            EXPECT_TRUE(alerts.isEmpty());
            continue;
        }
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first().messageText, "Problem with start and due dates");
        EXPECT_EQ(alerts.first().informativeText,
                  QStringLiteral("You did not provide any start or due date for this task.\n") + QString::fromLatin1(c.lastLine));
        EXPECT_EQ(alerts.first().buttons, QStringList{QStringLiteral("OK")});
    }
}

// A task of a subscribed calendar has no case of its own: it keeps its
// quick-edit button and its banners, shows its calendar in place of the
// category row ("no value" when it names none), and an occurrence of it
// shows the category row again.
TEST_F(TaskDetailsTest, ATaskOfASubscribedCalendar)
{
    auto *context = tasks.managedObjectContext();
    auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(info, tasks.primaryStore());
    info->setSummary(QStringLiteral("Team chores"));
    pane.setCategoryChoices([] { return QList<QObject *>(); });

    WBRKTodo *subscribed = task("Subscribed");
    subscribed->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    subscribed->setSendUpdate(true);
    // A calendar that names itself nothing.
    auto *bare = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(bare, tasks.primaryStore());
    WBRKTodo *unnamed = task("Unnamed");
    unnamed->setObjectForKey(bare, QStringLiteral("subscribeInfo"));
    WBRKTodo *source = task("Weekly chore");
    source->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    source->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    source->setHasRecurrenceRule(true);
    WBRKTodo *occurrence = occurrenceOf(source);
    WBRKTodo *plain = task("Plain");

    WCLKDetailsView *d = pane.taskDetailsView();
    const struct
    {
        WBRKTodo *task;
        bool subscriptionShown, categoryShown;
    } cases[] = {
        {subscribed, true, false},
        {occurrence, true, true},
        {plain, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.task->summary().toStdString());
        pane.selectionChanged({c.task});
        EXPECT_TRUE(pane.editButton()->isEnabled());
        EXPECT_EQ(!row(d, QStringLiteral("SourceSubscribe"))->mustBeHidden(), c.subscriptionShown);
        EXPECT_EQ(!row(d, kWBRKCategoryProperty)->mustBeHidden(), c.categoryShown);
    }
    pane.selectionChanged({subscribed});
    EXPECT_EQ(text(d, QStringLiteral("SourceSubscribe")), "Team chores");
    EXPECT_TRUE(d->displaySendUpdate()) << "a subscribed task gets its banners as any other";
    pane.selectionChanged({unnamed});
    auto *field = qobject_cast<QLineEdit *>(d->viewForKey(QStringLiteral("SourceSubscribe")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "no value");
}

namespace {

class CustomTypes : public QObject
{
    Q_OBJECT
public:
    QHash<QString, QStringList> labels;
    Q_INVOKABLE QStringList labelsForProperty(const QString &token) const { return labels.value(token); }
};

class CategoryStore : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> categories;
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &uniqueId) const
    {
        for (QObject *category : categories)
            if (category->property("uniqueId").toString() == uniqueId)
                return category;
        return nullptr;
    }
};

} // namespace

// The date rows show the day a stored day (12:00 GMT) stands for, in any
// zone.
TEST_F(TaskDetailsTest, DateRowsShowTheTasksOwnDaysInEveryZone)
{
    const auto fields = [this](const QString &key) {
        auto *row = qobject_cast<WTKLabelDateRowView *>(pane.taskDetailsView()->viewForKey(key));
        return row ? (row->dayField()->text() + QLatin1Char('/') + row->monthField()->text()).toStdString()
                   : std::string("no row");
    };
    for (const char *zoneName : kTaskDayZones) {
        const DefaultTimeZoneScope scope(zoneName);
        const QTimeZone zone(zoneName);
        WBRKTodo *record = task("Dated");
        record->setDtstart(QDateTime(QDate(2027, 1, 4), QTime(9, 0), zone));
        record->setDue(QDateTime(QDate(2027, 1, 14), QTime(9, 0), zone));
        record->setCompletedDate(QDateTime(QDate(2027, 1, 15), QTime(9, 0), zone));
        pane.selectionChanged({record});
        EXPECT_EQ(fields(kWBRKDTStartProperty), "04/01") << zoneName;
        EXPECT_EQ(fields(kWBRKDueProperty), "14/01") << zoneName;
        EXPECT_EQ(fields(kWBRKCompletedProperty), "15/01") << zoneName;

        pane.selectionChanged({});
    }
}

TEST_F(TaskDetailsTest, TypeMenuWithAndWithoutCustomTypes)
{
    WBRKTodo *record = task("Typed");
    pane.selectionChanged({record});
    WTKDetailsPopUpButton *type = popUp(pane.taskDetailsView(), QStringLiteral("TypeEdited"));
    pane.setEditedOwner(record);
    pane.typeMenuController()->menuNeedsUpdate();
    EXPECT_EQ(type->menu()->actions().size(), 9);
    EXPECT_TRUE(type->menu()->actions().at(7)->isSeparator());

    CustomTypes custom;
    custom.labels.insert(kWBRKTypePhoneCall, {QStringLiteral("Conference")});
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeModel"), [&] { return &custom; });
    record->setType(kWBRKTypePhoneCall + QStringLiteral("Conference"));
    pane.typeMenuController()->menuNeedsUpdate();
    const QList<QAction *> items = type->menu()->actions();
    ASSERT_EQ(items.size(), 11);
    EXPECT_TRUE(items.at(9)->isSeparator());
    EXPECT_EQ(items.at(8)->text(), "Conference");
    EXPECT_EQ(type->indexOfSelectedItem(), 8);

    // Choosing a type writes it into the edited task.
    type->selectItemAtIndex(3);
    Q_EMIT type->itemChosen(3);
    EXPECT_EQ(record->type(), items.at(3)->data().toString());
}

TEST_F(TaskDetailsTest, CategoryMarksAndInPlaceChoice)
{
    // Without a category store the pop-up keeps the choices it was made with.
    WBRKTodo *plain = task("Plain");
    pane.selectionChanged({plain});
    WTKDetailsPopUpButton *bare = popUp(pane.taskDetailsView(), kWBRKCategoryProperty);
    bare->menu()->clear();
    bare->menu()->addAction(QStringLiteral("Made with the pane"));
    Q_EMIT bare->menu()->aboutToShow();
    ASSERT_EQ(bare->menu()->actions().size(), 1);
    EXPECT_EQ(bare->menu()->actions().at(0)->text(), QStringLiteral("Made with the pane"));
    pane.selectionChanged({});

    CategoryStore store;
    const auto category = [&](const char *id, const char *name, int types) {
        auto *object = new QObject(&store);
        object->setProperty("uniqueId", QString::fromLatin1(id));
        object->setProperty("name", QString::fromLatin1(name));
        object->setProperty("types", types);
        store.categories << object;
        return object;
    };
    category("0", "No Category", 127);
    category("work", "Work", 4);
    category("home", "Home", 4);
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&] { return &store; });
    pane.setCategoryChoices([&] { return store.categories; });

    WBRKTodo *record = task("Filed");
    record->setCategoryIds({QStringLiteral("work"), QStringLiteral("home")});
    record->setPrimaryCategoryId(QStringLiteral("home"));
    pane.selectionChanged({record});
    WTKDetailsPopUpButton *menu = popUp(pane.taskDetailsView(), kWBRKCategoryProperty);
    QList<bool> marks;
    for (QAction *item : menu->menu()->actions())
        marks << item->isChecked();
    EXPECT_EQ(marks, QList<bool>({false, true, true}));
    EXPECT_EQ(menu->indexOfSelectedItem(), 2);
    // Each item shows its category's own picture.
    QImage swatch(9, 9, QImage::Format_ARGB32);
    swatch.fill(QColor(200, 0, 0));
    store.categories.at(1)->setProperty("image", swatch);
    Q_EMIT menu->menu()->aboutToShow();
    const QIcon icon = menu->menu()->actions().at(1)->icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(9, 9).toImage().pixelColor(4, 4), QColor(200, 0, 0));

    // An unknown category counts as "No Category".
    WBRKTodo *unknown = task("Unknown");
    unknown->setCategoryIds({QStringLiteral("errands")});
    pane.selectionChanged({unknown});
    marks.clear();
    for (QAction *item : menu->menu()->actions())
        marks << item->isChecked();
    EXPECT_EQ(marks, QList<bool>({true, false, false}));

    choose(menu, QStringLiteral("work"));
    EXPECT_EQ(unknown->primaryCategoryId(), "work");
}

namespace {

class EventDetailsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(events.isOpen());
        pane.setEventManager(&events);
        m_previous = WFKCalendar::defaultTimeZone();
        WFKCalendar::setDefaultTimeZone(kParis);
    }
    void TearDown() override { WFKCalendar::setDefaultTimeZone(m_previous); }

    WBRKEvent *event(const char *summary, const QDateTime &start, const QDateTime &end, const QString &startZone,
                     const QString &endZone)
    {
        auto *context = events.managedObjectContext();
        auto *record = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(record, events.primaryStore());
        record->setUniqueId(QString::fromLatin1(summary));
        record->setSummary(QString::fromLatin1(summary));
        record->setDtstartInstant(start, QTimeZone(startZone.toUtf8()), false);
        record->setDtendInstant(end, QTimeZone(endZone.isEmpty() ? startZone.toUtf8() : endZone.toUtf8()), false);
        record->setDtstartTimezone(startZone);
        record->setDtendTimezone(endZone);
        return record;
    }
    WTKLabelDateTimeRowView *dateRow(const QString &key)
    {
        return qobject_cast<WTKLabelDateTimeRowView *>(pane.eventDetailsView()->viewForKey(key));
    }
    // The zone the end row's selector shows.
    QString endZoneShown()
    {
        QWidget *selector = pane.eventDetailsView()->viewForKey(QStringLiteral("dtendTimezone"));
        return selector ? selector->property("zoneName").toString() : QStringLiteral("<no selector>");
    }

    WBRKEventManager events{QString(), WBRKDayWindows::noExpansion()};
    WABEventDetailsViewController pane;

private:
    QTimeZone m_previous;
};

QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), QTimeZone::utc());
}

} // namespace

TEST_F(EventDetailsTest, EachDateRowInItsOwnZoneAndNothingWrittenForShowing)
{
    // 08:00 UTC is 09:00 in Paris and 17:00 in Tokyo.
    WBRKEvent *noEnd = event("No end zone", utc(2, 8), utc(2, 9), "Europe/Paris", QString());
    pane.selectionChanged({noEnd});
    EXPECT_TRUE(noEnd->dtendTimezone().isEmpty());
    EXPECT_EQ(dateRow(kWBRKDTStartProperty)->hourField()->text().toInt() % 12, 9);
    EXPECT_EQ(dateRow(kWBRKDTEndProperty)->hourField()->text().toInt() % 12, 10);
    EXPECT_EQ(endZoneShown(), "Europe/Paris");

    WBRKEvent *flight = event("Flight", utc(2, 8), utc(2, 20), "Europe/Paris", "Asia/Tokyo");
    pane.selectionChanged({flight});
    EXPECT_EQ(dateRow(kWBRKDTStartProperty)->hourField()->text().toInt() % 12, 9);
    // 20:00 UTC is 05:00 the next day in Tokyo.
    EXPECT_EQ(dateRow(kWBRKDTEndProperty)->hourField()->text().toInt() % 12, 5);
    EXPECT_EQ(dateRow(kWBRKDTEndProperty)->dayField()->text().toInt(), 3);
    EXPECT_EQ(endZoneShown(), "Asia/Tokyo");

    WBRKEvent *floating = event("Floating", utc(2, 14), utc(2, 15), QString(), QString());
    ASSERT_TRUE(floating->isFloating());
    pane.selectionChanged({floating});
    EXPECT_EQ(dateRow(kWBRKDTStartProperty)->hourField()->text().toInt() % 12, 2);
    // A floating event shows no zone, which reads "Floating"; a zoned one
    // reads its zone.
    EXPECT_EQ(endZoneShown(), QString());
    const auto zoneText = [this] {
        QWidget *selector = pane.eventDetailsView()->viewForKey(QStringLiteral("dtendTimezone"));
        auto *combo = selector ? selector->findChild<QComboBox *>() : nullptr;
        return combo ? combo->currentText() : QStringLiteral("<no pop-up>");
    };
    EXPECT_EQ(zoneText(), QStringLiteral("Floating"));
    pane.selectionChanged({flight});
    EXPECT_NE(zoneText(), QStringLiteral("Floating"));
    EXPECT_FALSE(zoneText().isEmpty());
}

TEST_F(EventDetailsTest, StatusShowsNoneForAnEventWithoutStatus)
{
    WTKDetailsPopUpButton *status = popUp(pane.eventDetailsView(), kWBRKStatusProperty);
    ASSERT_NE(status, nullptr);
    QList<int> listed;
    for (QAction *item : status->menu()->actions())
        listed << item->data().toInt();
    EXPECT_EQ(listed, WCLKCardRules::statusCodes(true));
    WBRKEvent *plain = event("Plain", utc(2, 8), utc(2, 9), "Europe/Paris", QString());
    plain->setStatus(QVariant());
    pane.selectionChanged({plain});
    EXPECT_EQ(status->indexOfSelectedItem(), int(listed.indexOf(int(WBRKStatusNone))));
    EXPECT_EQ(plain->status().toInt(), 0) << "showing writes nothing";
    WBRKEvent *confirmed = event("Confirmed", utc(3, 8), utc(3, 9), "Europe/Paris", QString());
    confirmed->setStatus(int(WBRKStatusConfirmed));
    pane.selectionChanged({confirmed});
    EXPECT_EQ(status->indexOfSelectedItem(), int(listed.indexOf(int(WBRKStatusConfirmed))));
}

TEST_F(EventDetailsTest, AttendeeChoicesAreTheEventsOnes)
{
    EXPECT_EQ(pane.partStatusArrayController(), nullptr);
    pane.selectionChanged({event("Meeting", utc(2, 8), utc(2, 9), "Europe/Paris", QString())});
    ASSERT_NE(pane.partStatusArrayController(), nullptr);
    EXPECT_EQ(codes(pane.partStatusArrayController()),
              codes(WBRKChoiceList::defaultEntries(WBRKChoiceList::Kind::EventPartStatus)));
}

// The location row's marker looks the shown location up on the map, after
// the main window turns to the contacts; without the maps component it does
// nothing at all.
TEST_F(EventDetailsTest, LocationMarkerSearchesTheMap)
{
    WBRKEvent *meeting = event("Meeting", utc(2, 8), utc(2, 9), "Europe/Paris", QString());
    meeting->setLocation(QStringLiteral("12 Harbour Road"));
    pane.selectionChanged({meeting});
    auto *location = qobject_cast<WTKSubTitleAndMarkerRowView *>(pane.eventDetailsView()->rowForKey(kWBRKLocationProperty));
    ASSERT_TRUE(location && location->markerButton());

    EXPECT_EQ(clickMarkerWithoutAndWithMaps(location->markerButton()), searchedOnce(QStringLiteral("12 Harbour Road")));
}

// The rows and banners by kind of event, on the pane itself: an event of a
// subscribed calendar comes first and shows its calendar, no banners and
// nothing usable; a received invitation its organizer and the reply banner.
TEST_F(EventDetailsTest, RowsAndBannersByKind)
{
    auto *context = events.managedObjectContext();
    auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(info, events.primaryStore());
    info->setSummary(QStringLiteral("Public holidays"));

    WBRKEvent *plain = event("Plain", utc(2, 8), utc(2, 9), "Europe/Paris", QString());
    plain->setSendUpdate(true);
    WBRKEvent *subscribed = event("Subscribed", utc(3, 8), utc(3, 9), "Europe/Paris", QString());
    subscribed->setSubscribeInfo(info);
    subscribed->setSubscribeInfoSummary(QStringLiteral("Public holidays"));
    subscribed->setSendUpdate(true);
    subscribed->setIsInvitation(true);
    WBRKEvent *invitation = event("Invitation", utc(4, 8), utc(4, 9), "Europe/Paris", QString());
    invitation->setIsInvitation(true);
    invitation->setValueForKey(true, QStringLiteral("sendStatus"));

    WCLKDetailsView *d = pane.eventDetailsView();
    const struct {
        WBRKEvent *event;
        bool quickEdit, organizerHidden, attendeesReadOnly, statusEnabled, categoryAlwaysEdited, subscriptionShown;
        bool sendUpdate, sendStatus;
    } cases[] = {
        {plain, true, true, false, true, true, false, true, false},
        {subscribed, false, true, true, false, false, true, false, false},
        {invitation, false, false, true, false, true, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event->summary().toStdString());
        pane.selectionChanged({c.event});
        EXPECT_EQ(pane.editButton()->isEnabled(), c.quickEdit);
        EXPECT_EQ(row(d, kWBRKOrganizerProperty)->mustBeHidden(), c.organizerHidden);
        EXPECT_EQ(qobject_cast<WCLKAttendeesSetRowView *>(d->viewForKey(kWBRKAttendeesProperty))->isReadOnly(),
                  c.attendeesReadOnly);
        EXPECT_EQ(popUp(d, kWBRKStatusProperty)->isReallyEnabled(), c.statusEnabled);
        EXPECT_EQ(row(d, kWBRKCategoryProperty)->alwaysEdited(), c.categoryAlwaysEdited);
        EXPECT_EQ(!row(d, QStringLiteral("SourceSubscribe"))->mustBeHidden(), c.subscriptionShown);
        EXPECT_EQ(d->displaySendUpdate(), c.sendUpdate);
        EXPECT_EQ(d->displaySendStatus(), c.sendStatus);
    }
    pane.selectionChanged({subscribed});
    EXPECT_EQ(text(d, QStringLiteral("SourceSubscribe")), "Public holidays");

    pane.selectionChanged({plain, invitation});
    EXPECT_EQ(pane.currentMessage(), "Multiple Events Selected");
    EXPECT_FALSE(pane.editButton()->isEnabled());
    pane.selectionChanged({});
    EXPECT_EQ(pane.currentMessage(), "No Event Selected");
}

// A list handed to the pane by its owner shows its one event with the quick
// edit on whatever the event's kind, where a selection of an invitation or a
// subscribed event keeps it off; a refresh reaches only the event shown.
TEST_F(EventDetailsTest, AGivenListShowsItsEventWithTheQuickEditOn)
{
    auto *context = events.managedObjectContext();
    auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(info, events.primaryStore());
    WBRKEvent *subscribed = event("Subscribed", utc(3, 8), utc(3, 9), "Europe/Paris", QString());
    subscribed->setSubscribeInfo(info);
    WBRKEvent *invitation = event("Invitation", utc(4, 8), utc(4, 9), "Europe/Paris", QString());
    invitation->setIsInvitation(true);
    WBRKEvent *plain = event("Plain", utc(2, 8), utc(2, 9), "Europe/Paris", QString());

    for (WBRKEvent *shown : {subscribed, invitation}) {
        SCOPED_TRACE(shown->summary().toStdString());
        pane.selectionChanged({shown});
        EXPECT_FALSE(pane.editButton()->isEnabled());
        pane.displayOwners({});
        pane.displayOwners({shown});
        EXPECT_EQ(pane.displayedEvent(), shown);
        EXPECT_TRUE(pane.editButton()->isEnabled());
    }

    auto *title = qobject_cast<WTKARTextField *>(pane.eventDetailsView()->viewForKey(kWBRKSummaryProperty));
    ASSERT_NE(title, nullptr);
    pane.displayOwnerIfNecessary(plain);
    EXPECT_EQ(pane.displayedEvent(), invitation) << "a refresh of another event shows nothing new";
    EXPECT_EQ(title->text(), "Invitation");

    pane.displayOwners({plain, invitation});
    EXPECT_EQ(pane.currentMessage(), "Multiple Events Selected");
    EXPECT_FALSE(pane.editButton()->isEnabled());
    EXPECT_EQ(pane.displayedEvent(), nullptr);
    pane.displayOwners({});
    EXPECT_EQ(pane.currentMessage(), "No Event Selected");
}

// The note and the URL as shown and as quick-edited: the note field names
// itself while empty, and the URL typed in the edit form goes to the event.
// The calendar row of a subscribed event names its calendar, and reads "no
// value" for one without a name; either way the row stays on screen.
TEST_F(EventDetailsTest, ASubscribedEventNamesItsCalendarOrSaysItHasNone)
{
    auto *context = events.managedObjectContext();
    const auto subscribed = [&](const char *summary, const QString &calendar) {
        auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
        context->assignObjectToPersistentStore(info, events.primaryStore());
        WBRKEvent *record = event(summary, utc(3, 8), utc(3, 9), "Europe/Paris", QString());
        record->setSubscribeInfo(info);
        record->setSubscribeInfoSummary(calendar);
        return record;
    };
    WBRKEvent *named = subscribed("Named", QStringLiteral("Public holidays"));
    WBRKEvent *unnamed = subscribed("Unnamed", QString());
    pane.eventView()->show();
    WCLKDetailsView *d = pane.eventDetailsView();
    auto *field = qobject_cast<WTKARTextField *>(d->viewForKey(QStringLiteral("SourceSubscribe")));
    ASSERT_NE(field, nullptr);
    const struct {
        WBRKEvent *event;
        QString shown;
    } cases[] = {{unnamed, QStringLiteral("no value")}, {named, QStringLiteral("Public holidays")},
                 {unnamed, QStringLiteral("no value")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event->summary().toStdString());
        pane.selectionChanged({c.event});
        QApplication::processEvents();
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_TRUE(row(d, QStringLiteral("SourceSubscribe"))->isVisible());
    }
    EXPECT_TRUE(unnamed->subscribeInfoSummary().isEmpty()) << "showing writes nothing";
    pane.eventView()->hide();
}

// Abandoning a quick edit leaves edit mode with the rows unbound until the
// next binding: later changes of the event no longer reach them. Outside
// an edit it does nothing.
TEST_F(EventDetailsTest, AbandoningAQuickEditLeavesTheRowsUnbound)
{
    WBRKEvent *meeting = event("Meeting", utc(2, 8), utc(2, 9), "Europe/Paris", QString());
    pane.selectionChanged({meeting});
    auto *title = qobject_cast<WTKARTextField *>(pane.eventDetailsView()->viewForKey(kWBRKSummaryProperty));
    ASSERT_NE(title, nullptr);

    pane.abortEditing();
    ASSERT_NE(platform::Binder::binding(title, "objectValue"), nullptr) << "no edit: nothing to abandon";

    pane.quickEdit();
    ASSERT_TRUE(pane.isQuickEditing());
    pane.abortEditing();
    EXPECT_FALSE(pane.isQuickEditing());
    EXPECT_EQ(pane.editedOwner(), nullptr);
    EXPECT_EQ(pane.owner(), meeting);
    EXPECT_EQ(pane.groupTitle(), QStringLiteral("Details"));
    EXPECT_FALSE(pane.editButton()->state());
    EXPECT_EQ(platform::Binder::binding(title, "objectValue"), nullptr);
    meeting->setSummary(QStringLiteral("Renamed"));
    EXPECT_EQ(title->objectValue().toString(), QStringLiteral("Meeting"));
    EXPECT_EQ(meeting->summary(), QStringLiteral("Renamed"));

    // The next binding shows the event as it is now.
    pane.displayOwnerIfNecessary(meeting);
    EXPECT_EQ(title->objectValue().toString(), QStringLiteral("Renamed"));
}

TEST_F(EventDetailsTest, TheNoteAndTheURLWhileShownAndQuickEdited)
{
    WBRKEvent *meeting = event("Meeting", utc(2, 8), utc(2, 9), "Europe/Paris", QString());
    meeting->setUrl(QStringLiteral("https://example.org/agenda"));
    pane.selectionChanged({meeting});
    WCLKDetailsView *d = pane.eventDetailsView();
    auto *note = qobject_cast<QLineEdit *>(d->viewForKey(kWBRKNoteProperty));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->placeholderText(), QStringLiteral("Comments"));
    auto *editableUrl = qobject_cast<QLineEdit *>(d->viewForKey(QStringLiteral("urleditable")));
    ASSERT_NE(editableUrl, nullptr);
    EXPECT_EQ(editableUrl->placeholderText(), QStringLiteral("no url"));

    pane.quickEdit();
    ASSERT_TRUE(pane.isQuickEditing());
    EXPECT_EQ(editableUrl->text(), QStringLiteral("https://example.org/agenda"));
    editableUrl->selectAll();
    QTest::keyClicks(editableUrl, QStringLiteral("https://example.org/minutes"));
    // Leaving the edit hands the typed text on.
    pane.quickEdit();
    EXPECT_FALSE(pane.isQuickEditing());
    EXPECT_EQ(meeting->url(), QStringLiteral("https://example.org/minutes"));
}

TEST_F(EventDetailsTest, AllDayAndSubscribedEvents)
{
    WBRKEvent *day = event("Holiday", utc(2, 12), utc(2, 12), "GMT", "GMT");
    day->setAllDay(true);
    pane.selectionChanged({day});
    EXPECT_TRUE(dateRow(kWBRKDTStartProperty)->hourField()->isHidden());
    EXPECT_TRUE(dateRow(kWBRKDTEndProperty)->atTextField()->isHidden());
    EXPECT_TRUE(dateRow(kWBRKDTEndProperty)->separatorTimeField()->isHidden());
    EXPECT_TRUE(dateRow(kWBRKDTStartProperty)->ampmField() == nullptr || dateRow(kWBRKDTStartProperty)->ampmField()->isHidden());
    EXPECT_FALSE(dateRow(kWBRKDTStartProperty)->dayField()->isHidden());
    EXPECT_TRUE(row(pane.eventDetailsView(), QStringLiteral("dtendTimezone"))->mustBeHidden());

    WBRKEvent *timed = event("Meeting", utc(2, 8), utc(2, 9), "Europe/Paris", "Europe/Paris");
    pane.selectionChanged({timed});
    EXPECT_FALSE(dateRow(kWBRKDTStartProperty)->hourField()->isHidden());
    EXPECT_FALSE(dateRow(kWBRKDTStartProperty)->separatorTimeField()->isHidden());
    EXPECT_FALSE(row(pane.eventDetailsView(), QStringLiteral("dtendTimezone"))->mustBeHidden());
    EXPECT_TRUE(pane.editButton()->isEnabled());

    // The time fields follow the flag while the event is shown, and the
    // event shown before no longer moves them.
    timed->setAllDay(true);
    EXPECT_TRUE(dateRow(kWBRKDTStartProperty)->hourField()->isHidden());
    EXPECT_TRUE(dateRow(kWBRKDTEndProperty)->minuteField()->isHidden());
    timed->setAllDay(false);
    EXPECT_FALSE(dateRow(kWBRKDTEndProperty)->hourField()->isHidden());
    day->setAllDay(false);
    day->setAllDay(true);
    EXPECT_FALSE(dateRow(kWBRKDTStartProperty)->hourField()->isHidden());
}

namespace {

QImage render(QWidget *widget, const char *name)
{
    widget->resize(300, 520);
    // On screen: the title bar draws its text as in an active window.
    widget->show();
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    QDir().mkpath(galleryDirectory());
    image.save(galleryDirectory() + QStringLiteral("/%1.png").arg(QString::fromLatin1(name)));
    return image;
}

// Rows of the image that hold a dark (text) pixel.
int darkRows(const QImage &image, int from, int to)
{
    int rows = 0;
    for (int y = from; y < to && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

TEST_F(TaskDetailsTest, RendersItsPages)
{
    const QImage empty = render(pane.taskView(), "details-task-none");
    // The bottom bar stands 2 points in from the pane's sides, the button 4
    // points into the bar.
    EXPECT_EQ(pane.editButton()->mapTo(pane.taskView(), QPoint(0, 0)).x(), 6);
    EXPECT_EQ(pane.editButton()->parentWidget()->width(), pane.taskView()->width() - 4);
    WBRKTodo *record = task("Call the printer about the brochure");
    record->setLocation(QStringLiteral("Office"));
    record->setDtstart(QDateTime(QDate(2026, 3, 2), QTime(0, 0), QTimeZone::utc()));
    record->setDue(QDateTime::currentDateTime().addDays(-1));
    pane.selectionChanged({record});
    const QImage shown = render(pane.taskView(), "details-task");
    ASSERT_EQ(empty.size(), shown.size());
    // The title bar reads "Details" in both; below it, the bound rows draw far
    // more text than the centred message.
    EXPECT_GT(darkRows(shown, 0, 20), 0);
    EXPECT_GT(darkRows(shown, 25, shown.height() - 30), darkRows(empty, 25, empty.height() - 30) + 20);
    // The title bar (17 points) is the group box's: its gradient is lighter
    // at its top than at its bottom.
    EXPECT_GT(qGray(shown.pixel(150, 2)), qGray(shown.pixel(150, 15)) + 15);

    // A plain task has no picture beside its title; an occurrence the
    // recurrence arrow.
    auto *picture = qobject_cast<QLabel *>(pane.taskDetailsView()->viewForKey(QStringLiteral("ElementImage")));
    ASSERT_NE(picture, nullptr);
    const auto inkInPicture = [&](const QImage &image) {
        const QRect area(picture->mapTo(pane.taskView(), QPoint(0, 0)), picture->size());
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 160;
        return ink;
    };
    EXPECT_EQ(inkInPicture(shown), 0);
    record->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    record->setHasRecurrenceRule(true);
    WBRKTodo *occurrence = occurrenceOf(record);
    pane.selectionChanged({occurrence});
    const QImage repeated = render(pane.taskView(), "details-task-occurrence");
    EXPECT_GT(inkInPicture(repeated), 10);
}

TEST_F(EventDetailsTest, RendersTheEventPane)
{
    WBRKEvent *flight = event("Flight to Tokyo", utc(2, 8), utc(2, 20), "Europe/Paris", "Asia/Tokyo");
    flight->setLocation(QStringLiteral("CDG Terminal 2E"));
    pane.selectionChanged({flight});
    const QImage shown = render(pane.eventView(), "details-event");
    EXPECT_GT(darkRows(shown, 25, shown.height() - 30), 40);
}

#include "DetailsPaneTest.moc"
