// The dictionary and XML forms of projects, processes and steps, and loading
// them back from the dictionary form.

#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectForms.h"
#include "WABProjectPersonRole.h"
#include "WABProjectPicture.h"
#include "WABProjectProcess.h"
#include "WABProjectRecordLookup.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"
#include "WABProject_p.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <algorithm>

using namespace platform;

namespace {

// Copies the keys whose values are set. A date cleared with an empty
// QDateTime is unset too: no form, property list or metadata file can hold
// an invalid date.
void copySet(const ManagedObject &object, QVariantMap &form, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QVariant value = object.valueForKey(key);
        if (value.isNull())
            continue;
        if (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())
            continue;
        form.insert(key, value);
    }
}

// Sets each key from the form; an absent key clears the value.
void loadKeys(ManagedObject &object, const QVariantMap &form, const QStringList &keys)
{
    for (const QString &key : keys)
        object.setValueForKey(form.value(key), key);
}

QByteArray pictureBytes(const QVariantMap &form)
{
    return WABProjectPicture::encode(WABProjectPicture::fitted(
        WABProjectPicture::decode(form.value(QStringLiteral("image")).toByteArray())));
}

QStringList sortedIds(
    const QList<ManagedObject *> &resources, const QString &key = QStringLiteral("uniqueId"))
{
    QStringList ids;
    for (ManagedObject *resource : resources)
        ids.append(resource->valueForKey(key).toString());
    ids.sort();
    return ids;
}

// Forms hold plain lists, as a property list read back gives them.
QVariantList variantList(const QStringList &texts)
{
    return QVariantList(texts.cbegin(), texts.cend());
}

QList<ManagedObject *> sortedById(QList<ManagedObject *> resources)
{
    std::sort(resources.begin(), resources.end(), [](ManagedObject *a, ManagedObject *b) {
        return a->valueForKey(QStringLiteral("uniqueId")).toString()
            < b->valueForKey(QStringLiteral("uniqueId")).toString();
    });
    return resources;
}

template <class T> T *insertInto(ManagedObjectContext *context, PersistentStore *store, const QString &entity)
{
    auto *object = context->insertNewObject<T>(entity);
    if (object && store)
        context->assignObjectToPersistentStore(object, store);
    return object;
}

// The contacts of a step with their roles, as both forms carry them.
void addContacts(
    const WABProjectStep &step, QVariantMap &form, bool asVCards, const WABProjectRecordLookup *lookup)
{
    QVariantList contacts;
    QVariantMap roles;
    for (ManagedObject *object : sortedById(step.resourcesForKey(QStringLiteral("contacts")))) {
        auto *contact = qobject_cast<WABProjectPerson *>(object);
        if (!contact)
            continue;
        QVariantMap entry;
        if (asVCards) {
            // A contact gone from the address book is left out of the export.
            const QString vCard
                = lookup->contactVCard ? lookup->contactVCard(contact->uniqueId()) : QString();
            if (vCard.isEmpty())
                continue;
            entry.insert(QStringLiteral("vCard"), vCard);
        } else {
            entry.insert(QStringLiteral("uniqueId"), contact->uniqueId());
        }
        if (WABProjectPersonRole *role = contact->role()) {
            entry.insert(QStringLiteral("role"), role->summary());
            roles.insert(role->summary(), role->dictionaryRepresentation());
        }
        contacts.append(entry);
    }
    if (asVCards || !contacts.isEmpty())
        form.insert(QStringLiteral("contacts"), contacts);
    if (!roles.isEmpty())
        form.insert(QStringLiteral("roles"), roles);
}

QVariantList iCalendarTexts(const QStringList &ids,
    const std::function<std::optional<QString>(const QString &)> &find, const char *what)
{
    QVariantList texts;
    for (const QString &id : ids) {
        // A record that is gone is left out; one found without an iCalendar
        // text is left out and logged.
        const std::optional<QString> text = find ? find(id) : std::nullopt;
        if (!text)
            continue;
        if (text->isEmpty())
            log(QStringLiteral("%1 Can't get ics representation for %2:%3")
                    .arg(QStringLiteral("-[WABProjectStep xmlRepresentation]"), QLatin1String(what), id));
        else
            texts.append(*text);
    }
    return texts;
}

