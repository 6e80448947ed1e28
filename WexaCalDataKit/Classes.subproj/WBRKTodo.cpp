#include "WBRKTodo.h"
#include "WFKStepDescription.h"

#include "WBRKAttendee.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarOccurrenceSource.h"
#include "WBRKCategory.h"
#include "WBRKConsistency.h"
#include "WBRKDebugDefault_p.h"
#include "WBRKDependentKeys.h"
#include "WBRKElementIcal.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKElementSyncDictionary.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKInsertDefaults.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKStrings.h"
#include "WBRKTodoManager.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStore.h"

#include <algorithm>

using namespace platform;

namespace {

const QString kTodoEntity = QStringLiteral("Todo");
const QString kLinkKey = QStringLiteral("todo");
const QString kRecurtodosKey = QStringLiteral("recurtodos");

WBRKManagedObjectContext *calendarContextOf(const ManagedObject *object)
{
    return qobject_cast<WBRKManagedObjectContext *>(object->managedObjectContext());
}

QList<WBRKTodo *> todosOf(const QList<ManagedObject *> &objects)
{
    QList<WBRKTodo *> result;
    for (ManagedObject *object : objects) {
        if (auto *todo = qobject_cast<WBRKTodo *>(object))
            result.append(todo);
    }
    return result;
}

QString daysText(int days)
{
    if (days == 1 || days == -1)
        return WBRKLocalizedString(QStringLiteral("1 day"));
    if (days == 0)
        return {};
    return WBRKFormat(WBRKLocalizedString(QStringLiteral("%d days")), { QString::number(days) });
}

} // namespace

WBRKTodo::WBRKTodo(QObject *parent)
    : WBRKCalendarElement(parent)
{ }

// Occurrences keep their unique id when their source leaves memory: they
// find it again by that id, so nothing is lost or deleted as orphan.
WBRKTodo::~WBRKTodo() = default;

// --- Dates ------------------------------------------------------------------------

QDateTime WBRKTodo::storedDayFromDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // A value already in the stored form (12:00 GMT) keeps its GMT day, so
    // copying one task's date to another never moves it a day for users more
    // than twelve hours east of GMT; any other moment stands for its local day.
    const QTimeZone &gmt = WFKDateAdditions::utc();
    // The stored form itself (an import hands its days over so) is kept as
    // it is rather than made again.
    if (date.timeSpec() == Qt::TimeZone && date.time() == QTime(12, 0) && date.timeZone() == gmt)
        return date;
    return QDateTime(WFKDateAdditions::dayOfGmtNoonDate(date), QTime(12, 0), gmt);
}

QDateTime WBRKTodo::localDay(const QDateTime &stored)
{
    return WFKDateAdditions::localDayFromGmtNoonDate(stored);
}

QDateTime WBRKTodo::startDay() const
{
    return localDay(dtstart());
}

QDateTime WBRKTodo::dueDay() const
{
    return localDay(due());
}

QDateTime WBRKTodo::completedDay() const
{
    return localDay(completedDate());
}

namespace {

bool isTimedExtraInstance(const QDateTime &instant, const WBRKTodo *source)
{
    if (!source || !instant.isValid() || instant.toUTC().time() == QTime(12, 0))
        return false;
    const QList<WBRKCalendarElement::ExtraInstance> extras = source->extraInstances();
    return std::any_of(extras.cbegin(), extras.cend(),
        [&instant](const WBRKCalendarElement::ExtraInstance &extra) { return extra.start == instant; });
}

} // namespace

QDateTime WBRKTodo::recurrenceIdForInstant(const QDateTime &instant, const WBRKTodo *source)
{
    if (isTimedExtraInstance(instant, source))
        return instant.toUTC();
    return storedDayFromDate(instant);
}

bool WBRKTodo::replacesTimedExtraInstance() const
{
    return isRecurrence() && isTimedExtraInstance(recurrenceId(), todo());
}

void WBRKTodo::setDayValue(const QDateTime &date, const QString &key)
{
    ManagedObject::setValueForKey(date.isValid() ? QVariant(storedDayFromDate(date)) : QVariant(), key);
}

