#include "WBRKCalendarModel.h"

#include <tuple>

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCategory.h"
#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKInvitation.h"
#include "WBRKModificationInfo.h"
#include "WBRKOrganizer.h"
#include "WBRKPartStatus.h"
#include "WBRKSubscribeInfo.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoSmartGroup.h"

#include "platform/foundation/Log.h"

using namespace platform;

namespace {

AttributeDescription text(const QString &name, bool indexed = false)
{
    return {.name = name, .type = AttributeType::String, .indexed = indexed};
}

AttributeDescription date(const QString &name, bool indexed = false)
{
    return {.name = name, .type = AttributeType::Date, .indexed = indexed};
}

AttributeDescription integer(const QString &name)
{
    return {.name = name, .type = AttributeType::Integer32};
}

// A flag that reads NO until it is set; an indexed one is looked up by the
// few rows that have it set, not by reading every row.
AttributeDescription flag(const QString &name, bool indexed = false)
{
    return {.name = name, .type = AttributeType::Boolean, .defaultValue = false, .indexed = indexed};
}

// A flag whose absence means something of its own (read by its class).
AttributeDescription optionalFlag(const QString &name)
{
    return {.name = name, .type = AttributeType::Boolean};
}

RelationshipDescription toOne(const QString &name, const QString &destination, const QString &inverse,
                              DeleteRule rule = DeleteRule::Nullify)
{
    return {.name = name, .destination = destination, .inverse = inverse, .toMany = false, .deleteRule = rule};
}

RelationshipDescription toMany(const QString &name, const QString &destination, const QString &inverse,
                               DeleteRule rule = DeleteRule::Nullify)
{
    return {.name = name, .destination = destination, .inverse = inverse, .toMany = true, .deleteRule = rule};
}

// The relationships the task and the event share, each with the owner's own
// inverse key ("todo" or "event", "todos" or "events").
void addElementRelationships(ManagedObjectModel::EntityBuilder &entity, const QString &owner, const QString &owners)
{
    entity.addRelationship(toMany(QStringLiteral("attendees"), QStringLiteral("Attendee"), owner, DeleteRule::Cascade))
        .addRelationship(toMany(QStringLiteral("alarms"), QStringLiteral("Alarm"), owner, DeleteRule::Cascade))
        .addRelationship(toMany(QStringLiteral("exdates"), QStringLiteral("ExDate"), owner, DeleteRule::Cascade))
        .addRelationship(toMany(QStringLiteral("categories"), QStringLiteral("Category"), owners))
        .addRelationship(toMany(QStringLiteral("projects"), QStringLiteral("Project"), owners))
        .addRelationship(toOne(QStringLiteral("organizer"), QStringLiteral("Organizer"), owners))
        .addRelationship(toOne(QStringLiteral("subscribeInfo"), QStringLiteral("SubscribeInfo"), owners))
        .addRelationship(toMany(QStringLiteral("modificationInfos"), QStringLiteral("ModificationInfo"), owner,
                                DeleteRule::Cascade))
        .addRelationship(toMany(QStringLiteral("invitations"), QStringLiteral("Invitation"), owner,
                                DeleteRule::Cascade));
}

// Records that hang off one task or one event.
void addOwners(ManagedObjectModel::EntityBuilder &entity, const QString &inverse)
{
    entity.addRelationship(toOne(QStringLiteral("todo"), QStringLiteral("Todo"), inverse))
        .addRelationship(toOne(QStringLiteral("event"), QStringLiteral("Event"), inverse));
}

void addGroupAttributes(ManagedObjectModel::EntityBuilder &entity)
{
    entity.addAttribute(text(QStringLiteral("name")))
        .addAttribute(flag(QStringLiteral("isEditable")))
        .addAttribute({.name = QStringLiteral("order"), .type = AttributeType::Integer16, .defaultValue = 0})
        .addAttribute(flag(QStringLiteral("isSelectable")))
        .addAttribute(text(QStringLiteral("search")))
        .addAttribute(text(QStringLiteral("reference")))
        .addAttribute(text(QStringLiteral("refUID")));
}

void addSmartGroupAttributes(ManagedObjectModel::EntityBuilder &entity)
{
    entity.addAttribute(text(QStringLiteral("filterPredicateFormat")))
        .addAttribute(optionalFlag(QStringLiteral("conjonction")))
        .addAttribute({.name = QStringLiteral("predicateData"), .type = AttributeType::Binary});
}

void addTemplate(ManagedObjectModel &model, const QString &name, const QString &entity, const QString &format = {})
{
    QString problem;
    FetchRequest request(entity);
    if (!format.isEmpty()) {
        request.predicate = Predicate::predicateWithFormat(format, {}, &problem);
        if (!request.predicate.isValid())
            log(QStringLiteral("WBRKCalendarModel: template %1 does not parse: %2").arg(name, problem));
    }
    model.setFetchRequestTemplate(name, request);
}

void addTemplates(ManagedObjectModel &model)
{
    const QString todo = QStringLiteral("Todo");
    const QString event = QStringLiteral("Event");
    // Occurrences whose start lies in the range, then the tasks or events
    // themselves (the stores replace a source by its occurrences).
    const QString occurrencesStarting = QStringLiteral("isRecurrence == 1 AND dtstart >= $leftdate AND dtstart <= $rightdate");
    const QString startingNotRecurring = QStringLiteral(
        "isRecurrence == 0 AND hasRecurrenceRule == 0 AND dtstart >= $leftdate AND dtstart <= $rightdate");

    // Shared by both stores: each store file holds only its own kind.
    addTemplate(model, QStringLiteral("findAlarmsSinceDate"), QStringLiteral("Alarm"), QStringLiteral("fireDateTime >= $date"));
    addTemplate(model, QStringLiteral("findCategoryWithUniqueId"), QStringLiteral("Category"), QStringLiteral("uniqueId == $uid"));

    // Task store.
    addTemplate(model, QStringLiteral("findRecurStartDate"), todo, occurrencesStarting);
    addTemplate(model, QStringLiteral("findStartDate"), todo, startingNotRecurring);
    addTemplate(model, QStringLiteral("findTaskWithUniqueId"), todo, QStringLiteral("uniqueId == $uid"));
    addTemplate(model, QStringLiteral("findAllTasks"), todo);
    addTemplate(model, QStringLiteral("findAllSpotlightedTasks"), todo, QStringLiteral("isSpotlighted == 1"));
    // Run on the trash store file, whose tasks are all trashed ones.
    addTemplate(model, QStringLiteral("findAllTrashedTasks"), todo);
    addTemplate(model, QStringLiteral("findTaskSmartFilters"), QStringLiteral("TodoSmartGroup"));
    addTemplate(model, QStringLiteral("findAllRecurTasks"), todo, QStringLiteral("hasRecurrenceRule == 1 AND isRecurrence == 0"));
    addTemplate(model, QStringLiteral("findAllInvitTasks"), todo, QStringLiteral("isInvitation == 1"));

    // Event store.
    addTemplate(model, QStringLiteral("findAllEvents"), event);
    addTemplate(model, QStringLiteral("findAllRecurEvents"), event, QStringLiteral("hasRecurrenceRule == 1 AND isRecurrence == 0"));
    addTemplate(model, QStringLiteral("findAllInvitEvents"), event, QStringLiteral("isInvitation == 1"));
    addTemplate(model, QStringLiteral("findAllSpotlightedEvents"), event, QStringLiteral("isSpotlighted == 1"));
    addTemplate(model, QStringLiteral("findEventSmartFilters"), QStringLiteral("EventSmartGroup"));
    addTemplate(model, QStringLiteral("findEventWithUniqueId"), event, QStringLiteral("uniqueId == $uid"));
    const QString uncompleted = QStringLiteral(" AND status != 10031 AND status != 10033");
    addTemplate(model, QStringLiteral("findRecurUncompletedEventsStartDate"), event, occurrencesStarting + uncompleted);
    addTemplate(model, QStringLiteral("findUncompletedEventsStartDate"), event, startingNotRecurring + uncompleted);
    addTemplate(model, QStringLiteral("findRecurUncompletedEventsDueDate"), event,
                QStringLiteral("isRecurrence == 1 AND dtend >= $leftdate AND dtend <= $rightdate") + uncompleted);
    addTemplate(model, QStringLiteral("findUncompletedEventsDueDate"), event,
                QStringLiteral("isRecurrence == 0 AND hasRecurrenceRule == 0 AND dtend >= $leftdate AND dtend <= $rightdate")
                    + uncompleted);
}

std::shared_ptr<ManagedObjectModel> buildModel()
{
    auto model = std::make_shared<ManagedObjectModel>();

    // The abstract calendar element: tasks and events share its table.
    model->addEntity(QStringLiteral("CalendarElement"), {}, true)
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("summary")))
        .addAttribute(text(QStringLiteral("note")))
        .addAttribute(text(QStringLiteral("location")))
        .addAttribute(text(QStringLiteral("url")))
        .addAttribute(integer(QStringLiteral("status")))
        .addAttribute(integer(QStringLiteral("priority")))
        .addAttribute(integer(QStringLiteral("sequence")))
        .addAttribute(text(QStringLiteral("type")))
        .addAttribute(date(QStringLiteral("dtstart"), true))
        .addAttribute(date(QStringLiteral("dtstamp")))
        .addAttribute(date(QStringLiteral("completedDate")))
        .addAttribute(integer(QStringLiteral("percentComplete")))
        .addAttribute(text(QStringLiteral("recurrence")))
        .addAttribute(date(QStringLiteral("recurrenceId")))
        .addAttribute(date(QStringLiteral("recurrenceRefDate")))
        .addAttribute(text(QStringLiteral("primaryCategoryId")))
        .addAttribute(optionalFlag(QStringLiteral("isPrivate")))
        .addAttribute(flag(QStringLiteral("sendUpdate")))
        .addAttribute(flag(QStringLiteral("sendInvitation")))
        .addAttribute(flag(QStringLiteral("sendStatus")))
        .addAttribute(text(QStringLiteral("source")))
        .addAttribute(text(QStringLiteral("sourceName")))
        .addAttribute(flag(QStringLiteral("isRecurrence")))
        // The sources of occurrences are fetched on every change of the
        // periods shown, among thousands of tasks and events without a rule.
        .addAttribute(flag(QStringLiteral("hasRecurrenceRule"), true))
        // The never-ending sources are looked for at the first period shown
        // (then kept), among the same thousands.
        .addAttribute(flag(QStringLiteral("isInfiniteRecurrenceRule"), true))
        .addAttribute(flag(QStringLiteral("isIcsDetached")))
        .addAttribute(flag(QStringLiteral("isSpotlighted")))
        // The pending invitations are looked for whenever a list opens,
        // among thousands of elements that are none.
        .addAttribute(flag(QStringLiteral("isInvitation"), true))
        .addAttribute(flag(QStringLiteral("isNewInvitation")))
        .addAttribute(flag(QStringLiteral("isReply")))
        .addAttribute(flag(QStringLiteral("isAnswered")))
        // How many files are attached to the task or event (empty for none):
        // the attachment model keeps it, the lists and calendar views show it.
        .addAttribute(integer(QStringLiteral("attachments")));

    auto todo = model->addEntity(QStringLiteral("Todo"), QStringLiteral("CalendarElement"));
    todo.addAttribute(date(QStringLiteral("due"), true))
        .addAttribute(text(QStringLiteral("rdates")))
        .addRelationship(toOne(QStringLiteral("parent"), QStringLiteral("Todo"), QStringLiteral("children")))
        .addRelationship(toMany(QStringLiteral("children"), QStringLiteral("Todo"), QStringLiteral("parent")))
        .addRelationship(toOne(QStringLiteral("replytodo"), QStringLiteral("ReplyTodo"), QStringLiteral("todo"),
                               DeleteRule::Cascade))
        .addRelationship(toOne(QStringLiteral("todo"), QStringLiteral("Todo"), QStringLiteral("recurtodos")))
        .addRelationship(toMany(QStringLiteral("recurtodos"), QStringLiteral("Todo"), QStringLiteral("todo"),
                                DeleteRule::Cascade));
    addElementRelationships(todo, QStringLiteral("todo"), QStringLiteral("todos"));

    auto event = model->addEntity(QStringLiteral("Event"), QStringLiteral("CalendarElement"));
    event.addAttribute(date(QStringLiteral("dtend")))
        .addAttribute(text(QStringLiteral("dtstartTimezone")))
        .addAttribute(text(QStringLiteral("dtendTimezone")))
        .addAttribute(text(QStringLiteral("timezoneDefinition")))
        .addAttribute(text(QStringLiteral("rdates")))
        .addAttribute(flag(QStringLiteral("allDay")))
        .addAttribute(flag(QStringLiteral("isBirthday")))
        .addRelationship(toOne(QStringLiteral("replyevent"), QStringLiteral("ReplyEvent"), QStringLiteral("event"),
                               DeleteRule::Cascade))
        .addRelationship(toOne(QStringLiteral("event"), QStringLiteral("Event"), QStringLiteral("recurevents")))
        .addRelationship(toMany(QStringLiteral("recurevents"), QStringLiteral("Event"), QStringLiteral("event"),
                                DeleteRule::Cascade));
    addElementRelationships(event, QStringLiteral("event"), QStringLiteral("events"));

    // The record of one answer received for an event or a task: who answered
    // what, and when. The answering reply copy (an element with isReply) owns it.
    for (const auto &[entity, owner, inverse] :
         {std::tuple{QStringLiteral("ReplyEvent"), QStringLiteral("Event"), QStringLiteral("replyevent")},
          std::tuple{QStringLiteral("ReplyTodo"), QStringLiteral("Todo"), QStringLiteral("replytodo")}}) {
        model->addEntity(entity)
            .addAttribute(text(QStringLiteral("refUniqueId")))
            .addAttribute(date(QStringLiteral("recievedDate")))
            .addAttribute(text(QStringLiteral("attendeeEmail")))
            .addAttribute(text(QStringLiteral("attendeeUniqueId")))
            .addAttribute(integer(QStringLiteral("attendeePartStatus")))
            .addRelationship(toOne(owner.toLower(), owner, inverse));
    }

    auto alarm = model->addEntity(QStringLiteral("Alarm"));
    alarm.addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(integer(QStringLiteral("mode")))
        .addAttribute(text(QStringLiteral("email")))
        .addAttribute(text(QStringLiteral("audioPath")))
        .addAttribute(text(QStringLiteral("filePath")))
        .addAttribute(text(QStringLiteral("triggerDuration")))
        .addAttribute(flag(QStringLiteral("triggerRelatedToEnd")))
        .addAttribute(date(QStringLiteral("triggerDateTime")))
        .addAttribute(date(QStringLiteral("fireDateTime"), true))
        .addAttribute(flag(QStringLiteral("fired")))
        .addAttribute(date(QStringLiteral("modificationDate")));
    addOwners(alarm, QStringLiteral("alarms"));

    auto attendee = model->addEntity(QStringLiteral("Attendee"));
    attendee.addAttribute(text(QStringLiteral("uniqueId"), true))
        .addAttribute(text(QStringLiteral("email")))
        .addAttribute(text(QStringLiteral("cn")))
        .addAttribute(integer(QStringLiteral("role")))
        .addAttribute(integer(QStringLiteral("partStatus")))
        .addAttribute(optionalFlag(QStringLiteral("rsvp")))
        .addAttribute(optionalFlag(QStringLiteral("invalidEmail")))
        .addAttribute(date(QStringLiteral("modificationDate")))
        .addRelationship(toOne(QStringLiteral("delegatefrom"), QStringLiteral("Attendee"), QStringLiteral("delegateto")))
        .addRelationship(toOne(QStringLiteral("delegateto"), QStringLiteral("Attendee"), QStringLiteral("delegatefrom")))
        .addRelationship(toMany(QStringLiteral("sentByOrganizers"), QStringLiteral("Organizer"), QStringLiteral("sentBy")));
    addOwners(attendee, QStringLiteral("attendees"));

    auto exdate = model->addEntity(QStringLiteral("ExDate"));
    exdate.addAttribute(date(QStringLiteral("date")));
    addOwners(exdate, QStringLiteral("exdates"));

    model->addEntity(QStringLiteral("Category"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addRelationship(toMany(QStringLiteral("todos"), QStringLiteral("Todo"), QStringLiteral("categories")))
        .addRelationship(toMany(QStringLiteral("events"), QStringLiteral("Event"), QStringLiteral("categories")));

    model->addEntity(QStringLiteral("Project"))
        .addAttribute(text(QStringLiteral("uniqueId"), true))
        .addRelationship(toMany(QStringLiteral("todos"), QStringLiteral("Todo"), QStringLiteral("projects")))
        .addRelationship(toMany(QStringLiteral("events"), QStringLiteral("Event"), QStringLiteral("projects")));

    model->addEntity(QStringLiteral("Organizer"))
        .addAttribute(text(QStringLiteral("uniqueId")))
        .addAttribute(text(QStringLiteral("email")))
        .addAttribute(text(QStringLiteral("cn")))
        .addAttribute(optionalFlag(QStringLiteral("invalidEmail")))
        .addRelationship(toOne(QStringLiteral("sentBy"), QStringLiteral("Attendee"), QStringLiteral("sentByOrganizers")))
        .addRelationship(toMany(QStringLiteral("todos"), QStringLiteral("Todo"), QStringLiteral("organizer")))
        .addRelationship(toMany(QStringLiteral("events"), QStringLiteral("Event"), QStringLiteral("organizer")));

    model->addEntity(QStringLiteral("PartStatus")).addAttribute(integer(QStringLiteral("value")));

    model->addEntity(QStringLiteral("SubscribeInfo"))
        .addAttribute(text(QStringLiteral("summary")))
        .addAttribute(text(QStringLiteral("url")))
        .addAttribute(text(QStringLiteral("note")))
        .addAttribute(date(QStringLiteral("lastUpdate")))
        .addAttribute(optionalFlag(QStringLiteral("autorefresh")))
        .addAttribute(optionalFlag(QStringLiteral("removeAlarms")))
        .addAttribute(optionalFlag(QStringLiteral("removeTodos")))
        .addRelationship(toMany(QStringLiteral("todos"), QStringLiteral("Todo"), QStringLiteral("subscribeInfo")))
        .addRelationship(toMany(QStringLiteral("events"), QStringLiteral("Event"), QStringLiteral("subscribeInfo")));

    auto modification = model->addEntity(QStringLiteral("ModificationInfo"));
    modification.addAttribute(text(QStringLiteral("modifierUniqueId")))
        .addAttribute(text(QStringLiteral("versionInfo")))
        .addAttribute(date(QStringLiteral("date")));
    addOwners(modification, QStringLiteral("modificationInfos"));

    auto invitation = model->addEntity(QStringLiteral("Invitation"));
    invitation.addAttribute(text(QStringLiteral("summary")))
        .addAttribute(text(QStringLiteral("emailFilePath")))
        .addAttribute(date(QStringLiteral("date")));
    addOwners(invitation, QStringLiteral("invitations"));

    // Groups of the task and event browsers.
    auto todoGroup = model->addEntity(QStringLiteral("TodoGroup"));
    addGroupAttributes(todoGroup);
    model->addEntity(QStringLiteral("EventGroup"), QStringLiteral("TodoGroup"));
    auto todoSmartGroup = model->addEntity(QStringLiteral("TodoSmartGroup"), QStringLiteral("TodoGroup"));
    addSmartGroupAttributes(todoSmartGroup);
    auto eventSmartGroup = model->addEntity(QStringLiteral("EventSmartGroup"), QStringLiteral("EventGroup"));
    addSmartGroupAttributes(eventSmartGroup);

    model->registerClass<WBRKTodo>(QStringLiteral("Todo"));
    model->registerClass<WBRKEvent>(QStringLiteral("Event"));
    model->registerClass<WBRKAlarm>(QStringLiteral("Alarm"));
    model->registerClass<WBRKAttendee>(QStringLiteral("Attendee"));
    model->registerClass<WBRKDate>(QStringLiteral("ExDate"));
    model->registerClass<WBRKCategory>(QStringLiteral("Category"));
    model->registerClass<WBRKOrganizer>(QStringLiteral("Organizer"));
    model->registerClass<WBRKPartStatus>(QStringLiteral("PartStatus"));
    model->registerClass<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    model->registerClass<WBRKModificationInfo>(QStringLiteral("ModificationInfo"));
    model->registerClass<WBRKInvitation>(QStringLiteral("Invitation"));
    model->registerClass<WBRKTodoGroup>(QStringLiteral("TodoGroup"));
    model->registerClass<WBRKEventGroup>(QStringLiteral("EventGroup"));
    model->registerClass<WBRKTodoSmartGroup>(QStringLiteral("TodoSmartGroup"));
    model->registerClass<WBRKEventSmartGroup>(QStringLiteral("EventSmartGroup"));

    addTemplates(*model);
    return model;
}

} // namespace

namespace WBRKCalendarModel {

std::shared_ptr<ManagedObjectModel> newModel()
{
    return buildModel();
}

std::shared_ptr<const ManagedObjectModel> model()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = [] {
        std::shared_ptr<ManagedObjectModel> built = buildModel();
        QString problem;
        if (!built->finish(&problem))
            log(QStringLiteral("WBRKCalendarModel: the calendar model is inconsistent: %1").arg(problem));
        return built;
    }();
    return shared;
}

} // namespace WBRKCalendarModel