void insertPicture(const ManagedObject &object, QVariantMap &form)
{
    const QByteArray picture = object.valueForKey(QStringLiteral("imageData")).toByteArray();
    if (!picture.isEmpty())
        form.insert(QStringLiteral("image"), picture);
}

// The process and the project nest the forms of their parts: dictionary
// forms in the dictionary form, XML forms in the XML form.
enum class Nested { Dictionary, Xml };

QVariantMap stepForm(const WABProjectStep &step, Nested kind)
{
    return kind == Nested::Xml ? step.xmlRepresentation() : step.dictionaryRepresentation();
}

QVariantMap processForm(const WABProjectProcess &process, Nested kind)
{
    QVariantMap form = process.shortDictionaryRepresentation();
    if (WABProjectStep *whole = process.entireProcessStep())
        form.insert(QStringLiteral("entireProcessStep"), stepForm(*whole, kind));
    QVariantList steps;
    for (WABProjectStep *step : process.orderedSteps())
        steps.append(stepForm(*step, kind));
    if (!steps.isEmpty())
        form.insert(QStringLiteral("steps"), steps);
    return form;
}

QVariantMap projectForm(const WABProject &project, Nested kind)
{
    QVariantMap form = project.shortDictionaryRepresentation();
    if (kind == Nested::Xml)
        form.insert(QStringLiteral("xmlRepresentationVersion"), 1.0);
    if (WABProjectProcess *process = project.process())
        form.insert(QStringLiteral("process"), processForm(*process, kind));
    QVariantList fields;
    for (WABProjectCustomField *field : project.customFields())
        fields.append(field->dictionaryRepresentation());
    if (!fields.isEmpty())
        form.insert(QStringLiteral("customFields"), fields);
    return form;
}

} // namespace

// ---- step

QVariantMap WABProjectStep::shortDictionaryRepresentation() const
{
    QVariantMap form { { QStringLiteral("isEntireProcessStep"), isEntireProcessStep() },
        { QStringLiteral("uniqueId"), uniqueId() } };
    copySet(*this, form,
        { QStringLiteral("completedDate"), QStringLiteral("dtend"), QStringLiteral("location"),
            QStringLiteral("percent"), QStringLiteral("status"), QStringLiteral("summary"),
            QStringLiteral("textualDescription") });
    return form;
}

QVariantMap WABProjectStep::dictionaryRepresentation() const
{
    QVariantMap form = shortDictionaryRepresentation();
    QVariantList communications;
    for (ManagedObject *object : sortedById(resourcesForKey(QStringLiteral("communications")))) {
        if (auto *communication = qobject_cast<WABProjectCommunication *>(object))
            communications.append(QVariantMap { { QStringLiteral("uniqueId"), communication->uniqueId() },
                { QStringLiteral("type"), communication->type() } });
    }
    if (!communications.isEmpty())
        form.insert(QStringLiteral("communications"), communications);
    addContacts(*this, form, false, nullptr);
    // Lists, not sets: the form stays a property list whatever it holds.
    for (const char *key : { "events", "documents", "notes", "tasks" }) {
        const QStringList ids = sortedIds(resourcesForKey(QString::fromLatin1(key)));
        if (!ids.isEmpty())
            form.insert(QString::fromLatin1(key), variantList(ids));
    }
    const QStringList paths = sortedIds(resourcesForKey(QStringLiteral("files")), QStringLiteral("path"));
    if (!paths.isEmpty())
        form.insert(QStringLiteral("files"), variantList(paths));
    return form;
}