QDateTime WBRKTodo::dtstart() const
{
    return dateValue(kWBRKDTStartProperty);
}
void WBRKTodo::setDtstart(const QDateTime &date)
{
    setDayValue(date, kWBRKDTStartProperty);
}
QDateTime WBRKTodo::due() const
{
    return dateValue(kWBRKDueProperty);
}
void WBRKTodo::setDue(const QDateTime &date)
{
    setDayValue(date, kWBRKDueProperty);
}
void WBRKTodo::setCompletedDate(const QDateTime &date)
{
    setDayValue(date, kWBRKCompletedProperty);
}

icaltimetype WBRKTodo::dtstartAsIcaltime() const
{
    return dtstart().isValid()
        ? WBRKIcalTimeAdditions::convertToIcaltimeWithTimeZone(dtstart(), WFKDateAdditions::utc())
        : icaltimetype {};
}

icaltimetype WBRKTodo::dueAsIcaltime() const
{
    return due().isValid() ? WBRKIcalTimeAdditions::convertToIcaltimeWithTimeZone(due(), WFKDateAdditions::utc())
                           : icaltimetype {};
}

// --- Plain relationships ------------------------------------------------------------

WBRKTodo *WBRKTodo::parentTodo() const
{
    return qobject_cast<WBRKTodo *>(objectForKey(QStringLiteral("parent")));
}
void WBRKTodo::setParentTodo(WBRKTodo *parent)
{
    setObjectForKey(parent, QStringLiteral("parent"));
}
platform::ManagedObject *WBRKTodo::replytodo() const
{
    return objectForKey(QStringLiteral("replytodo"));
}
void WBRKTodo::setReplytodo(platform::ManagedObject *reply)
{
    setObjectForKey(reply, QStringLiteral("replytodo"));
}

// --- Source and occurrences -----------------------------------------------------------

WBRKTodo *WBRKTodo::todo() const
{
    if (!isRecurrence())
        return nullptr;
    if (isIcsDetached())
        return qobject_cast<WBRKTodo *>(objectForKey(kLinkKey));
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    if (!sourceObjectID().isNull()) {
        auto *cached = qobject_cast<WBRKTodo *>(
            WFKManagedObjectContextAdditions::existingObjectWithID(context, sourceObjectID()));
        if (cached && !cached->isDeleted())
            return cached;
    }
    return findGeneratedSource();
}

// The stored source whose unique id the occurrence carries. Duplicate ids
// (two imports of one file) must not take the program down: the first
// source in object-id order is used, the same one every time, and the
// clash is logged.
WBRKTodo *WBRKTodo::findGeneratedSource() const
{
    const QString uid = uniqueId();
    ManagedObjectContext *context = managedObjectContext();
    if (uid.isEmpty() || !context)
        return nullptr;
    FetchRequest request(kTodoEntity,
        Predicate::predicateWithFormat(QStringLiteral("isIcsDetached == 0 AND isRecurrence == 0 AND "
                                                      "recurrence != nil AND uniqueId == %@"),
            { uid }));
    if (WBRKManagedObjectContext *calendar = calendarContextOf(this); calendar && calendar->primaryStore())
        request.affectedStores = { calendar->primaryStore() };
    auto *source = qobject_cast<WBRKTodo *>(WBRKCalendarOccurrenceSource::chooseSource(
        context->executeFetchRequest(request), uid, QStringLiteral("-[WBRKTodo todo]")));
    if (!source)
        return nullptr;
    const_cast<WBRKTodo *>(this)->setSourceObjectID(source->objectID());
    return source;
}

void WBRKTodo::setTodo(WBRKTodo *source, bool notify)
{
    if (isIcsDetached()) {
        setObjectForKey(source, kLinkKey);
        setSourceObjectID({});
        return;
    }
    if (!source) {
        setSourceObjectID({});
        setUniqueId(QString(), notify);
        return;
    }
    if (source->uniqueId().isEmpty()) {
        log(QStringLiteral("-[WBRKTodo setTodo:notify:] the given source todo has a nil uniqueId!"));
        return;
    }
    if (source->objectID().isTemporaryID() && source->managedObjectContext())
        source->managedObjectContext()->obtainPermanentIDsForObjects({ source });
    setSourceObjectID(source->objectID());
    setUniqueId(source->uniqueId(), notify);
    source->addOccurencesObject(this);
}

WBRKCalendarElement *WBRKTodo::sourceCalendarElement() const
{
    return todo();
}

void WBRKTodo::setSourceCalendarElement(WBRKCalendarElement *source, bool notify)
{
    setTodo(qobject_cast<WBRKTodo *>(source), notify);
}

