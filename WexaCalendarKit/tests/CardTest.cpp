#include "CalendarViewsFixture.h"
#include "WexaCalDataKit/tests/CalDataTestSupport.h"
#include "WCLKCardRules.h"
#include "WCLKDetailsView.h"
#include "WCLKDocumentProtocol.h"
#include "WCLKElementSetRowView.h"
#include "WCLKEventKeyNoteController.h"
#include "WCLKEventPrintController.h"
#include "WCLKTaskPrintController.h"
#include "WCLKRecurrenceRowView.h"
#include "WCLKTaskKeyNoteController.h"
#include "WCLKWorkingCopy.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WTKARNumericTextFields.h"
#include "WTKARTextField.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKLabelDateRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"
#include "WTKIconWindow.h"

#include "WCLKPrintTemplateModel.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Binder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A document delegate that records the card's calls and what the card
// carries at the moment of saving.
class RecordingDocument : public QObject, public WCLKDocumentProtocol
{
public:
    QStringList calls;
    bool allowEdit = true;
    QVariantMap savedCopy;
    QVariantList appliedStatus;

    bool shouldEditDocument(QObject *) override
    {
        calls << QStringLiteral("should");
        return allowEdit;
    }
    void willEditDocument(QObject *) override { calls << QStringLiteral("will"); }
    void saveDocument(QObject *document) override
    {
        calls << QStringLiteral("save");
        auto *card = static_cast<WCLKTaskKeyNoteController *>(document);
        if (auto *copy = qobject_cast<WCLKWorkingCopy *>(card->editedTask()))
            savedCopy = copy->values();
    }
    void unsaveDocument(QObject *) override { calls << QStringLiteral("unsave"); }
    QObject *categoryController() const override { return nullptr; }
    bool shouldAllowProjects() const override { return true; }
    bool shouldAllowEditCategories() const override { return true; }
    bool shouldAllowCategories() const override { return true; }
    bool shouldAllowLinks() const override { return true; }
    bool shouldAllowFullLinks() const override { return true; }
    bool shouldAllowAttachments() const override { return true; }
    bool shouldAllowAttendeesActions() const override { return true; }
    void applyStatus(int status, QObject *task) override { appliedStatus = {status, QVariant::fromValue(task)}; }
};

// A card whose occurrence hooks are recorded.
class OccurrenceCard : public WCLKEventKeyNoteController
{
public:
    bool quickEdited = false;
    QList<QObject *> sources;

protected:
    bool isQuickEdited(QObject *) const override { return quickEdited; }
    void editSource(QObject *source) override { sources << source; }
};

// Alerts answered by a queue of buttons; the requests are kept.
struct AlertScript {
    QList<platform::AlertRequest> asked;
    QList<int> answers;
    AlertScript()
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            asked << request;
            return platform::AlertAnswer{answers.isEmpty() ? -1 : answers.takeFirst(), false};
        });
    }
    ~AlertScript() { platform::Alert::setResponder({}); }
};

// Types a title into the card's title field, as the user ends editing it.
void typeTitle(WCLKTaskKeyNoteController &card, const QString &title)
{
    auto *field = static_cast<WTKARTextField *>(card.detailsView()->viewForKey(kWBRKSummaryProperty));
    field->setObjectValue(title);
    ASSERT_TRUE(platform::Binder::binding(field, "objectValue")->commit());
}

// Records stand in as key-value objects.
QVariantMap taskValues()
{
    return {{kWBRKSummaryProperty, QStringLiteral("Call Ann")},
            {kWBRKDueProperty, QDateTime(QDate(2026, 5, 4), QTime(12, 0), QTimeZone::utc())}}; // a day as stored
}

// Attendees and alarms stand in as key-value maps.
QVariantMap attendee(const QString &email, const QString &name = {}, int partStatus = 0)
{
    QVariantMap values{{kWBRKAttendeeEmailProperty, email}};
    if (!name.isEmpty())
        values.insert(kWBRKAttendeeCNProperty, name);
    if (partStatus)
        values.insert(kWBRKPartStatusProperty, partStatus);
    return values;
}

QVariantMap hourBeforeAlarm()
{
    return {{kWBRKAlarmModeProperty, 10003},
            {kWBRKAlarmTriggerDurationProperty, QStringLiteral("-PT1H")},
            {QStringLiteral("modificationDate"), QDateTime(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc())}};
}

QString summaryOf(QObject *record)
{
    return static_cast<WCLKWorkingCopy *>(record)->valueForKey(kWBRKSummaryProperty).toString();
}

} // namespace

TEST(CardTest, RefusedEditChangesNothing)
{
    RecordingDocument document;
    document.allowEdit = false;
    WCLKWorkingCopy task(taskValues());
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    card.editionButton()->click();
    EXPECT_FALSE(card.isEdited());
    EXPECT_EQ(card.editedTask(), nullptr);
    EXPECT_EQ(document.calls, QStringList({"should"}));
    EXPECT_FALSE(card.detailsView()->isEdited());
}

TEST(CardTest, EditingSavesOnceIntoTheShownTask)
{
    RecordingDocument document;
    WCLKWorkingCopy task(taskValues());
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    auto *field = static_cast<WTKARTextField *>(card.detailsView()->viewForKey(kWBRKSummaryProperty));
    EXPECT_EQ(field->objectValue().toString(), QStringLiteral("Call Ann"));

    card.editionButton()->click();
    ASSERT_TRUE(card.isEdited());
    EXPECT_TRUE(card.detailsView()->isEdited());
    typeTitle(card, QStringLiteral("Call Ann back"));
    // Only the working copy has the change so far.
    EXPECT_EQ(summaryOf(&task), QStringLiteral("Call Ann"));
    EXPECT_TRUE(card.taskWindow()->isWindowModified());

    card.editionButton()->click();
    EXPECT_FALSE(card.isEdited());
    EXPECT_EQ(document.calls, QStringList({"should", "will", "save"}));
    EXPECT_EQ(document.savedCopy.value(kWBRKSummaryProperty).toString(), QStringLiteral("Call Ann back"));
    EXPECT_EQ(summaryOf(&task), QStringLiteral("Call Ann back"));
    EXPECT_EQ(field->objectValue().toString(), QStringLiteral("Call Ann back"));
    EXPECT_FALSE(card.taskWindow()->isWindowModified());

    // An edit without change is no save.
    document.calls.clear();
    card.editionButton()->click();
    card.editionButton()->click();
    EXPECT_EQ(document.calls, QStringList({"should", "will", "unsave"}));
}

