#include "WABInvitationScanner.h"
#include "WABInvitationFlags.h"

#include "WABItipText.h"

#include "WABLinkManager.h"
#include "WABServices.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <libical/ical.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace {

// The two element kinds the scan treats alike.
struct Kind
{
    bool isTask = false;
    icalcomponent_kind componentKind = ICAL_VEVENT_COMPONENT;
    QString entity;
    QString replyEntity;
    QString replyKey;
    QString replyOwnerKey;
    QStringList copiedKeys;
    QString noun;
    std::function<WBRKCalendarElement *(const QString &)> findSource;
    std::function<QList<WBRKCalendarElement *>(WBRKCalendarElement *)> candidates;
    std::function<void(WBRKCalendarElement *, icalcomponent *, bool log)> load;
    std::function<void(WBRKCalendarElement *)> resetAsInvitation;
    // Makes the occurrence of an invitation at one instant, beside those made
    // already; none for tasks.
    std::function<void(WBRKCalendarElement *, const QDateTime &)> expandAt;
    std::function<WBRKCalendarElement *(WBRKCalendarElement *)> detach;
    std::function<platform::ManagedObjectContext *()> context;
    std::function<platform::PersistentStore *()> primaryStore;
    std::function<bool()> save;
    QString windowController;
    const char *reloadOperation = nullptr;
};

QString stringProperty(icalcomponent *component, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return {};
    const char *text = icalproperty_get_value_as_string(property);
    return text ? QString::fromUtf8(text) : QString();
}

QString sentByOf(icalproperty *property)
{
    icalparameter *p = icalproperty_get_first_parameter(property, ICAL_SENTBY_PARAMETER);
    const char *text = p ? icalparameter_get_sentby(p) : nullptr;
    return text ? WABItipText::address(QString::fromUtf8(text)) : QString();
}

QString partStatOf(icalproperty *property)
{
    icalparameter *p = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER);
    if (!p)
        return {};
    const icalparameter_partstat value = icalparameter_get_partstat(p);
    if (value == ICAL_PARTSTAT_X || value == ICAL_PARTSTAT_NONE)
        return {};
    const char *text = icalparameter_enum_to_string(int(value));
    return text ? QString::fromUtf8(text) : QString();
}

std::optional<int> sequenceOf(icalcomponent *component)
{
    if (!icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY))
        return std::nullopt;
    return icalcomponent_get_sequence(component);
}

QDateTime dtstampOf(icalcomponent *component)
{
    if (!icalcomponent_get_first_property(component, ICAL_DTSTAMP_PROPERTY))
        return {};
    return WBRKSchedulingMessages::localDateOfTime(icalcomponent_get_dtstamp(component));
}

// The instant of a date-time: UTC and zoned times as such, floating ones
// and dates as the calendar kit reads them.
QDateTime instantOf(const icaltimetype &time)
{
    if (!time.is_date && (icaltime_is_utc(time) || icaltime_get_timezone(time)))
        return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, icaltime_get_timezone(time)), Qt::UTC);
    return WBRKSchedulingMessages::localDateOfTime(time);
}

// The occurrence of `source` a RECURRENCE-ID names, in the form its
// occurrences keep theirs: an all-day series names a day by its noon GMT, a
// floating one keeps its wall-clock fields as GMT; anything else is the
// instant written.
QDateTime occurrenceIdIn(const WBRKCalendarElement *source, const icaltimetype &time)
{
    const auto *series = qobject_cast<const WBRKEvent *>(source);
    const bool zoned = icaltime_is_utc(time) || icaltime_get_timezone(time);
    const QDate day(time.year, time.month, time.day);
    if (series && series->allDay() && !icaltime_is_utc(time))
        return QDateTime(day, QTime(12, 0), QTimeZone::utc());
    if (series && series->isFloating() && !time.is_date && !zoned)
        return QDateTime(day, QTime(time.hour, time.minute), QTimeZone::utc());
    return instantOf(time);
}

// The element keeps the stamp of the message it was last filled from (the
// flags set after loading would otherwise stamp it with the present time),
// so that later messages are ordered against the organizer's own stamps.
void keepMessageStamp(WBRKCalendarElement *element, icalcomponent *component)
{
    const QDateTime stamp = dtstampOf(component);
    if (stamp.isValid())
        element->setDtstamp(stamp);
}