QList<WBRKTodo *> WBRKTodo::fetchOccurrencesIntoCache() const
{
    m_occurrenceCache.emplace();
    ManagedObjectContext *context = managedObjectContext();
    if (!context || uniqueId().isEmpty())
        return {};
    // The unique id is tested first: unsaved occurrences (every one made at
    // opening) are tested in memory, and most have another id.
    FetchRequest request(kTodoEntity,
        Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@ AND isIcsDetached == 0 AND "
                                                      "isRecurrence == 1 AND recurrence == nil"),
            { uniqueId() }));
    if (WBRKManagedObjectContext *calendar = calendarContextOf(this); calendar && calendar->inMemoryStore())
        request.affectedStores = { calendar->inMemoryStore() };
    const QList<ManagedObject *> found = context->executeFetchRequest(request);
    ObjectStoreError error;
    if (!context->obtainPermanentIDsForObjects(found, &error))
        log(QStringLiteral("Error during obtainPermanentIDsForObjects : %1").arg(error.description()));
    QList<WBRKTodo *> result;
    for (WBRKTodo *occurrence : todosOf(found)) {
        if (occurrence->isDeleted())
            continue;
        m_occurrenceCache->insert(occurrence->objectID());
        result.append(occurrence);
    }
    return result;
}

QList<WBRKTodo *> WBRKTodo::occurences() const
{
    if (isRecurrence()) {
        if (wbrkDebugEnabled())
            log(QStringLiteral("-[WBRKTodo occurences] - requesting occurences to an occurence should not happen! "
                               "receiver:%1")
                    .arg(uniqueId()));
        return {};
    }
    if (WBRKManagedObjectContext *calendar = calendarContextOf(this)) {
        if (auto *manager = qobject_cast<WBRKTodoManager *>(calendar->calendarElementManager()))
            manager->makeOccurrencesOf(const_cast<WBRKTodo *>(this));
    }
    return madeOccurences();
}

QList<WBRKTodo *> WBRKTodo::madeOccurences() const
{
    if (isRecurrence())
        return {};
    if (!m_occurrenceCache)
        return fetchOccurrencesIntoCache();
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return {};
    QList<WBRKTodo *> result;
    for (const ManagedObjectID &id : std::as_const(*m_occurrenceCache)) {
        auto *occurrence = qobject_cast<WBRKTodo *>(WFKManagedObjectContextAdditions::existingObjectWithID(context, id));
        if (occurrence && !occurrence->isDeleted())
            result.append(occurrence);
    }
    return result;
}

void WBRKTodo::addOccurencesObject(WBRKTodo *occurrence)
{
    if (isRecurrence()) {
        log(QStringLiteral("-[WBRKTodo addOccurencesObject:] - Adding occurence object to an occurence "
                           "should not happen! receiver:%1")
                .arg(uniqueId()));
        return;
    }
    addOccurencesObjects({ occurrence });
}

void WBRKTodo::addOccurencesObjects(const QList<WBRKTodo *> &occurrences)
{
    if (isRecurrence()) {
        log(QStringLiteral("-[WBRKTodo addOccurencesObjects:] - Adding occurences objects to an occurence "
                           "should not happen! receiver:%1")
                .arg(uniqueId()));
        return;
    }
    // Filled first, so the cache never hides occurrences made before it.
    if (!m_occurrenceCache)
        fetchOccurrencesIntoCache();
    for (WBRKTodo *occurrence : occurrences) {
        if (!occurrence)
            continue;
        if (occurrence->objectID().isTemporaryID() && occurrence->managedObjectContext())
            occurrence->managedObjectContext()->obtainPermanentIDsForObjects({ occurrence });
        m_occurrenceCache->insert(occurrence->objectID());
    }
}

void WBRKTodo::removeOccurencesObject(WBRKTodo *occurrence)
{
    if (isRecurrence()) {
        log(QStringLiteral("-[WBRKTodo removeOccurencesObject:] - Removing occurence object to an occurence "
                           "should not happen! receiver:%1")
                .arg(uniqueId()));
        return;
    }
    if (m_occurrenceCache && occurrence)
        m_occurrenceCache->remove(occurrence->objectID());
}