// The percentage typed in a task's window is saved with the task, and shown
// again once the edit ends.
TEST(CardTest, ThePercentDoneTypedInTheWindowIsSaved)
{
    RecordingDocument document;
    WCLKWorkingCopy task(taskValues());
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    card.editionButton()->click();
    ASSERT_TRUE(card.isEdited());
    auto *field = qobject_cast<WTKARTextField *>(card.detailsView()->viewForKey(kWBRKPercentCompleteProperty));
    ASSERT_NE(field, nullptr);
    field->setObjectValue(40);
    platform::Binder *binding = platform::Binder::binding(field, "objectValue");
    ASSERT_NE(binding, nullptr) << "the field writes into the task's working copy";
    ASSERT_TRUE(binding->commit());
    card.editionButton()->click();
    EXPECT_EQ(document.savedCopy.value(kWBRKPercentCompleteProperty).toInt(), 40);
    EXPECT_EQ(task.valueForKey(kWBRKPercentCompleteProperty).toInt(), 40);
    EXPECT_EQ(field->objectValue().toInt(), 40);
}

TEST(CardTest, ClosePromptAnswers)
{
    struct Case {
        int button;
        bool closes;
        QStringList calls;
        QString summary;
    };
    const QList<Case> cases = {
        {0, true, {"should", "will", "save"}, "Renamed"},     // Save
        {1, false, {"should", "will"}, "Call Ann"},           // Cancel: the form stays
        {2, true, {"should", "will", "unsave"}, "Call Ann"},  // Don't Save
        {-1, false, {"should", "will"}, "Call Ann"},          // Escape
    };
    for (const Case &c : cases) {
        AlertScript alerts;
        alerts.answers = {c.button};
        RecordingDocument document;
        WCLKWorkingCopy task(taskValues());
        WCLKTaskKeyNoteController card;
        card.setDocumentDelegate(&document);
        card.setDisplayedTask(&task);
        card.editTask();
        typeTitle(card, QStringLiteral("Renamed"));
        EXPECT_EQ(card.windowShouldClose(), c.closes) << c.button;
        EXPECT_EQ(alerts.asked.size(), 1);
        EXPECT_EQ(alerts.asked.value(0).buttons, WCLKCardRules::closePromptButtons());
        EXPECT_EQ(document.calls, c.calls) << c.button;
        EXPECT_EQ(summaryOf(&task), c.summary) << c.button;
        EXPECT_EQ(card.isEdited(), !c.closes) << c.button;
    }
    // An unchanged edit closes without a question.
    AlertScript alerts;
    RecordingDocument document;
    WCLKWorkingCopy task(taskValues());
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    card.editTask();
    EXPECT_TRUE(card.windowShouldClose());
    EXPECT_TRUE(alerts.asked.isEmpty());
    EXPECT_EQ(document.calls, QStringList({"should", "will", "unsave"}));
}

TEST(CardTest, OccurrenceAlerts)
{
    WCLKWorkingCopy source({{kWBRKSummaryProperty, QStringLiteral("Weekly")}});
    WCLKWorkingCopy occurrence({{kWBRKSummaryProperty, QStringLiteral("Weekly")},
                                {QStringLiteral("isRecurrence"), true},
                                {QStringLiteral("source"), QVariant::fromValue<QObject *>(&source)}});
    struct Case {
        bool quickEdited;
        int button;
        bool editing;
        int sources;
        const char *alert;
    };
    const QList<Case> cases = {
        {true, 0, false, 0, "Occurence beeing quickEdited!"},
        {false, 0, true, 0, "Editing a recurring event"},
        {false, 1, false, 0, "Editing a recurring event"},
        {false, 2, false, 1, "Editing a recurring event"},
    };
    for (const Case &c : cases) {
        AlertScript alerts;
        alerts.answers = {c.button};
        OccurrenceCard card;
        card.quickEdited = c.quickEdited;
        card.setDisplayedEvent(&occurrence);
        card.editionButton()->click();
        ASSERT_EQ(alerts.asked.size(), 1);
        EXPECT_EQ(alerts.asked.constFirst().messageText, QLatin1String(c.alert));
        EXPECT_EQ(card.isEdited(), c.editing) << c.button;
        ASSERT_EQ(card.sources.size(), c.sources);
        if (c.sources) {
            EXPECT_EQ(card.sources.constFirst(), &source);
        }
    }
    // A detached occurrence is edited without a question.
    AlertScript alerts;
    occurrence.setValueForKey(true, QStringLiteral("isDetached"));
    OccurrenceCard card;
    card.setDisplayedEvent(&occurrence);
    card.editionButton()->click();
    EXPECT_TRUE(alerts.asked.isEmpty());
    EXPECT_TRUE(card.isEdited());
}