QVariantMap WABProjectStep::xmlRepresentation() const
{
    const WABProjectRecordLookup lookup = WABProjectRecordLookup::shared();
    QVariantMap form = shortDictionaryRepresentation();
    const QList<ManagedObject *> communicationResources
        = sortedById(resourcesForKey(QStringLiteral("communications")));
    // The communications found in their store; without a store to ask the
    // key is left out, and a communication gone from it is not listed.
    const std::optional<QList<QVariantMap>> records = !communicationResources.isEmpty() && lookup.communications
        ? lookup.communications(sortedIds(communicationResources))
        : std::nullopt;
    if (records) {
        QHash<QString, QVariantMap> found;
        for (const QVariantMap &record : *records)
            found.insert(record.value(QStringLiteral("uniqueId")).toString(), record);
        QVariantList communications;
        for (ManagedObject *object : communicationResources) {
            const QVariantMap entry = found.value(object->valueForKey(QStringLiteral("uniqueId")).toString());
            if (!entry.isEmpty())
                communications.append(entry);
        }
        form.insert(QStringLiteral("communications"), communications);
    }
    addContacts(*this, form, true, &lookup);
    form.insert(QStringLiteral("events"),
        iCalendarTexts(sortedIds(resourcesForKey(QStringLiteral("events"))), lookup.eventICalendar, "event"));
    form.insert(QStringLiteral("tasks"),
        iCalendarTexts(sortedIds(resourcesForKey(QStringLiteral("tasks"))), lookup.taskICalendar, "task"));
    // Scanned documents and notes belong to no store the export can read:
    // their lists are always empty.
    form.insert(QStringLiteral("documents"), QVariantList());
    form.insert(QStringLiteral("notes"), QVariantList());
    form.insert(QStringLiteral("files"),
        variantList(sortedIds(resourcesForKey(QStringLiteral("files")), QStringLiteral("path"))));
    return form;
}

void WABProjectStep::loadFromDictionaryRepresentation(const QVariantMap &form, PersistentStore *store)
{
    ManagedObjectContext *context = managedObjectContext();
    loadKeys(*this, form,
        { QStringLiteral("completedDate"), QStringLiteral("dtend"), QStringLiteral("location"),
            QStringLiteral("summary"), QStringLiteral("textualDescription"), QStringLiteral("uniqueId"),
            QStringLiteral("percent") });
    setIsEntireProcessStep(form.value(QStringLiteral("isEntireProcessStep")).toBool());
    setStatus(form.value(QStringLiteral("status")).toInt());

    for (const char *key :
        { "communications", "contacts", "events", "files", "documents", "notes", "tasks" }) {
        for (ManagedObject *resource : resourcesForKey(QString::fromLatin1(key)))
            context->deleteObject(resource);
    }

    // Roles are matched by name; a name the store lacks gets a new role.
    QHash<QString, WABProjectPersonRole *> roles;
    FetchRequest request(QStringLiteral("ContactRole"));
    if (store)
        request.affectedStores = { store };
    for (ManagedObject *object : context->executeFetchRequest(request)) {
        if (auto *role = qobject_cast<WABProjectPersonRole *>(object))
            roles.insert(role->summary(), role);
    }
    const QVariantMap roleForms = form.value(QStringLiteral("roles")).toMap();
    for (auto it = roleForms.cbegin(); it != roleForms.cend(); ++it) {
        if (roles.contains(it.key()))
            continue;
        const QVariantMap roleForm = it.value().toMap();
        if (auto *role = insertInto<WABProjectPersonRole>(context, store, QStringLiteral("ContactRole"))) {
            role->setSummary(it.key());
            role->setUniqueId(roleForm.value(QStringLiteral("uniqueId")).toString());
            role->setTextualDescription(roleForm.value(QStringLiteral("textualDescription")).toString());
            roles.insert(it.key(), role);
        }
    }

    auto attach = [&](ManagedObject *resource) {
        if (resource)
            resource->setObjectForKey(this, QStringLiteral("step"));
    };
    // Only the listed keys of each entry are read.
    for (const QVariant &entry : form.value(QStringLiteral("communications")).toList()) {
        const QVariantMap communicationForm = entry.toMap();
        if (auto *communication
            = insertInto<WABProjectCommunication>(context, store, QStringLiteral("Communication"))) {
            communication->setUniqueId(communicationForm.value(QStringLiteral("uniqueId")).toString());
            communication->setType(communicationForm.value(QStringLiteral("type")).toInt());
            attach(communication);
        }
    }
    for (const QVariant &entry : form.value(QStringLiteral("contacts")).toList()) {
        const QVariantMap contactForm = entry.toMap();
        if (auto *contact = insertInto<WABProjectPerson>(context, store, QStringLiteral("Contact"))) {
            contact->setUniqueId(contactForm.value(QStringLiteral("uniqueId")).toString());
            if (WABProjectPersonRole *role
                = roles.value(contactForm.value(QStringLiteral("role")).toString()))
                contact->setRole(role);
            attach(contact);
        }
    }
    const QList<QPair<const char *, const char *>> plain { { "documents", "Document" }, { "events", "Event" },
        { "notes", "Notes" }, { "tasks", "Task" } };
    for (const auto &[key, entity] : plain) {
        for (const QVariant &id : form.value(QString::fromLatin1(key)).toList()) {
            if (auto *resource
                = insertInto<WABProjectResource>(context, store, QString::fromLatin1(entity))) {
                resource->setUniqueId(id.toString());
                attach(resource);
            }
        }
    }
    for (const QVariant &path : form.value(QStringLiteral("files")).toList()) {
        if (auto *file = insertInto<WABProjectFile>(context, store, QStringLiteral("File"))) {
            file->setPath(path.toString());
            attach(file);
        }
    }
}