void WBRKTodo::removeOccurencesObjects(const QList<WBRKTodo *> &occurrences)
{
    if (isRecurrence()) {
        log(QStringLiteral("-[WBRKTodo removeOccurencesObjects:] - Removing occurences objects to an "
                           "occurence should not happen! receiver:%1")
                .arg(uniqueId()));
        return;
    }
    if (!m_occurrenceCache)
        return;
    for (const WBRKTodo *occurrence : occurrences) {
        if (occurrence)
            m_occurrenceCache->remove(occurrence->objectID());
    }
}

QList<WBRKTodo *> WBRKTodo::recurtodos() const
{
    return todosOf(objectsForKey(kRecurtodosKey));
}

void WBRKTodo::addRecurtodosObject(WBRKTodo *occurrence)
{
    if (!occurrence)
        return;
    if (occurrence->isIcsDetached())
        addObject(occurrence, kRecurtodosKey);
    else
        addOccurencesObject(occurrence);
}

void WBRKTodo::removeRecurtodosObject(WBRKTodo *occurrence)
{
    if (!occurrence)
        return;
    if (occurrence->isIcsDetached())
        removeObject(occurrence, kRecurtodosKey);
    else
        removeOccurencesObject(occurrence);
}

void WBRKTodo::addRecurtodos(const QList<WBRKTodo *> &occurrences)
{
    QList<WBRKTodo *> generated;
    for (WBRKTodo *occurrence : occurrences) {
        if (occurrence && occurrence->isIcsDetached())
            addObject(occurrence, kRecurtodosKey);
        else if (occurrence)
            generated.append(occurrence);
    }
    if (!generated.isEmpty())
        addOccurencesObjects(generated);
}

void WBRKTodo::removeRecurtodos(const QList<WBRKTodo *> &occurrences)
{
    QList<WBRKTodo *> generated;
    for (WBRKTodo *occurrence : occurrences) {
        if (occurrence && occurrence->isIcsDetached())
            removeObject(occurrence, kRecurtodosKey);
        else if (occurrence)
            generated.append(occurrence);
    }
    if (!generated.isEmpty())
        removeOccurencesObjects(generated);
}

// --- Display values ---------------------------------------------------------------------

QString WBRKTodo::showRecurrence() const
{
    if (isRecurrence()) {
        const WBRKTodo *source = todo();
        return source ? source->recurrence() : QString();
    }
    return recurrence();
}

QList<WBRKAttendee *> WBRKTodo::showAttendees() const
{
    if (isRecurrence()) {
        const WBRKTodo *source = todo();
        return source ? source->attendees() : QList<WBRKAttendee *>();
    }
    return attendees();
}

QStringList WBRKTodo::showCategories() const
{
    const WBRKTodo *owner = isRecurrence() ? todo() : this;
    QStringList ids;
    if (owner) {
        for (const WBRKCategory *category : owner->categories())
            ids.append(category->uniqueId());
    }
    if (ids.isEmpty())
        ids.append(QStringLiteral("0"));
    return ids;
}

int WBRKTodo::overdueDays(const QDateTime &due, const QDateTime &now)
{
    if (!due.isValid() || !now.isValid())
        return 0;
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const QDateTime localNow = now.toTimeZone(zone);
    const QDateTime localDue = due.toTimeZone(zone);
    // Whole calendar days from now to the due date, counted toward zero.
    qint64 days = localNow.date().daysTo(localDue.date());
    if (days < 0 && localDue.time() > localNow.time())
        ++days;
    else if (days > 0 && localDue.time() < localNow.time())
        --days;
    if (days <= -2)
        return int(-days);
    return days == -1 ? 1 : 0;
}

QString WBRKTodo::beforedue() const
{
    const int days = beforedueValue();
    return days == 0 ? QString() : daysText(days);
}

int WBRKTodo::beforedueValue() const
{
    return overdueDays(due(), QDateTime::currentDateTimeUtc());
}

namespace {

// Whole days from the start of the start day to the last second of the due
// day, counted toward zero (negative when due comes first).
std::optional<int> signedDuration(const QDateTime &start, const QDateTime &due)
{
    if (!start.isValid() || !due.isValid())
        return std::nullopt;
    const qint64 days
        = WFKDateAdditions::dayOfGmtNoonDate(start).daysTo(WFKDateAdditions::dayOfGmtNoonDate(due));
    return int(days < 0 ? days + 1 : days);
}

} // namespace

int WBRKTodo::duration() const
{
    const std::optional<int> days = signedDuration(dtstart(), due());
    return days ? std::abs(*days) : 0;
}