TEST(CardTest, OptionsReachTheWorkingCopy)
{
    RecordingDocument document;
    WCLKWorkingCopy event({{kWBRKSummaryProperty, QStringLiteral("Review")}});
    WCLKEventKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedEvent(&event);
    // Options before an edit have nowhere to go.
    card.setStatus(WBRKStatusConfirmed);
    ASSERT_TRUE(card.editEvent());
    const QDateTime start(QDate(2026, 6, 1), QTime(10, 0)), end(QDate(2026, 6, 1), QTime(11, 0));
    card.setAttendees({QStringLiteral("ann@example.org")});
    card.setLinkedObjects({QStringLiteral("project:1")});
    card.setCategories({QStringLiteral("cat-1")});
    card.loadStep(QStringLiteral("step-2"));
    card.setStatus(WBRKStatusTentative);
    card.setStartDate(start);
    card.setEndDate(end);
    card.markEventWithLabelActivated(QStringLiteral("cat-9"));
    card.setSelectedTabIdentifier(WCLKCardRules::kAlarmsTab);
    EXPECT_EQ(card.selectedTabIdentifier(), WCLKCardRules::kAlarmsTab);
    card.setSelectedTabIdentifier(QStringLiteral("nonsense"));
    EXPECT_EQ(card.selectedTabIdentifier(), WCLKCardRules::kAlarmsTab);
    card.editionButton()->click();
    const QVariantMap &saved = document.savedCopy;
    EXPECT_EQ(saved.value(kWBRKAttendeesProperty), QVariant(QVariantList{QStringLiteral("ann@example.org")}));
    EXPECT_EQ(saved.value(QStringLiteral("links")), QVariant(QVariantList{QStringLiteral("project:1")}));
    EXPECT_EQ(saved.value(kWBRKCategoryProperty), QVariant(QVariantList{QStringLiteral("cat-1")}));
    EXPECT_EQ(saved.value(kWBRKProjectsStepsProperty), QVariant(QVariantList{QStringLiteral("step-2")}));
    EXPECT_EQ(saved.value(kWBRKStatusProperty).toInt(), int(WBRKStatusTentative));
    EXPECT_EQ(saved.value(kWBRKDTStartProperty).toDateTime(), start);
    EXPECT_EQ(saved.value(kWBRKDTEndProperty).toDateTime(), end);
    EXPECT_EQ(saved.value(kWBRKPrimaryCategoryProperty).toString(), QStringLiteral("cat-9"));
    EXPECT_EQ(event.valueForKey(kWBRKDTEndProperty).toDateTime(), end);
    EXPECT_EQ(document.calls.count(QStringLiteral("save")), 1);
}

TEST(CardTest, TaskWithoutDatesWarnsBeforeSaving)
{
    EXPECT_TRUE(WCLKCardRules::taskDateWarning(true, false, true, true).isEmpty());
    EXPECT_TRUE(WCLKCardRules::taskDateWarning(false, false, false, false).isEmpty());
    EXPECT_EQ(WCLKCardRules::taskDateWarning(false, false, true, true),
              QStringLiteral("You did not provide any start or due date for this task.\n"
                             "The recurrence rule will not be applied.\n"
                             "The alarms with delay will not be fired.\n"));

    for (int button : {1, 0}) { // Back, then Continue
        AlertScript alerts;
        alerts.answers = {button};
        RecordingDocument document;
        WCLKWorkingCopy task({{kWBRKSummaryProperty, QStringLiteral("Water plants")},
                              {kWBRKRecurrenceProperty, QStringLiteral("FREQ=WEEKLY")}});
        WCLKTaskKeyNoteController card;
        card.setDocumentDelegate(&document);
        card.setDisplayedTask(&task);
        card.editTask();
        typeTitle(card, QStringLiteral("Water the plants"));
        card.editionButton()->click();
        ASSERT_EQ(alerts.asked.size(), 1);
        EXPECT_EQ(alerts.asked.constFirst().messageText, QStringLiteral("Problem with start and due dates"));
        EXPECT_EQ(alerts.asked.constFirst().buttons, QStringList({"Continue", "Back"}));
        EXPECT_EQ(card.isEdited(), button == 1);
        EXPECT_EQ(document.calls.contains(QStringLiteral("save")), button == 0);
    }
}

TEST(CardTest, StatusChoiceOutsideAnEditGoesToTheDelegate)
{
    RecordingDocument document;
    WCLKWorkingCopy task(taskValues());
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    card.statusChosen(WBRKStatusCompleted);
    ASSERT_EQ(document.appliedStatus.size(), 2);
    EXPECT_EQ(document.appliedStatus[0].toInt(), int(WBRKStatusCompleted));
    EXPECT_EQ(document.appliedStatus[1].value<QObject *>(), &task);
    // While editing, the choice goes into the copy.
    document.appliedStatus.clear();
    card.editTask();
    card.statusChosen(WBRKStatusInProcess);
    EXPECT_TRUE(document.appliedStatus.isEmpty());
    EXPECT_EQ(static_cast<WCLKWorkingCopy *>(card.editedTask())->valueForKey(kWBRKStatusProperty).toInt(),
              int(WBRKStatusInProcess));
}