// ---- process

QVariantMap WABProjectProcess::shortDictionaryRepresentation() const
{
    QVariantMap form { { QStringLiteral("isDefaultProcess"), isDefaultProcess() },
        { QStringLiteral("uniqueId"), uniqueId() } };
    copySet(*this, form,
        { QStringLiteral("domain"), QStringLiteral("name"), QStringLiteral("textualDescription") });
    insertPicture(*this, form);
    return form;
}

QVariantMap WABProjectProcess::dictionaryRepresentation() const
{
    return processForm(*this, Nested::Dictionary);
}

QVariantMap WABProjectProcess::xmlRepresentation() const
{
    return processForm(*this, Nested::Xml);
}

void WABProjectProcess::loadFromDictionaryRepresentation(const QVariantMap &form, PersistentStore *store)
{
    ManagedObjectContext *context = managedObjectContext();
    if (WABProjectStep *whole = entireProcessStep())
        context->deleteObject(whole);
    for (WABProjectStep *step : stepSet())
        context->deleteObject(step);
    loadKeys(*this, form,
        { QStringLiteral("domain"), QStringLiteral("textualDescription"), QStringLiteral("uniqueId") });
    setImage(WABProjectPicture::decode(form.value(QStringLiteral("image")).toByteArray()));
    setIsDefaultProcess(form.value(QStringLiteral("isDefaultProcess")).toBool());
    if (form.contains(QStringLiteral("name")))
        setName(form.value(QStringLiteral("name")).toString());

    if (auto *whole = insertInto<WABProjectStep>(context, store, QStringLiteral("Step"))) {
        whole->loadFromDictionaryRepresentation(
            form.value(QStringLiteral("entireProcessStep")).toMap(), store);
        setEntireProcessStep(whole);
    }
    WABProjectStep *previous = nullptr;
    for (const QVariant &entry : form.value(QStringLiteral("steps")).toList()) {
        auto *step = insertInto<WABProjectStep>(context, store, QStringLiteral("Step"));
        if (!step)
            continue;
        step->loadFromDictionaryRepresentation(entry.toMap(), store);
        addStepsObject(step);
        if (previous)
            step->setPrevious(previous);
        previous = step;
    }
}

// ---- project

QVariantMap WABProject::shortDictionaryRepresentation() const
{
    QVariantMap form { { QStringLiteral("automaticPercentComplete"), automaticPercentComplete() },
        { QStringLiteral("uniqueId"), uniqueId() } };
    copySet(*this, form,
        { QStringLiteral("completedDate"), QStringLiteral("dtend"), QStringLiteral("dtstamp"),
            QStringLiteral("dtstart"), QStringLiteral("location"), QStringLiteral("note"),
            QStringLiteral("objective"), QStringLiteral("percentComplete"), QStringLiteral("priority"),
            QStringLiteral("status"), QStringLiteral("summary"), QStringLiteral("url") });
    insertPicture(*this, form);
    return form;
}

QVariantMap WABProject::dictionaryRepresentation() const
{
    return projectForm(*this, Nested::Dictionary);
}