// Whether the component is older than what the element holds: a lower
// SEQUENCE, or the same one with an earlier DTSTAMP.
bool isOlderThanStored(icalcomponent *component, const WBRKCalendarElement *element)
{
    const int stored = element->sequence().isValid() ? element->sequence().toInt() : 0;
    const int incoming = sequenceOf(component).value_or(0);
    if (incoming != stored)
        return incoming < stored;
    const QDateTime incomingStamp = dtstampOf(component);
    const QDateTime storedStamp = element->dtstamp();
    return incomingStamp.isValid() && storedStamp.isValid() && incomingStamp < storedStamp;
}

// The organizer's address and the SENT-BY it names, from a component.
struct Organizer
{
    QString address;
    QString sentBy;
};

Organizer organizerOf(icalcomponent *component)
{
    Organizer organizer;
    if (icalproperty *property = icalcomponent_get_first_property(component, ICAL_ORGANIZER_PROPERTY)) {
        if (const char *value = icalproperty_get_organizer(property))
            organizer.address = WABItipText::address(QString::fromUtf8(value));
        organizer.sentBy = sentByOf(property);
    }
    return organizer;
}

// Whether the message came from `address` or from a delegate the message
// itself named as its SENT-BY (never one made from an EMAIL parameter).
bool cameFrom(const WABInvitationOrigin &origin, const QString &address, const QString &sentBy)
{
    if (origin.userApproved)
        return true;
    if (address.isEmpty() && sentBy.isEmpty())
        return false;
    for (const QString &sender : origin.senderAddresses) {
        const QString from = WABItipText::address(sender);
        if (from.isEmpty())
            continue;
        if (from == address)
            return true;
        if (!sentBy.isEmpty() && from == sentBy && origin.genuineSentBy.contains(sentBy))
            return true;
    }
    return false;
}

QString firstSender(const WABInvitationOrigin &origin)
{
    return origin.senderAddresses.isEmpty() ? QString() : WABItipText::address(origin.senderAddresses.first());
}

int statusCode(const QString &partStat, bool isTask)
{
    static const QStringList all{QStringLiteral("ACCEPTED"), QStringLiteral("DECLINED"),
                                 QStringLiteral("TENTATIVE"), QStringLiteral("DELEGATED"),
                                 QStringLiteral("COMPLETED"), QStringLiteral("IN-PROCESS")};
    const int index = int(all.indexOf(partStat.trimmed().toUpper()));
    if (index < 0 || (!isTask && index > 3))
        return 0;
    return WBRKPartStatusAccepted + index;
}

void logLine(const QString &text)
{
    platform::log(QStringLiteral("WABCalendarController: ") + text);
}

QString describeComponent(const QString &method, icalcomponent *component)
{
    const std::optional<int> sequence = sequenceOf(component);
    return QStringLiteral("%1 UID=%2 SEQUENCE=%3")
        .arg(method, stringProperty(component, ICAL_UID_PROPERTY),
             sequence ? QString::number(*sequence) : QStringLiteral("-"));
}

QList<icalcomponent *> componentsOf(icalcomponent *calendar, icalcomponent_kind kind)
{
    QList<icalcomponent *> list;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, kind); c;
         c = icalcomponent_get_next_component(calendar, kind)) {
        if (!stringProperty(c, ICAL_UID_PROPERTY).isEmpty())
            list << c;
    }
    return list;
}

} // namespace

struct WABInvitationScanner::Pass
{
    QList<platform::ManagedObject *> touched;
    bool saveTasks = false;
    bool saveEvents = false;
    QList<Kind> kinds; // tasks first, then events
};

WABInvitationScanner::WABInvitationScanner(WBRKEventManager *events, WBRKTodoManager *tasks)
    : userIdentity([] { return WABUserIdentity::fromMeCard(); }),
      linkRecord([](platform::ManagedObject *record, const QList<platform::ManagedObject *> &elements) {
          if (WABLinkManager *links = WABLinkManager::sharedInstance())
              links->link(record, elements);
      }),
      m_events(events),
      m_tasks(tasks)
{
}