// The status row shows the record's status from the calendar's status
// list, "None" for a record with no status, and nothing for a code the list
// does not offer; a status set while editing shows at once.
TEST(CardTest, TheStatusRowShowsTheStatusAndNoneWithoutOne)
{
    struct Case
    {
        const char *name;
        bool event;
        QVariant status;
        QString shown;
    };
    const Case cases[] = {
        {"a task without a status", false, QVariant(), QStringLiteral("None")},
        {"a task in process", false, int(WBRKStatusInProcess), QStringLiteral("In Process")},
        {"a task of status none", false, int(WBRKStatusNone), QStringLiteral("None")},
        {"a task with an event's status", false, int(WBRKStatusConfirmed), QString()},
        {"an event without a status", true, QVariant(), QStringLiteral("None")},
        {"a confirmed event", true, int(WBRKStatusConfirmed), QStringLiteral("Confirmed")},
    };
    for (const Case &c : cases) {
        QVariantMap values = taskValues();
        if (c.status.isValid())
            values.insert(kWBRKStatusProperty, c.status);
        WCLKWorkingCopy record(values);
        std::unique_ptr<WCLKTaskKeyNoteController> card;
        if (c.event)
            card = std::make_unique<WCLKEventKeyNoteController>();
        else
            card = std::make_unique<WCLKTaskKeyNoteController>();
        card->setDisplayedTask(&record);
        auto *status = static_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKStatusProperty));
        EXPECT_EQ(status->selectedItem() ? status->selectedItem()->text() : QString(), c.shown) << c.name;
    }

    WCLKWorkingCopy task(taskValues());
    WCLKTaskKeyNoteController card;
    card.setDisplayedTask(&task);
    auto *status = static_cast<WTKDetailsPopUpButton *>(card.detailsView()->viewForKey(kWBRKStatusProperty));
    QStringList titles;
    for (const QAction *item : status->menu()->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"None", "Needs Action", "Cancelled", "In Process", "Completed"}));
    card.editTask();
    card.setStatus(WBRKStatusCompleted);
    ASSERT_NE(status->selectedItem(), nullptr);
    EXPECT_EQ(status->selectedItem()->text(), QStringLiteral("Completed"));
}

// The source row belongs to occurrences: another record shows it in
// neither mode (no empty row, no stray marker), an occurrence shows it with
// its marker whole; no visible row of either card clips a control.
TEST(CardTest, TheSourceRowBelongsToOccurrencesAndNoRowClipsItsControls)
{
    WCLKWorkingCopy series({{kWBRKSummaryProperty, QStringLiteral("Water plants")},
                            {kWBRKRecurrenceProperty, QStringLiteral("FREQ=WEEKLY")}});
    QVariantMap values = taskValues();
    values.insert(QStringLiteral("isRecurrence"), true);
    values.insert(QStringLiteral("isDetached"), true);
    values.insert(QStringLiteral("source"), QVariant::fromValue<QObject *>(&series));
    WCLKWorkingCopy occurrence(values);
    WCLKWorkingCopy plain(taskValues());
    QList<QImage> pictures;
    for (const bool event : {false, true}) {
        for (WCLKWorkingCopy *record : {&plain, &occurrence}) {
            for (const bool edit : {false, true}) {
                const std::string name = std::string(event ? "event " : "task ")
                    + (record == &plain ? "plain " : "occurrence ") + (edit ? "edit" : "view");
                std::unique_ptr<WCLKTaskKeyNoteController> card;
                if (event)
                    card = std::make_unique<WCLKEventKeyNoteController>();
                else
                    card = std::make_unique<WCLKTaskKeyNoteController>();
                card->setDisplayedTask(record);
                if (edit)
                    ASSERT_TRUE(card->editTask()) << name;
                auto *source = qobject_cast<WTKLabelAndMarkerRowView *>(
                    card->detailsView()->rowForKey(QStringLiteral("RecurrenceSource")));
                ASSERT_NE(source, nullptr);
                EXPECT_EQ(source->isHidden(), record == &plain) << name;
                for (WTKRowView *row : card->detailsView()->detailsView()->rows()) {
                    if (row->isHidden())
                        continue;
                    for (QWidget *control : row->findChildren<WTKRollOverButton *>(Qt::FindDirectChildrenOnly))
                        if (!control->isHidden() && control->width() > 0) {
                            EXPECT_TRUE(row->rect().contains(control->geometry()))
                                << name << ": a marker clipped by its row " << row->metaObject()->className()
                                << " " << row->height() << " high, marker at " << control->geometry().y() << "+"
                                << control->geometry().height();
                        }
                }
                if (edit && !event) {
                    // The details view follows its viewport's width once the
                    // window's events ran, as on screen.
                    QCoreApplication::processEvents();
                    pictures << galleryGrab(*card->taskWindow());
                }
            }
        }
    }
    ASSERT_TRUE(saveGalleryImage("calendar-task-card-source-row", galleryRow(pictures)));
}

TEST(CardTest, RendersViewAndEdit)
{
    RecordingDocument document;
    WCLKWorkingCopy task({{kWBRKSummaryProperty, QStringLiteral("Quarterly report")},
                          {kWBRKLocationProperty, QStringLiteral("Office")},
                          {kWBRKNoteProperty, QStringLiteral("Figures from March.")},
                          {kWBRKTypeProperty, kWBRKTypeDocument}});
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    card.cardOriginTextField()->setText(QStringLiteral("Tasks"));
    const QImage view = galleryGrab(*card.taskWindow());
    card.editTask();
    const QImage edit = galleryGrab(*card.taskWindow());
    ASSERT_TRUE(saveGalleryImage("calendar-task-card", galleryRow({view, edit})));
    EXPECT_EQ(view.size(), edit.size());
    EXPECT_NE(view, edit);
    EXPECT_EQ(card.editionButton()->text(), QStringLiteral("Done"));
}

namespace {

class CardStoreTest : public CalendarViewsFixture
{
};

} // namespace