QVariantMap WABProject::xmlRepresentation() const
{
    return projectForm(*this, Nested::Xml);
}

bool WABProject::loadFromDictionaryRepresentation(
    const QVariantMap &form, PersistentStore *store, QString *problem)
{
    const QString refused = WABProjectForms::problemWithProjectForm(form);
    if (!refused.isEmpty()) {
        log(QStringLiteral("%1,%2 refused a project form: %3")
                .arg(QStringLiteral("WABProject"),
                    QStringLiteral("loadFromDictionaryRepresentation:withPersistentStore:"), refused));
        if (problem)
            *problem = refused;
        return false;
    }
    ManagedObjectContext *context = managedObjectContext();
    setAutomaticPercentComplete(form.value(QStringLiteral("automaticPercentComplete")).toBool());
    loadKeys(*this, form,
        { QStringLiteral("completedDate"), QStringLiteral("dtend"), QStringLiteral("dtstamp"),
            QStringLiteral("dtstart"), QStringLiteral("location"), QStringLiteral("note"),
            QStringLiteral("objective"), QStringLiteral("percentComplete"), QStringLiteral("summary"),
            QStringLiteral("uniqueId"), QStringLiteral("url") });
    setValueForKey(form.contains(QStringLiteral("image")) ? QVariant(pictureBytes(form)) : QVariant(),
        QStringLiteral("imageData"));
    d->image = {};
    setPriority(form.value(QStringLiteral("priority")).toInt());
    setStatus(form.value(QStringLiteral("status")).toInt());
    if (form.contains(QStringLiteral("process"))) {
        WABProjectProcess *p = process();
        if (!p) {
            p = insertInto<WABProjectProcess>(context, store, QStringLiteral("Process"));
            setProcess(p);
        }
        if (p) {
            p->loadFromDictionaryRepresentation(form.value(QStringLiteral("process")).toMap(), store);
            p->setProject(this);
        }
    }
    if (automaticPercentComplete()) {
        double sum = 0;
        for (WABProjectStep *step : steps()) {
            if (step->status() == WABStepStatusCompleted)
                sum += step->percent();
        }
        setPercentComplete(sum);
    }
    for (WABProjectCustomField *field : customFields())
        context->deleteObject(field);
    for (const QVariant &entry : form.value(QStringLiteral("customFields")).toList()) {
        const QVariantMap fieldForm = entry.toMap();
        if (auto *field = insertInto<WABProjectCustomField>(context, store, QStringLiteral("CustomField"))) {
            field->setUniqueId(fieldForm.value(QStringLiteral("uniqueId")).toString());
            field->setLabel(fieldForm.value(QStringLiteral("label")).toString());
            field->setValue(fieldForm.value(QStringLiteral("value")).toString());
            addCustomField(field);
        }
    }
    return true;
}

WABProject *WABProject::projectFromPastedForm(
    const QVariantMap &form, ManagedObjectContext *context, PersistentStore *store, QString *problem)
{
    if (!context)
        return nullptr;
    const QString refused = WABProjectForms::problemWithProjectForm(form);
    if (!refused.isEmpty()) {
        if (problem)
            *problem = refused;
        return nullptr;
    }
    FetchRequest request(QStringLiteral("Project"),
        Predicate::predicateWithFormat(
            QStringLiteral("uniqueId == %@"), { form.value(QStringLiteral("uniqueId")) }));
    if (store)
        request.affectedStores = { store };
    const bool taken = context->countForFetchRequest(request) != 0;
    auto *project = insertInto<WABProject>(context, store, QStringLiteral("Project"));
    if (!project || !project->loadFromDictionaryRepresentation(form, store, problem))
        return nullptr;
    if (taken)
        project->renewUniqueIds();
    return project;
}

QByteArray WABProject::xmlExportData(const QList<WABProject *> &projects, QString *error)
{
    QVariant root;
    if (projects.size() == 1) {
        root = projects.first()->xmlRepresentation();
    } else {
        QVariantList forms;
        for (WABProject *project : projects)
            forms.append(project->xmlRepresentation());
        root = forms;
    }
    return PropertyList::write(root, PlistFormat::Xml, error);
}