namespace {

QList<Kind> makeKinds(WBRKEventManager *events, WBRKTodoManager *tasks)
{
    QList<Kind> kinds;
    if (tasks) {
        Kind k;
        k.isTask = true;
        k.componentKind = ICAL_VTODO_COMPONENT;
        k.entity = QStringLiteral("Todo");
        k.replyEntity = QStringLiteral("ReplyTodo");
        k.replyKey = QStringLiteral("replytodo");
        k.replyOwnerKey = QStringLiteral("todo");
        k.copiedKeys = {QStringLiteral("dtstart"), QStringLiteral("due"), QStringLiteral("summary"),
                        QStringLiteral("dtstamp")};
        k.noun = QStringLiteral("task");
        k.findSource = [tasks](const QString &uid) -> WBRKCalendarElement * {
            return tasks->findSourceTaskWithUniqueId(uid);
        };
        k.candidates = [](WBRKCalendarElement *source) {
            QList<WBRKCalendarElement *> list;
            auto *task = static_cast<WBRKTodo *>(source);
            for (WBRKTodo *t : task->recurtodos())
                list << t;
            for (WBRKTodo *t : task->occurences())
                if (!list.contains(t))
                    list << t;
            return list;
        };
        k.load = [tasks](WBRKCalendarElement *element, icalcomponent *component, bool log) {
            WBRKElementIcal::read(*static_cast<WBRKTodo *>(element), component, tasks->primaryStore(),
                { .withAlarms = false, .withCategory = false, .enableLog = log });
        };
        k.resetAsInvitation = [tasks](WBRKCalendarElement *element) {
            tasks->resetRecurrenceForTask(static_cast<WBRKTodo *>(element), { .type = 3 });
        };
        k.detach = [tasks](WBRKCalendarElement *occurrence) -> WBRKCalendarElement * {
            return tasks->detachFromSource(static_cast<WBRKTodo *>(occurrence));
        };
        k.context = [tasks]() -> platform::ManagedObjectContext * { return tasks->managedObjectContext(); };
        k.primaryStore = [tasks] { return tasks->primaryStore(); };
        k.save = [tasks] { return tasks->saveToArchive(); };
        k.windowController = QStringLiteral("WABTaskLocalWindowController");
        k.reloadOperation = "reloadWindowFromTask";
        kinds << k;
    }
    if (events) {
        Kind k;
        k.componentKind = ICAL_VEVENT_COMPONENT;
        k.entity = QStringLiteral("Event");
        k.replyEntity = QStringLiteral("ReplyEvent");
        k.replyKey = QStringLiteral("replyevent");
        k.replyOwnerKey = QStringLiteral("event");
        k.copiedKeys = {QStringLiteral("dtstart"), QStringLiteral("dtstartTimezone"), QStringLiteral("dtend"),
                        QStringLiteral("dtendTimezone"), QStringLiteral("summary"), QStringLiteral("dtstamp")};
        k.noun = QStringLiteral("event");
        k.findSource = [events](const QString &uid) -> WBRKCalendarElement * {
            return events->findSourceEventWithUniqueId(uid);
        };
        k.candidates = [](WBRKCalendarElement *source) {
            QList<WBRKCalendarElement *> list;
            auto *event = static_cast<WBRKEvent *>(source);
            for (WBRKEvent *e : event->recurevents())
                list << e;
            for (WBRKEvent *e : event->occurences())
                if (!list.contains(e))
                    list << e;
            return list;
        };
        k.load = [events](WBRKCalendarElement *element, icalcomponent *component, bool log) {
            WBRKElementIcal::read(*static_cast<WBRKEvent *>(element), component, events->primaryStore(),
                { .withAlarms = false, .withCategory = false, .enableLog = log });
        };
        k.resetAsInvitation = [events](WBRKCalendarElement *element) {
            events->resetRecurrenceForEvent(static_cast<WBRKEvent *>(element), { .type = 3 });
        };
        k.expandAt = [events](WBRKCalendarElement *element, const QDateTime &instant) {
            events->resetRecurrenceForEvent(static_cast<WBRKEvent *>(element),
                { .type = 3,
                    .updateNotNewOccurences = false,
                    .windows = WBRKDayWindows::between({ { instant, instant } }) });
        };
        k.detach = [events](WBRKCalendarElement *occurrence) -> WBRKCalendarElement * {
            return events->detachFromSource(static_cast<WBRKEvent *>(occurrence));
        };
        k.context = [events]() -> platform::ManagedObjectContext * { return events->managedObjectContext(); };
        k.primaryStore = [events] { return events->primaryStore(); };
        k.save = [events] { return events->saveToArchive(); };
        k.windowController = QStringLiteral("WABEventLocalWindowController");
        k.reloadOperation = "reloadWindowFromEvent";
        kinds << k;
    }
    return kinds;
}

// The occurrence of `source` whose recurrence id is `instant`, or nothing
// when the rule makes none then. The stores make occurrences only over the
// days they were last expanded for (around the present when the program
// starts): one further off that a message names is made here first.
WBRKCalendarElement *occurrenceAt(const Kind &kind, WBRKCalendarElement *source, const QDateTime &instant)
{
    const auto made = [&]() -> WBRKCalendarElement * {
        for (WBRKCalendarElement *candidate : kind.candidates(source)) {
            if (candidate->recurrenceId() == instant)
                return candidate;
        }
        return nullptr;
    };
    if (WBRKCalendarElement *found = made())
        return found;
    if (!kind.expandAt)
        return nullptr;
    kind.expandAt(source, instant);
    return made();
}

WBRKCalendarElement *insertElement(const Kind &kind)
{
    platform::ManagedObjectContext *context = kind.context();
    auto *element = qobject_cast<WBRKCalendarElement *>(context->insertNewObjectForEntityForName(kind.entity));
    if (element)
        context->assignObjectToPersistentStore(element, kind.primaryStore());
    return element;
}

// The reply copy and the reply record of one answer.
void recordAnswer(const Kind &kind, WBRKCalendarElement *answered, bool ownAnswer, const QString &email,
                  const QString &uniqueId, int partStatus)
{
    WBRKCalendarElement *copy = insertElement(kind);
    platform::ManagedObjectContext *context = kind.context();
    platform::ManagedObject *record = context->insertNewObjectForEntityForName(kind.replyEntity);
    if (!copy || !record)
        return;
    context->assignObjectToPersistentStore(record, kind.primaryStore());
    copy->beginTransaction();
    for (const QString &key : kind.copiedKeys)
        copy->setValueForKey(answered->valueForKey(key), key);
    copy->setIsReply(true);
    if (ownAnswer)
        copy->setIsInvitation(true);
    copy->endTransaction();
    record->setValueForKey(answered->uniqueId(), QStringLiteral("refUniqueId"));
    record->setValueForKey(QDateTime::currentDateTimeUtc(), QStringLiteral("recievedDate"));
    if (!email.isEmpty())
        record->setValueForKey(email, QStringLiteral("attendeeEmail"));
    if (!uniqueId.isEmpty())
        record->setValueForKey(uniqueId, QStringLiteral("attendeeUniqueId"));
    record->setValueForKey(partStatus, QStringLiteral("attendeePartStatus"));
    record->setObjectForKey(copy, kind.replyOwnerKey);
}

} // namespace