TEST_F(CardStoreTest, AWeeklyRuleWithoutWeekdaysShowsItsStartsDay)
{
    // A Wednesday.
    WBRKEvent *event = timed(QStringLiteral("Standup"), paris(QDate(2026, 6, 3), 9), paris(QDate(2026, 6, 3), 10));
    event->setRecurrence(QStringLiteral("FREQ=WEEKLY"));
    WCLKEventKeyNoteController card;
    card.setDisplayedEvent(event);
    ASSERT_TRUE(card.editEvent());
    auto *row = static_cast<WCLKRecurrenceRowView *>(card.detailsView()->viewForKey(QStringLiteral("RecurrenceEdited")));
    const auto checked = [row] {
        QList<int> days;
        for (int i = 0; i < row->weekdayBoxes().size(); ++i)
            if (row->weekdayBoxes()[i]->isChecked())
                days << i + 1;
        return days;
    };
    EXPECT_EQ(checked(), QList<int>{3});
    EXPECT_EQ(row->rule(), QStringLiteral("FREQ=WEEKLY"));
    // Friday as well: both are named. The start's day alone is left implied.
    row->weekdayBoxes()[4]->setChecked(true);
    EXPECT_EQ(row->rule(), QStringLiteral("FREQ=WEEKLY;BYDAY=WE,FR"));
    row->weekdayBoxes()[4]->setChecked(false);
    EXPECT_EQ(row->rule(), QStringLiteral("FREQ=WEEKLY"));
    // A daily rule turned weekly shows the start's day too.
    row->frequencyPopUp()->setCurrentIndex(int(WCLKRecurrenceRule::Frequency::Daily));
    row->frequencyPopUp()->setCurrentIndex(int(WCLKRecurrenceRule::Frequency::Weekly));
    EXPECT_EQ(checked(), QList<int>{3});
}

TEST_F(CardStoreTest, RulesSetThroughTheRowAreSavedIntoTheEvent)
{
    using F = WCLKRecurrenceRule::Frequency;
    struct Case {
        F frequency;
        int interval;
        QList<int> weekdays;
        int monthDay;
        WCLKRecurrenceRowView::End end;
        int count;
        QDate until;
        const char *text;
    };
    using End = WCLKRecurrenceRowView::End;
    const QList<Case> cases = {
        {F::Daily, 3, {}, 0, End::Never, 0, {}, "FREQ=DAILY;INTERVAL=3"},
        {F::Weekly, 1, {1, 5}, 0, End::AfterCount, 10, {}, "FREQ=WEEKLY;COUNT=10;BYDAY=MO,FR"},
        {F::Weekly, 2, {7}, 0, End::Never, 0, {}, "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU"},
        {F::Monthly, 1, {}, 15, End::OnDate, 0, QDate(2026, 12, 31), "FREQ=MONTHLY;UNTIL=20261231;BYMONTHDAY=15"},
        {F::Yearly, 1, {}, 0, End::Never, 0, {}, "FREQ=YEARLY"},
        {F::None, 1, {}, 0, End::Never, 0, {}, ""},
    };
    for (const Case &c : cases) {
        WBRKEvent *event = timed(QStringLiteral("Standup"), paris(QDate(2026, 6, 1), 9), paris(QDate(2026, 6, 1), 10));
        event->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=2"));
        WCLKEventKeyNoteController card;
        card.setDisplayedEvent(event);
        ASSERT_TRUE(card.editEvent());
        auto *row = static_cast<WCLKRecurrenceRowView *>(card.detailsView()->viewForKey(QStringLiteral("RecurrenceEdited")));
        EXPECT_EQ(row->recurrenceRule(), WCLKRecurrenceRule::fromString(QStringLiteral("FREQ=DAILY;COUNT=2")));
        row->frequencyPopUp()->setCurrentIndex(int(c.frequency));
        row->intervalField()->setValue(c.interval);
        for (int day = 1; day <= 7; ++day)
            row->weekdayBoxes()[day - 1]->setChecked(c.weekdays.contains(day));
        row->monthDayField()->setValue(c.monthDay);
        row->endPopUp()->setCurrentIndex(int(c.end));
        if (c.count)
            row->countField()->setValue(c.count);
        if (c.until.isValid())
            row->untilField()->setDate(c.until);
        card.editionButton()->click();
        ASSERT_FALSE(card.isEdited());
        ASSERT_TRUE(manager->managedObjectContext()->save());
        EXPECT_EQ(event->recurrence(), QLatin1String(c.text)) << c.text;
        const WCLKRecurrenceRule saved = WCLKRecurrenceRule::fromString(event->recurrence());
        EXPECT_EQ(int(saved.frequency), int(c.frequency)) << c.text;
        EXPECT_EQ(saved.weekdays, c.frequency == F::Weekly ? c.weekdays : QList<int>()) << c.text;
        EXPECT_EQ(saved.until, c.until) << c.text;
    }
}

