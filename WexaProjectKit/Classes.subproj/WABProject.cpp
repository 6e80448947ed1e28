#include "WABProject.h"
#include "WABProject_p.h"

#include "WABProjectCategory.h"
#include "WABProjectCustomField.h"
#include "WABProjectLabels.h"
#include "WABProjectPicture.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"
#include "WABProjectStoreErrors_p.h"
#include "WABProjectUniqueId.h"

#include "WBRKStrings.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <algorithm>

using namespace platform;

namespace {

const QString kCustomFieldPrefix = QStringLiteral("customFieldValueForLabel:");

QString format(const QString &key, const QStringList &arguments)
{
    return WBRKFormat(WABProjectLocalizedString(key), arguments);
}

// Whole days of the calendar difference from one instant to another in the
// default zone, counted toward zero: a day ends at the same time of day on
// the next date, so one that clocks shorten or lengthen still counts as one.
int wholeCalendarDays(const QDateTime &from, const QDateTime &to)
{
    const WFKCalendar calendar;
    const QTimeZone zone = calendar.timeZone();
    qint64 days = from.toTimeZone(zone).date().daysTo(to.toTimeZone(zone).date());
    if (days > 0 && calendar.dateByAdding(from, 0, 0, days, 0, 0, 0) > to)
        --days;
    else if (days < 0 && calendar.dateByAdding(from, 0, 0, days, 0, 0, 0) < to)
        ++days;
    return int(days);
}

QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

} // namespace

WABProject::WABProject()
    : d(std::make_unique<Private>())
{ }

WABProject::~WABProject() = default;

void WABProject::awakeFromInsert()
{
    beginTransaction();
    setUniqueId(WABProjectUniqueId::create());
    if (auto *process
        = managedObjectContext()->insertNewObject<WABProjectProcess>(QStringLiteral("Process"))) {
        process->setIsDefaultProcess(true);
        process->setName(QStringLiteral(""));
        process->setTextualDescription(format(
            QStringLiteral("This is the default process for project with uniqueId:%@"), { uniqueId() }));
        process->setProject(this);
    }
    endTransaction();
}

void WABProject::awakeFromFetch()
{
    d->image = {};
}

// ---- modification stamping and transactions

void WABProject::stamp()
{
    setPrimitiveValueForKey(QDateTime::currentDateTimeUtc(), QStringLiteral("dtstamp"));
}

void WABProject::didChangeValueForKey(const QString &key)
{
    if (!d->inTransaction && key != QLatin1String("dtstamp") && key != QLatin1String("primaryCategoryId"))
        stamp();
    WABProjectValidatedObject::didChangeValueForKey(key);
}

void WABProject::didChangeValueForKeyWithSetMutation(
    const QString &key, SetMutation mutation, const QList<ManagedObject *> &objects)
{
    // Only the project's own collections; the steps' back links are bookkeeping.
    if (!d->inTransaction && (key == QLatin1String("categories") || key == QLatin1String("customFields")))
        stamp();
    WABProjectValidatedObject::didChangeValueForKeyWithSetMutation(key, mutation, objects);
}

bool WABProject::beginTransaction()
{
    if (d->inTransaction) {
        log(QStringLiteral("%1,%2a transaction is already running!")
                .arg(QStringLiteral("WABProject"), QStringLiteral("beginTransaction")));
        return false;
    }
    d->inTransaction = true;
    return true;
}

bool WABProject::endTransaction()
{
    setDtstamp(QDateTime::currentDateTimeUtc());
    d->inTransaction = false;
    return true;
}

bool WABProject::isInTransaction() const
{
    return d->inTransaction;
}

// ---- picture

QImage WABProject::image() const
{
    return WABProjectPicture::storedPicture(*this, d->image);
}

void WABProject::setImage(const QImage &image)
{
    WABProjectPicture::setStoredPicture(*this, d->image, image);
}

// ---- process, steps, custom fields

WABProjectProcess *WABProject::process() const
{
    return qobject_cast<WABProjectProcess *>(objectForKey(QStringLiteral("process")));
}

void WABProject::setProcess(WABProjectProcess *process)
{
    setObjectForKey(process, QStringLiteral("process"));
}

WABProjectStep *WABProject::entireProcessStep() const
{
    WABProjectProcess *p = process();
    return p ? p->entireProcessStep() : nullptr;
}

QList<WABProjectStep *> WABProject::steps() const
{
    WABProjectProcess *p = process();
    return p ? p->orderedSteps() : QList<WABProjectStep *>();
}