WABInvitationScanResult WABInvitationScanner::scanRequest(icalcomponent *calendar, const WABInvitationOrigin &origin)
{
    WABInvitationScanResult result;
    Pass pass;
    pass.kinds = makeKinds(m_events, m_tasks);
    if (!calendar)
        return result;
    for (const Kind &kind : std::as_const(pass.kinds)) {
        bool &flag = kind.isTask ? pass.saveTasks : pass.saveEvents;
        for (icalcomponent *component : componentsOf(calendar, kind.componentKind)) {
            const QString uid = stringProperty(component, ICAL_UID_PROPERTY);
            const Organizer organizer = organizerOf(component);
            logLine(describeComponent(QStringLiteral("REQUEST"), component));
            auto hold = [&](const QString &expected) {
                result.held << WABHeldComponent{QStringLiteral("REQUEST"), uid,
                                                stringProperty(component, ICAL_SUMMARY_PROPERTY),
                                                firstSender(origin), expected};
            };
            WBRKCalendarElement *source = kind.findSource(uid);

            if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
                // One occurrence of an invitation already received.
                if (!source || !source->isInvitation()) {
                    ++result.ignored;
                    continue;
                }
                const QString stored = source->organizer() ? WABItipText::address(source->organizer()->email()) : QString();
                if (!cameFrom(origin, organizer.address, organizer.sentBy) || (!stored.isEmpty() && stored != organizer.address && !origin.userApproved)) {
                    hold(stored.isEmpty() ? organizer.address : stored);
                    continue;
                }
                WBRKCalendarElement *match
                    = occurrenceAt(kind, source, occurrenceIdIn(source, icalcomponent_get_recurrenceid(component)));
                if (!match) {
                    ++result.ignored;
                    continue;
                }
                if (match->isIcsDetached()) {
                    if (isOlderThanStored(component, match)) {
                        ++result.ignored;
                        continue;
                    }
                    kind.load(match, component, logComponentText);
                    if (kind.isTask)
                        match->setSendUpdate(false);
                    else
                        WABInvitationFlags::setSendStatus(match, false);
                    keepMessageStamp(match, component);
                } else {
                    WBRKCalendarElement *detached = kind.detach(match);
                    if (!detached) {
                        ++result.ignored;
                        continue;
                    }
                    WABServices::send(kind.windowController, kind.reloadOperation, Q_ARG(QObject *, detached));
                    kind.context()->deleteObject(match);
                    kind.load(detached, component, logComponentText);
                    if (kind.isTask)
                        detached->setSendUpdate(false);
                    else
                        WABInvitationFlags::setSendStatus(detached, true);
                    keepMessageStamp(detached, component);
                }
                flag = true;
                continue;
            }

            if (!source) {
                // A new invitation: only from its organizer (or a delegate it names).
                if (!cameFrom(origin, organizer.address, organizer.sentBy)) {
                    hold(organizer.address);
                    continue;
                }
                WBRKCalendarElement *element = insertElement(kind);
                if (!element)
                    continue;
                element->setIsInvitation(true);
                element->setIsNewInvitation(true);
                kind.load(element, component, logComponentText);
                WABInvitationFlags::setSendStatus(element, true);
                keepMessageStamp(element, component);
                kind.resetAsInvitation(element);
                pass.touched << element;
                flag = true;
            } else if (source->isInvitation()) {
                // An update: from the organizer stored with the invitation, and newer.
                const QString stored = source->organizer() ? WABItipText::address(source->organizer()->email()) : QString();
                const bool sameOrganizer = stored.isEmpty() || stored == organizer.address;
                if (!origin.userApproved && (!sameOrganizer || !cameFrom(origin, organizer.address, organizer.sentBy))) {
                    hold(stored.isEmpty() ? organizer.address : stored);
                    continue;
                }
                if (isOlderThanStored(component, source)) {
                    logLine(QStringLiteral("an older request was ignored: ")
                            + describeComponent(QStringLiteral("REQUEST"), component));
                    ++result.ignored;
                    pass.touched << source;
                    continue;
                }
                source->setIsNewInvitation(false);
                kind.load(source, component, logComponentText);
                kind.resetAsInvitation(source);
                WABInvitationFlags::setSendStatus(source, false);
                keepMessageStamp(source, component);
                pass.touched << source;
                flag = true;
            } else {
                logLine(QStringLiteral(">>> This is a %1 request sent to attendees <<<").arg(kind.noun));
                pass.touched << source;
            }
        }
    }
    finish(pass, origin, result);
    return result;
}