TEST(CardTest, AttendeesAndAlarmsChangeOnlyTheWorkingCopy)
{
    const QVariantMap ann = attendee(QStringLiteral("ann@example.org"), QStringLiteral("Ann"), 20019);
    const QVariantMap bob = attendee(QStringLiteral("bob@example.org"));
    const QVariantMap alarm = hourBeforeAlarm();
    RecordingDocument document;
    WCLKWorkingCopy task({{kWBRKSummaryProperty, QStringLiteral("Plan")},
                          {kWBRKDueProperty, QDateTime(QDate(2026, 5, 4), QTime(0, 0))},
                          {kWBRKAttendeesProperty, QVariantList{ann, bob}},
                          {kWBRKAlarmsProperty, QVariantList{alarm}}});
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    auto *attendees = static_cast<WCLKAttendeesSetRowView *>(card.detailsView()->viewForKey(kWBRKAttendeesProperty));
    auto *alarms = static_cast<WCLKAlarmsSetRowView *>(card.detailsView()->viewForKey(kWBRKAlarmsProperty));
    EXPECT_EQ(attendees->internalSubviews().size(), 2);
    // Out of edit mode nothing changes.
    EXPECT_FALSE(attendees->addAttendee(QStringLiteral("eve@example.org")));
    EXPECT_FALSE(alarms->removeElementAt(0));

    card.editTask();
    const auto copyList = [&](const QString &key) {
        return static_cast<WCLKWorkingCopy *>(card.editedTask())->valueForKey(key).toList();
    };
    EXPECT_TRUE(attendees->addAttendee(QStringLiteral("\"Eve Adams\" <eve@example.org>")));
    for (const char *bad : {"not an address", "a@b", "x <y@example.org", "Mal\x01 <m@example.org>",
                            "a@example.org, b@example.org", "\"; DROP\" <@example.org>"})
        EXPECT_FALSE(attendees->addAttendee(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(attendees->removeElementAt(0)); // Ann
    EXPECT_TRUE(alarms->addAlarm());
    ASSERT_EQ(copyList(kWBRKAttendeesProperty).size(), 2);
    EXPECT_EQ(copyList(kWBRKAttendeesProperty).at(0), QVariant(bob));
    const QVariantMap eve = copyList(kWBRKAttendeesProperty).at(1).toMap();
    EXPECT_EQ(eve.value(kWBRKAttendeeCNProperty), QStringLiteral("Eve Adams"));
    EXPECT_EQ(eve.value(kWBRKAttendeeEmailProperty), QStringLiteral("eve@example.org"));
    EXPECT_EQ(attendees->internalSubviews().size(), 2);
    // The new alarm is the newest: first.
    ASSERT_EQ(alarms->oldMultivalues().size(), 2);
    EXPECT_EQ(alarms->oldMultivalues().at(0).toMap().value(kWBRKAlarmTriggerDurationProperty), QStringLiteral("-PT15M"));
    // The shown task is untouched until saved; dropping the edit keeps it so.
    EXPECT_EQ(task.valueForKey(kWBRKAttendeesProperty).toList(), QVariantList({ann, bob}));
    EXPECT_EQ(task.valueForKey(kWBRKAlarmsProperty).toList().size(), 1);
    card.endEditing(false);
    EXPECT_EQ(task.valueForKey(kWBRKAttendeesProperty).toList(), QVariantList({ann, bob}));
    EXPECT_EQ(attendees->internalSubviews().size(), 2);
    EXPECT_EQ(alarms->internalSubviews().size(), 1);

    // Saved, the changes reach the task.
    card.editTask();
    attendees->removeElementAt(1);
    card.editionButton()->click();
    EXPECT_EQ(task.valueForKey(kWBRKAttendeesProperty).toList(), QVariantList({ann}));

    // A read-only attendee row refuses changes even in edit mode.
    card.editTask();
    attendees->setReadOnly(true);
    EXPECT_FALSE(attendees->addAttendee(QStringLiteral("eve@example.org")));
}

TEST_F(CardStoreTest, EventCardPrintOpensTheEventPrintWindow)
{
    WBRKEvent *event = timed(QStringLiteral("Review"), paris(QDate(2026, 6, 3), 9), paris(QDate(2026, 6, 3), 10));
    WCLKEventKeyNoteController card;
    card.setDisplayedEvent(event);
    ASSERT_FALSE(card.actionMenu()->isEmpty());
    EXPECT_EQ(card.printWindow(), nullptr);
    card.actionMenu()->actions().constFirst()->trigger();
    ASSERT_NE(card.printWindow(), nullptr);
    EXPECT_TRUE(card.printWindow()->isVisible());
    EXPECT_EQ(card.printWindow()->windowModality(), Qt::WindowModal) << "a sheet on the card";
    EXPECT_NE(qobject_cast<WCLKEventPrintController *>(card.printController()), nullptr);
    card.printWindow()->close();
}

TEST_F(CardStoreTest, TaskCardPrintOpensTheTaskPrintWindow)
{
    auto *context = manager->managedObjectContext();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(task, manager->primaryStore());
    task->setSummary(QStringLiteral("Taxes"));
    WCLKTaskKeyNoteController card;
    // Nothing shown: Print opens nothing.
    ASSERT_EQ(card.actionMenu()->actions().size(), 1);
    card.actionMenu()->actions().constFirst()->trigger();
    EXPECT_EQ(card.printWindow(), nullptr);

    card.setDisplayedTask(task);
    EXPECT_FALSE(card.actionButton()->isHidden());
    card.actionMenu()->actions().constFirst()->trigger();
    QWidget *first = card.printWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // The window prints the shown task, as a card.
    auto *print = qobject_cast<WCLKTaskPrintController *>(card.printController());
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->pageCount(), 1);
    // A second Print replaces the first window.
    QPointer<QWidget> firstWindow = first;
    card.actionMenu()->actions().constFirst()->trigger();
    EXPECT_TRUE(firstWindow.isNull());
    ASSERT_NE(card.printWindow(), nullptr);
    card.printWindow()->close();
}

// The cards' print windows take the program's print templates from the
// template store registered under the class name of their kind; without one
// they still open, with no templates.
TEST_F(CardStoreTest, CardPrintWindowsOfferTheProgramsTemplatesOfTheirKind)
{
    auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WCLKPrintCalendarElementV2Model());
    ASSERT_TRUE(coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory));
    platform::ManagedObjectContext templates(coordinator);
    platform::ManagedObject *saved = templates.insertNewObjectForEntityForName(QStringLiteral("CEMonthTemplate"));
    saved->setValueForKey(QStringLiteral("Wall month"), QStringLiteral("name"));
    saved->setValueForKey(QStringLiteral("A4"), QStringLiteral("paperSize"));
    ASSERT_TRUE(templates.save());

    auto *context = manager->managedObjectContext();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(task, manager->primaryStore());
    task->setSummary(QStringLiteral("Taxes"));
    WBRKEvent *event = timed(QStringLiteral("Review"), paris(QDate(2026, 6, 3), 9), paris(QDate(2026, 6, 3), 10));
    WCLKTaskKeyNoteController taskCard;
    taskCard.setDisplayedTask(task);
    WCLKEventKeyNoteController eventCard;
    eventCard.setDisplayedEvent(event);

    const struct
    {
        const char *name;
        WCLKTaskKeyNoteController *card;
        QString registered;
        QStringList offered;
    } rows[] = {
        {"task card, task templates", &taskCard, QStringLiteral("WABTaskPrintModel"), {QStringLiteral("Wall month")}},
        {"task card, only event templates", &taskCard, QStringLiteral("WABEventPrintModel"), {}},
        {"event card, no templates", &eventCard, QStringLiteral("WABEventPrintModel"), {}},
        {"event card, only task templates", &eventCard, QStringLiteral("WABTaskPrintModel"), {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        platform::ClassRegistry::registerClass(row.registered, [&templates] { return &templates; });
        row.card->printActivated();
        platform::ClassRegistry::unregisterClass(row.registered);
        ASSERT_NE(row.card->printWindow(), nullptr) << "printing opens with or without templates";
        QStringList offered;
        for (platform::ManagedObject *object : row.card->printController()->templates())
            offered << object->valueForKey(QStringLiteral("name")).toString();
        EXPECT_EQ(offered, row.offered);
        row.card->printWindow()->close();
    }
}

TEST_F(CardStoreTest, TheZoneRowChoosesTheEventsTimeZone)
{
    WBRKEvent *event = timed(QStringLiteral("Call"), paris(QDate(2026, 6, 3), 9), paris(QDate(2026, 6, 3), 10));
    WCLKEventKeyNoteController card;
    card.setDisplayedEvent(event);
    EXPECT_EQ(card.detailsView()->viewForKey(QStringLiteral("dtstartTimezone")), nullptr) << "one zone row";
    QWidget *zone = card.detailsView()->viewForKey(QStringLiteral("dtendTimezone"));
    ASSERT_TRUE(zone);
    auto *combo = zone->findChild<QComboBox *>();
    ASSERT_TRUE(combo);
    // Read mode shows the zone and offers no choice.
    EXPECT_EQ(zone->property("zoneName").toString(), QStringLiteral("Europe/Paris"));
    EXPECT_FALSE(zone->isEnabled());

    const auto choose = [&](const QByteArray &id) {
        const int index = id.isEmpty() ? 0 : combo->findData(id);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    };
    ASSERT_TRUE(card.editEvent());
    EXPECT_TRUE(zone->isEnabled());
    choose("America/New_York");
    EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("Europe/Paris")) << "only the working copy changes";
    ASSERT_TRUE(card.endEditing(true));
    // Start and end both take the chosen zone.
    EXPECT_EQ(event->dtstartTimezone(), QStringLiteral("America/New_York"));
    EXPECT_EQ(event->dtendTimezone(), QStringLiteral("America/New_York"));
    EXPECT_FALSE(zone->isEnabled());

    // None: a floating event.
    ASSERT_TRUE(card.editEvent());
    choose({});
    ASSERT_TRUE(card.endEditing(true));
    EXPECT_EQ(event->dtstartTimezone(), QString());
    EXPECT_EQ(event->dtendTimezone(), QString());
}