QList<WABProjectCustomField *> WABProject::customFields() const
{
    QList<WABProjectCustomField *> fields;
    for (ManagedObject *object : objectsForKey(QStringLiteral("customFields"))) {
        if (auto *field = qobject_cast<WABProjectCustomField *>(object))
            fields.append(field);
    }
    std::sort(fields.begin(), fields.end(),
        [](WABProjectCustomField *a, WABProjectCustomField *b) { return a->uniqueId() < b->uniqueId(); });
    return fields;
}

void WABProject::addCustomField(WABProjectCustomField *field)
{
    addObject(field, QStringLiteral("customFields"));
}

QList<ManagedObject *> WABProject::resourcesForKey(const QString &key) const
{
    QList<ManagedObject *> resources;
    WABProjectProcess *p = process();
    if (!p)
        return resources;
    QList<WABProjectStep *> all = p->stepSet();
    if (WABProjectStep *whole = p->entireProcessStep())
        all.prepend(whole);
    for (WABProjectStep *step : std::as_const(all)) {
        for (ManagedObject *resource : step->resourcesForKey(key)) {
            if (!resources.contains(resource))
                resources.append(resource);
        }
    }
    return resources;
}

// ---- display values

int WABProject::beforedue(const QDateTime &now) const
{
    const QDateTime due = dtend();
    if (!due.isValid())
        return -1;
    // Whole days: a partial day does not count, in either direction.
    return wholeCalendarDays(now, due);
}

QString WABProject::dueDescription(const QDateTime &now) const
{
    const QDateTime due = dtend();
    if (!due.isValid())
        return QStringLiteral("");
    const QString date = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(due);
    const int days = beforedue(now);
    if (days < 1)
        return format(QStringLiteral("Due on %@"), { date });
    return format(QStringLiteral("Due in %@ (%@)"), { QString::number(days), date });
}

QString WABProject::overduedescription(const QDateTime &now) const
{
    const int code = status();
    if (!dtend().isValid() || code == WABProjectCompleted || code == WABProjectCancelled
        || code == WABProjectDelayed || code == WABProjectOnHold)
        return QStringLiteral("");
    const int days = beforedue(now);
    if (days >= 2)
        return format(QStringLiteral("Project due in %d days"), { QString::number(days) });
    if (days == 1)
        return WABProjectLocalizedString(QStringLiteral("Project due in 1 day"));
    if (days == 0)
        return QStringLiteral("");
    if (days == -1)
        return WABProjectLocalizedString(QStringLiteral("Project overdue since 1 day"));
    return format(QStringLiteral("Project overdue since %d days"), { QString::number(-days) });
}

QString WABProject::textualDescription() const
{
    WABProjectProcess *p = process();
    if (!p || p->isDefaultProcess())
        return WABProjectLocalizedString(QStringLiteral("No Specified Process"));
    QString text = p->name();
    if (!p->domain().isEmpty())
        text += QStringLiteral(" (%1)").arg(p->domain());
    const qsizetype count = p->stepSet().size();
    if (count == 1)
        text += WABProjectLocalizedString(QStringLiteral(" - 1 step"));
    else if (count > 1)
        text += format(QStringLiteral(" - %d steps"), { QString::number(count) });
    return text;
}

QString WABProject::customFieldValueForLabel(const QString &label) const
{
    if (label.isNull())
        return {};
    for (WABProjectCustomField *field : customFields()) {
        const QString fieldLabel = field->label();
        if (!fieldLabel.isNull() && fieldLabel.compare(label, Qt::CaseInsensitive) == 0)
            return field->value();
    }
    return {};
}

QVariant WABProject::valueForKey(const QString &key) const
{
    if (key.startsWith(kCustomFieldPrefix)) {
        const QString value = customFieldValueForLabel(key.mid(kCustomFieldPrefix.size()));
        return value.isNull() ? QVariant() : QVariant(value);
    }
    // Worked out from the due date (the list sorts its before-due column by it).
    if (key == QLatin1String("beforedue"))
        return beforedue();
    // The resources of the whole process and of every step, for key paths
    // such as "contacts.uniqueId".
    static const QStringList resourceKeys { QStringLiteral("contacts"), QStringLiteral("tasks"),
        QStringLiteral("events"), QStringLiteral("communications"), QStringLiteral("notes"),
        QStringLiteral("files"), QStringLiteral("documents") };
    if (resourceKeys.contains(key)) {
        QVariantList resources;
        for (ManagedObject *resource : resourcesForKey(key))
            resources.append(QVariant::fromValue<QObject *>(resource));
        return resources;
    }
    return WABProjectValidatedObject::valueForKey(key);
}