WABInvitationScanResult WABInvitationScanner::scanReply(icalcomponent *calendar, const WABInvitationOrigin &origin)
{
    WABInvitationScanResult result;
    Pass pass;
    pass.kinds = makeKinds(m_events, m_tasks);
    if (!calendar)
        return result;
    const WABUserIdentity me = userIdentity ? userIdentity() : WABUserIdentity{};
    for (const Kind &kind : std::as_const(pass.kinds)) {
        bool &flag = kind.isTask ? pass.saveTasks : pass.saveEvents;
        for (icalcomponent *component : componentsOf(calendar, kind.componentKind)) {
            const QString uid = stringProperty(component, ICAL_UID_PROPERTY);
            logLine(describeComponent(QStringLiteral("REPLY"), component));
            WBRKCalendarElement *source = kind.findSource(uid);
            if (!source)
                continue;
            pass.touched << source;

            if (source->isInvitation()) {
                logLine(QStringLiteral("*** this is my reply sent to an external %1 invitation ***").arg(kind.noun));
                // The user's own answer: it must come from one of the user's addresses.
                WBRKAttendee *mine = me.attendeeIn(source);
                if (!mine)
                    continue;
                bool fromMe = origin.userApproved;
                for (const QString &sender : origin.senderAddresses)
                    fromMe = fromMe || me.emails.contains(sender, Qt::CaseInsensitive);
                if (!fromMe) {
                    result.held << WABHeldComponent{QStringLiteral("REPLY"), uid, source->summary(),
                                                    firstSender(origin), WABItipText::address(mine->email())};
                    continue;
                }
                const WBRKOrganizer *organizer = source->organizer();
                recordAnswer(kind, source, true, organizer ? organizer->email() : QString(),
                             organizer ? organizer->uniqueId() : QString(), mine->partStatus().toInt());
                flag = true;
                continue;
            }

            if (!kind.isTask)
                logLine(QStringLiteral("*** this is attendee reply sent from my invitation ***"));
            for (icalproperty *property = icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY); property;
                 property = icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY)) {
                const char *value = icalproperty_get_attendee(property);
                if (!value)
                    continue;
                const QString address = WABItipText::address(QString::fromUtf8(value));
                if (address.isEmpty())
                    continue;
                WBRKAttendee *stored = nullptr;
                for (WBRKAttendee *attendee : source->attendees()) {
                    if (WABItipText::address(attendee->email()) == address) {
                        stored = attendee;
                        break;
                    }
                }
                if (!stored)
                    continue;
                const int code = statusCode(partStatOf(property), kind.isTask);
                if (code == 0) {
                    logLine(QStringLiteral("*** reply status is wrong ***"));
                    continue;
                }
                // Only the attendee (or a delegate the message names) answers for itself.
                if (!cameFrom(origin, address, sentByOf(property))) {
                    result.held << WABHeldComponent{QStringLiteral("REPLY"), uid, source->summary(),
                                                    firstSender(origin), address};
                    continue;
                }
                // An attendee repeating its stored answer (a delegator's
                // DELEGATED, say) leaves the walk going, for tasks as for
                // events: the next attendee's new answer is still recorded.
                if (stored->partStatus().toInt() == code) {
                    ++result.ignored;
                    continue;
                }
                logLine(QStringLiteral("tmpAttendee = %1 has changed its status").arg(code));
                stored->setPartStatus(code);
                source->setSendUpdate(false);
                recordAnswer(kind, source, false, stored->email(), stored->uniqueId(), code);
                flag = true;
                break;
            }
        }
    }
    finish(pass, origin, result);
    return result;
}