QString WBRKTodo::durationAsString() const
{
    const std::optional<int> days = signedDuration(dtstart(), due());
    return days ? daysText(*days) : QString();
}

const WBRKDependentKeys &WBRKTodo::todoDependentKeys()
{
    const QStringList &rule = WBRKDependentKeys::ruleKeys();
    static const WBRKDependentKeys keys {
        { QStringLiteral("durationAsString"), { QStringLiteral("due"), QStringLiteral("dtstart") } },
        { QStringLiteral("stepdescription"), { QStringLiteral("dtstamp") } },
        { QStringLiteral("beforedue"), { QStringLiteral("due") } },
        { QStringLiteral("beforedueValue"), { QStringLiteral("due") } },
        { QStringLiteral("showRecurrence"), rule },
        { QStringLiteral("recurrenceOrInvitationImage"), rule },
        { QStringLiteral("hasNote"), { QStringLiteral("note") } },
    };
    return keys;
}

const WBRKDependentKeys *WBRKTodo::dependentKeys() const
{
    return &todoDependentKeys();
}

QSet<QString> WBRKTodo::keyPathsForValuesAffectingValueForKey(const QString &key)
{
    return todoDependentKeys().affecting(key);
}

// --- Key-value coding -------------------------------------------------------------------

QVariant WBRKTodo::valueForKey(const QString &key) const
{
    if (key == QLatin1String("stepdescription"))
        return WFKStepDescription(QStringLiteral("Task"), uniqueId());
    if (key == QLatin1String("showRecurrence"))
        return showRecurrence();
    if (key == QLatin1String("beforedue"))
        return beforedue();
    if (key == QLatin1String("beforedueValue"))
        return beforedueValue();
    if (key == QLatin1String("duration"))
        return duration();
    if (key == QLatin1String("durationAsString"))
        return durationAsString();
    // For key paths of predicates ("ANY showCategories.uniqueId == ...",
    // "ANY showAttendees.uniqueId == ..."): an occurrence answers with its
    // source's categories and attendees.
    if (key == QLatin1String("showCategories")) {
        QVariantList categories;
        for (const QString &id : showCategories())
            categories.append(QVariantMap{{QStringLiteral("uniqueId"), id}});
        return categories;
    }
    if (key == QLatin1String("showAttendees"))
        return attendeeObjects(showAttendees());
    return WBRKCalendarElement::valueForKey(key);
}

bool WBRKTodo::setValueForKey(const QVariant &value, const QString &key)
{
    // The projects and steps a task belongs to are worked out, never stored:
    // a view bound to them that writes its text back changes nothing, and
    // the write is not refused.
    if (key == QLatin1String("stepdescription"))
        return true;
    if (key == kWBRKDTStartProperty || key == kWBRKDueProperty || key == kWBRKCompletedProperty) {
        setDayValue(value.toDateTime(), key);
        return true;
    }
    return WBRKCalendarElement::setValueForKey(value, key);
}

// --- Life cycle ---------------------------------------------------------------------------

void WBRKTodo::awakeFromInsert()
{
    WBRKCalendarElement::awakeFromInsert();
    WBRKSetInsertDefaults(*this);
}

void WBRKTodo::prepareForDeletion()
{
    WBRKCalendarElement::prepareForDeletion();
    if (isRecurrence()) {
        if (!isIcsDetached()) {
            if (WBRKTodo *source = todo())
                source->removeOccurencesObject(this);
            setSourceObjectID({});
        }
        return;
    }
    // A series of extra days only has occurrences too, without any rule.
    if (recurrence().isEmpty() && !hasExtraInstances())
        return;
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    const QList<WBRKTodo *> generated = occurences();
    for (WBRKTodo *occurrence : generated)
        context->deleteObject(occurrence);
}

void WBRKTodo::willSave()
{
    WBRKCalendarElement::willSave();
    if (isDeleted())
        m_pendingMetadataRemoval = WBRKElementMetadataFile::deletionRequest(*this);
}

void WBRKTodo::didTurnIntoFault()
{
    WBRKCalendarElement::didTurnIntoFault();
    m_occurrenceCache.reset();
}

void WBRKTodo::didSave()
{
    WBRKCalendarElement::didSave();
    if (!m_pendingMetadataRemoval.isEmpty())
        WBRKElementMetadataFile::taskQueue().enqueue(std::exchange(m_pendingMetadataRemoval, {}));
}