QStringList WABProject::keyPathsForValuesAffectingValueForKey(const QString &key)
{
    if (key == QLatin1String("beforedue"))
        return { QStringLiteral("dtend") };
    if (key == QLatin1String("textualDescription"))
        return { QStringLiteral("dtend"), QStringLiteral("objective") };
    if (key == QLatin1String("hasNote"))
        return { QStringLiteral("note") };
    return {};
}

// ---- categories

bool WABProject::setPrimaryCategoryId(const QString &categoryId)
{
    if (categoryId.isEmpty() || categoryId == kWABNoCategoryId) {
        setValueForKey(QVariant(), QStringLiteral("primaryCategoryId"));
        setObjects({}, QStringLiteral("categories"));
        return true;
    }
    setValueForKey(categoryId, QStringLiteral("primaryCategoryId"));
    return addCategoriesIds({ categoryId });
}

void WABProject::setPrimaryCategory(WABProjectCategory *category)
{
    if (category)
        setPrimaryCategoryId(category->uniqueId());
}

QSet<QString> WABProject::categoryIds() const
{
    QSet<QString> ids;
    for (ManagedObject *category : objectsForKey(QStringLiteral("categories")))
        ids.insert(category->valueForKey(QStringLiteral("uniqueId")).toString());
    return ids;
}

bool WABProject::addCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return true;
    if (ids.contains(kWABNoCategoryId)) {
        setObjects({}, QStringLiteral("categories"));
        return true;
    }
    return setCategoryIds(ids + categoryIds());
}

bool WABProject::removeCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return true;
    const bool primaryGoes = ids.contains(primaryCategoryId());
    const QString previousPrimary = primaryCategoryId();
    if (primaryGoes)
        setValueForKey(QVariant(), QStringLiteral("primaryCategoryId"));
    if (!setCategoryIds(categoryIds() - ids)) {
        if (primaryGoes)
            setValueForKey(previousPrimary, QStringLiteral("primaryCategoryId"));
        return false;
    }
    return true;
}

bool WABProject::setCategoryIds(const QSet<QString> &ids)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return false;
    PersistentStore *store = persistentStore();
    if (!store && context->persistentStoreCoordinator()
        && !context->persistentStoreCoordinator()->persistentStores().isEmpty())
        store = context->persistentStoreCoordinator()->persistentStores().first();
    FetchRequest request(QStringLiteral("Category"));
    if (store)
        request.affectedStores = { store };
    ObjectStoreError error;
    const QList<ManagedObject *> existing = context->executeFetchRequest(request, &error);
    if (error.isError()) {
        // Without the store's categories the project keeps the ones it has.
        log(QStringLiteral("%1,%2 error during category caching:%3\n%4")
                .arg(QStringLiteral("WABProject"), QStringLiteral("setCategoryIds:"), error.message,
                    error.description()));
        WABProjectPresentFetchError(error);
        return false;
    }
    QHash<QString, ManagedObject *> index;
    for (ManagedObject *category : existing)
        index.insert(category->valueForKey(QStringLiteral("uniqueId")).toString(), category);
    QList<ManagedObject *> chosen;
    for (const QString &id : sorted(ids)) {
        ManagedObject *category = index.value(id);
        if (!category) {
            category = context->insertNewObjectForEntityForName(QStringLiteral("Category"));
            if (!category)
                continue;
            if (store)
                context->assignObjectToPersistentStore(category, store);
            category->setValueForKey(id, QStringLiteral("uniqueId"));
            index.insert(id, category);
        }
        chosen.append(category);
    }
    setObjects(chosen, QStringLiteral("categories"));
    if (primaryCategoryId().isEmpty() && !ids.isEmpty())
        setValueForKey(sorted(ids).first(), QStringLiteral("primaryCategoryId"));
    return true;
}

// ---- duplication