// Both cards show the element's dates: a task's start and due date, an
// event's start and end in the event's own zone; the form edits them and
// the edit reaches the element on saving.
TEST_F(CardStoreTest, TheCardsShowAndEditTheirDates)
{
    const auto shown = [](WTKLabelDateRowView *row) {
        return QList<int>{row->yearField()->objectValue().toInt(), row->monthField()->objectValue().toInt(),
                          row->dayField()->objectValue().toInt()};
    };
    RecordingDocument document;
    WCLKWorkingCopy task(taskValues());
    WCLKTaskKeyNoteController taskCard;
    taskCard.setDocumentDelegate(&document);
    taskCard.setDisplayedTask(&task);
    const QImage taskView = galleryGrab(*taskCard.taskWindow());
    auto *due = qobject_cast<WTKLabelDateRowView *>(taskCard.detailsView()->viewForKey(kWBRKDueProperty));
    auto *start = qobject_cast<WTKLabelDateRowView *>(taskCard.detailsView()->viewForKey(kWBRKDTStartProperty));
    ASSERT_TRUE(due && start);
    EXPECT_FALSE(due->isHidden());
    EXPECT_EQ(shown(due), (QList<int>{2026, 5, 4}));
    EXPECT_TRUE(due->checkBoxButton()->isChecked());
    EXPECT_TRUE(start->isHidden()) << "no start date to show";
    ASSERT_TRUE(taskCard.editTask());
    const QImage taskEdit = galleryGrab(*taskCard.taskWindow());
    EXPECT_FALSE(start->isHidden()) << "the form offers the start date";
    EXPECT_FALSE(start->checkBoxButton()->isChecked());

    WBRKEvent *event = timed(QStringLiteral("Call"), paris(QDate(2026, 6, 3), 9), paris(QDate(2026, 6, 3), 10));
    WCLKEventKeyNoteController card;
    card.setDisplayedEvent(event);
    const QImage eventView = galleryGrab(*card.eventWindow());
    auto *from = qobject_cast<WTKLabelDateTimeRowView *>(card.detailsView()->viewForKey(kWBRKDTStartProperty));
    auto *to = qobject_cast<WTKLabelDateTimeRowView *>(card.detailsView()->viewForKey(kWBRKDTEndProperty));
    ASSERT_TRUE(from && to);
    EXPECT_FALSE(from->isHidden());
    EXPECT_FALSE(to->isHidden());
    EXPECT_EQ(shown(from), (QList<int>{2026, 6, 3}));
    EXPECT_EQ(from->minuteField()->objectValue().toInt(), 0);
    EXPECT_EQ(from->hourField()->objectValue().toInt() % 12, 9) << "in the event's zone";
    EXPECT_EQ(to->hourField()->objectValue().toInt() % 12, 10);

    ASSERT_TRUE(card.editEvent());
    const QImage eventEdit = galleryGrab(*card.eventWindow());
    ASSERT_TRUE(saveGalleryImage("calendar-card-dates", galleryRow({taskView, taskEdit, eventView, eventEdit})));
    EXPECT_FALSE(from->isHidden());
    EXPECT_FALSE(to->isHidden());
    from->minuteField()->setObjectValue(45);
    ASSERT_TRUE(platform::Binder::binding(from->minuteField(), "objectValue")->commit());
    EXPECT_EQ(event->dtstart(), paris(QDate(2026, 6, 3), 9)) << "only the working copy changes";
    ASSERT_TRUE(card.endEditing(true));
    EXPECT_EQ(event->dtstart(), paris(QDate(2026, 6, 3), 9).addSecs(45 * 60));
}