void WABInvitationScanner::finish(Pass &pass, const WABInvitationOrigin &origin, WABInvitationScanResult &result)
{
    for (const Kind &kind : std::as_const(pass.kinds)) {
        if (kind.isTask ? pass.saveTasks : pass.saveEvents)
            kind.save();
    }
    result.touched = pass.touched;
    if (origin.emailRecord && !pass.touched.isEmpty() && linkRecord)
        linkRecord(origin.emailRecord, pass.touched);
}

QStringList WABInvitationScanner::describe(icalcomponent *calendar)
{
    QStringList lines;
    const QString method = WABItipText::method(calendar);
    for (const Kind &kind : makeKinds(m_events, m_tasks)) {
        for (icalcomponent *component : componentsOf(calendar, kind.componentKind)) {
            const QString uid = stringProperty(component, ICAL_UID_PROPERTY);
            QString summary = stringProperty(component, ICAL_SUMMARY_PROPERTY);
            WBRKCalendarElement *source = kind.findSource(uid);
            if (summary.isEmpty() && source)
                summary = source->summary();
            const QString organizer = organizerOf(component).address;
            if (method == QLatin1String("REPLY")) {
                if (source)
                    lines << QCoreApplication::translate("EventInvitStrings", "An answer about \"%1\"").arg(summary);
            } else if (!source) {
                lines << QCoreApplication::translate("EventInvitStrings", "A new invitation \"%1\" from %2")
                             .arg(summary, organizer);
            } else if (source->isInvitation()) {
                lines << QCoreApplication::translate("EventInvitStrings", "An update of \"%1\" from %2")
                             .arg(summary, organizer);
            }
        }
    }
    return lines;
}