WABProject *WABProject::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store, bool replicateResources) const
{
    if (!context)
        return nullptr;
    // Two records with one id in one store would collide in every lookup
    // and on one metadata file: a copy beside its original is a new project.
    const bool sameStore
        = context == managedObjectContext() && (store == persistentStore() || !store || !persistentStore());
    auto *copy = context->insertNewObject<WABProject>(entity()->name());
    if (!copy)
        return nullptr;
    copy->beginTransaction();
    if (store)
        context->assignObjectToPersistentStore(copy, store);
    for (const char *key :
        { "completedDate", "dtend", "dtstart", "location", "note", "objective", "percentComplete", "priority",
            "status", "summary", "url", "boxIndex", "imageData" }) {
        const QString name = QString::fromLatin1(key);
        copy->setValueForKey(valueForKey(name), name);
    }
    if (!sameStore)
        copy->setUniqueId(uniqueId());
    if (WABProjectProcess *given = copy->process())
        context->deleteObject(given);
    if (WABProjectProcess *original = process()) {
        WABProjectProcess *processCopy
            = original->duplicateInManagedObjectContext(context, store, replicateResources, sameStore);
        copy->setProcess(processCopy);
        if (processCopy)
            processCopy->setProject(copy);
    }
    for (WABProjectCustomField *field : customFields()) {
        if (WABProjectCustomField *fieldCopy
            = field->duplicateInManagedObjectContext(context, store, sameStore))
            copy->addCustomField(fieldCopy);
    }
    copy->setCategoryIds(categoryIds());
    if (!primaryCategoryId().isEmpty())
        copy->setValueForKey(primaryCategoryId(), QStringLiteral("primaryCategoryId"));
    copy->endTransaction();
    return copy;
}

void WABProject::renewUniqueIds()
{
    setUniqueId(WABProjectUniqueId::create());
    if (WABProjectProcess *p = process()) {
        p->setUniqueId(WABProjectUniqueId::create());
        QList<WABProjectStep *> all = p->stepSet();
        if (WABProjectStep *whole = p->entireProcessStep())
            all.append(whole);
        for (WABProjectStep *step : std::as_const(all))
            step->setUniqueId(WABProjectUniqueId::create());
    }
    for (WABProjectCustomField *field : customFields())
        field->setUniqueId(WABProjectUniqueId::create());
}

// ---- resources

bool WABProject::addAsResource(const QVariant &record, WABProjectStep *step)
{
    if (!step) {
        log(QStringLiteral("[%1 %2] step can't be nil!")
                .arg(QStringLiteral("WABProject"), QStringLiteral("addAsResource:inStep:")));
        return false;
    }
    return step->addAsResource(record);
}

int WABProject::addAsResources(const QVariantList &records, WABProjectStep *step)
{
    if (!step) {
        log(QStringLiteral("[%1 %2] step can't be nil!")
                .arg(QStringLiteral("WABProject"), QStringLiteral("addAsResources:inStep:")));
        return 0;
    }
    int added = 0;
    for (const QVariant &record : records) {
        // A record already attached is skipped; the others still go in.
        if (step->addAsResource(record))
            ++added;
    }
    return added;
}

bool WABProject::removeResource(const QVariant &record, WABProjectStep *step)
{
    if (!step) {
        log(QStringLiteral("[%1 %2] step can't be nil!")
                .arg(QStringLiteral("WABProject"), QStringLiteral("removeResource:fromStep:")));
        return false;
    }
    return step->removeResource(record);
}

// ---- saving

bool WABProject::validateConsistency(ObjectStoreError *error)
{
    const QDateTime start = dtstart();
    const QDateTime end = dtend();
    if (start.isValid() && end.isValid() && start > end)
        return failRule(
            error, kWABProjectErrorDomain, QStringLiteral("dtend can't be earlier than dtstart!"));
    return true;
}

void WABProject::placeNewRecordsInStore()
{
    PersistentStore *store = persistentStore();
    ManagedObjectContext *context = managedObjectContext();
    if (!store || !context)
        return;
    QList<ManagedObject *> records;
    if (WABProjectProcess *p = process()) {
        records.append(p);
        QList<WABProjectStep *> all = p->stepSet();
        if (WABProjectStep *whole = p->entireProcessStep())
            all.append(whole);
        for (WABProjectStep *step : std::as_const(all)) {
            records.append(step);
            for (const char *key :
                { "contacts", "tasks", "events", "communications", "documents", "notes", "files" })
                records += step->resourcesForKey(QString::fromLatin1(key));
        }
    }
    for (WABProjectCustomField *field : customFields())
        records.append(field);
    records += objectsForKey(QStringLiteral("categories"));
    for (ManagedObject *record : std::as_const(records)) {
        if (record->isInserted() && !record->persistentStore())
            context->assignObjectToPersistentStore(record, store);
    }
}

void WABProject::willSave()
{
    d->deletedAtSave = isDeleted();
    d->uniqueIdAtSave = uniqueId();
    if (!d->deletedAtSave)
        placeNewRecordsInStore();
    queueMetadataIfNeeded();
}