// A task's days are stored as 12:00 GMT, which lies in the next local day
// east of +12 and in the previous one west of -12: the card shows the days
// themselves in every zone.
TEST_F(CardStoreTest, TheTaskCardShowsItsOwnDaysInEveryZone)
{
    const auto shown = [](WTKLabelDateRowView *row) {
        return QList<int>{row->yearField()->objectValue().toInt(), row->monthField()->objectValue().toInt(),
                          row->dayField()->objectValue().toInt()};
    };
    const auto stored = [](int month, int day) { return QDateTime(QDate(2026, month, day), QTime(12, 0), QTimeZone::utc()); };
    for (const char *zone : kTaskDayZones) {
        WFKCalendar::setDefaultTimeZone(QTimeZone(zone));
        WCLKWorkingCopy task({{kWBRKSummaryProperty, QStringLiteral("Call Ann")},
                              {kWBRKDTStartProperty, stored(5, 4)},
                              {kWBRKDueProperty, stored(5, 14)}});
        WCLKTaskKeyNoteController card;
        card.setDisplayedTask(&task);
        auto *start = qobject_cast<WTKLabelDateRowView *>(card.detailsView()->viewForKey(kWBRKDTStartProperty));
        auto *due = qobject_cast<WTKLabelDateRowView *>(card.detailsView()->viewForKey(kWBRKDueProperty));
        ASSERT_TRUE(start && due);
        EXPECT_EQ(shown(start), (QList<int>{2026, 5, 4})) << zone;
        EXPECT_EQ(shown(due), (QList<int>{2026, 5, 14})) << zone;
        ASSERT_TRUE(card.editTask());
        EXPECT_EQ(shown(due), (QList<int>{2026, 5, 14})) << zone << ": the form shows the same day";
        EXPECT_TRUE(card.endEditing(false));
    }
}

// A start moved in the window takes the event's alarm at a fixed time along:
// it stays an hour before the start.
TEST_F(CardStoreTest, AStartMovedInTheWindowTakesAnAlarmAtAFixedTimeAlong)
{
    WBRKEvent *event = timed(QStringLiteral("Dentist"), paris(QDate(2026, 6, 3), 9), paris(QDate(2026, 6, 3), 10));
    auto *context = manager->managedObjectContext();
    auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    context->assignObjectToPersistentStore(alarm, manager->primaryStore());
    alarm->setTriggerDateTime(paris(QDate(2026, 6, 3), 8));
    event->addAlarmsObject(alarm);
    WCLKEventKeyNoteController card;
    card.setDisplayedEvent(event);
    ASSERT_TRUE(card.editEvent());
    auto *from = qobject_cast<WTKLabelDateTimeRowView *>(card.detailsView()->viewForKey(kWBRKDTStartProperty));
    ASSERT_TRUE(from);
    from->dayField()->setObjectValue(5);
    ASSERT_TRUE(platform::Binder::binding(from->dayField(), "objectValue")->commit());
    ASSERT_TRUE(card.endEditing(true));
    ASSERT_EQ(event->dtstart(), paris(QDate(2026, 6, 5), 9));
    EXPECT_EQ(alarm->triggerDateTime(), paris(QDate(2026, 6, 5), 8));
    EXPECT_EQ(alarm->fireDateTime(), paris(QDate(2026, 6, 5), 8));
}

// With several attendees and an alarm, in view and in edit mode, no row of
// the card's inspector is drawn over another (each attendee has a row of
// its own above the alarms' title).
TEST(CardTest, RowsOfAttendeesAndAlarmsDoNotOverlap)
{
    const QVariantMap ann = attendee(QStringLiteral("ann@example.org"), QStringLiteral("Ann"), 20019);
    const QVariantMap bob = attendee(QStringLiteral("bob@example.org"));
    const QVariantMap cy = attendee(QStringLiteral("cy@example.org"));
    const QVariantMap alarm = hourBeforeAlarm();
    RecordingDocument document;
    WCLKWorkingCopy task({{kWBRKSummaryProperty, QStringLiteral("Plan")},
                          {kWBRKDueProperty, QDateTime(QDate(2026, 5, 4), QTime(0, 0))},
                          {kWBRKAttendeesProperty, QVariantList{ann, bob, cy}},
                          {kWBRKAlarmsProperty, QVariantList{alarm}}});
    WCLKTaskKeyNoteController card;
    card.setDocumentDelegate(&document);
    card.setDisplayedTask(&task);
    const auto overlaps = [&card] {
        QStringList found;
        QList<QWidget *> shown;
        for (QObject *child : card.detailsView()->detailsView()->children())
            if (auto *row = qobject_cast<WTKRowView *>(child); row && !row->isHidden() && row->height() > 1)
                shown << row;
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    found << QStringLiteral("%1 over %2")
                                 .arg(QString::fromLatin1(shown[i]->metaObject()->className()),
                                      QString::fromLatin1(shown[j]->metaObject()->className()));
        return found;
    };
    const QImage view = galleryGrab(*card.taskWindow());
    EXPECT_EQ(overlaps(), QStringList()) << "view";
    card.editTask();
    const QImage edit = galleryGrab(*card.taskWindow());
    EXPECT_EQ(overlaps(), QStringList()) << "edit";
    ASSERT_TRUE(saveGalleryImage("calendar-card-attendees", galleryRow({view, edit})));
}