bool WBRKTodo::validateConsistency(ObjectStoreError *error, int fixInconsistency)
{
    const bool consistent = WBRKCalendarElement::validateConsistency(error, fixInconsistency);
    const WBRKConsistency::Timing timing
        = WBRKConsistency::timingForFixMode(fixInconsistency, WBRKConsistency::isContextSaving(this));
    const auto fillCompletedDate = [this] {
        if (status().toInt() == WBRKStatusCompleted && !completedDate().isValid()) {
            const QDateTime stamp = dtstamp();
            setCompletedDate(stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc());
        }
    };
    // Check only: no occurrence is removed and nothing is logged; a
    // completed task still gets the completion date it lacks.
    if (timing == WBRKConsistency::Timing::Never) {
        fillCompletedDate();
        return consistent;
    }

    if (isRecurrence() && !isDeleted()) {
        const WBRKTodo *source = todo();
        QString problem;
        // The message of a missing source has a space before its last "!".
        QString later = QStringLiteral(", the occurence will be deleted after delay:0.0!");
        if (!source) {
            problem = QStringLiteral("must have a non-nil source!");
            later = QStringLiteral(", the occurence will be deleted after delay:0.0 !");
        } else if (source == this) {
            problem = QStringLiteral("uses self as source!");
        } else if (source->isIcsDetached()) {
            problem = QStringLiteral("has a ics detached source!");
        }
        if (!problem.isEmpty()) {
            const QString head = WBRKFormat(
                QStringLiteral(
                    "%s An occurence (UniqueId:%@ summary:%@ isIcsDetached:%d isInserted:%d isUpdated:%d "
                    "persistentStore:%@) "),
                { QStringLiteral("-[WBRKTodo validateConsistency:fixInconsistency:]"), uniqueId(), summary(),
                    QString::number(int(isIcsDetached())), QString::number(int(isInserted())),
                    QString::number(int(isUpdated())), WBRKConsistency::storeTypeName(this) });
            WBRKConsistency::removeBrokenRecord(this, timing,
                head + problem + QStringLiteral(", the occurence will be deleted immediately!"), head + problem + later);
            return consistent;
        }
    }

    fillCompletedDate();
    return consistent;
}

// --- iCalendar: the form is WBRKElementIcal's -------------------------------------------------

WBRKIcalComponentPtr WBRKTodo::_createCoreComponent() const
{
    return WBRKElementIcal::writeCore(*this);
}

WBRKIcalComponentPtr WBRKTodo::_createComponent() const
{
    return WBRKElementIcal::write(*this);
}

void WBRKTodo::loadFromComponent(icalcomponent *component, platform::PersistentStore *store, bool withAlarms,
    bool withAttendees, bool withCategory, bool enableLog)
{
    WBRKElementIcal::read(*this, component, store, { withAlarms, withAttendees, withCategory, enableLog });
}

// --- Metadata file: WBRKElementMetadataFile's --------------------------------------------------

QVariantMap WBRKTodo::metaDataRepresentation() const
{
    return WBRKElementMetadataFile::representation(*this);
}

void WBRKTodo::updateSpotlightMetadata()
{
    WBRKElementMetadataFile::requestUpdate(*this);
}

QSet<QString> WBRKTodo::propertiesUsedForMetadataRepresentation() const
{
    return WBRKElementMetadataFile::taskPropertyKeys();
}

// --- Sync dictionary form --------------------------------------------------------------------

const QSet<QString> &WBRKTodo::attributeNamesForSync()
{
    return WBRKElementSyncDictionary::taskNames().attributes;
}

const QSet<QString> &WBRKTodo::flagNamesForSync()
{
    return WBRKElementSyncDictionary::taskNames().flags;
}

const QSet<QString> &WBRKTodo::relationshipNamesForSync()
{
    return WBRKElementSyncDictionary::taskNames().relationships;
}

const QSet<QString> &WBRKTodo::propertyNamesForSync()
{
    return WBRKElementSyncDictionary::taskNames().all;
}







void WBRKTodo::validateCoherence()
{
    if (status().toInt() == WBRKStatusCompleted) {
        if (!completedDate().isValid())
            setCompletedDate(QDateTime::currentDateTimeUtc());
    } else if (completedDate().isValid()) {
        setCompletedDate(QDateTime());
    }
}
