#include "WABDavCalendarSide.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKICSImporterManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Predicate.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QUuid>

#include <libical/ical.h>

namespace {

// Reads server bodies with the calendar kit's importer: every item keeps the
// UID it has on the server as its unique id (the exports write it back as
// the UID), an item already here is read again into its record, and the
// items go to the mirror's category.
class BodyReader : public WBRKICSImporterManager
{
public:
    explicit BodyReader(std::function<bool(const QString &)> exists) : m_exists(std::move(exists)) { }

    QString importerDidCreateStandaloneOrSourceCalendarElement(WBRKICSImporter *, WBRKCalendarElement *element) override
    {
        if (element->uniqueId().isEmpty())
            element->setUniqueId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        m_read = element->uniqueId();
        return m_read;
    }
    QString importerUniqueIdOfEarlierImportWithUniqueId(WBRKICSImporter *, const QString &uniqueId) override
    {
        return m_exists(uniqueId) ? uniqueId : QString();
    }
    QString importerSourceUniqueIdForDetachedTaskOccurenceWithUniqueId(WBRKICSImporter *, const QString &uniqueId) override
    {
        return uniqueId;
    }
    QString importerSourceUniqueIdForDetachedEventOccurenceWithUniqueId(WBRKICSImporter *, const QString &uniqueId) override
    {
        return uniqueId;
    }
    void importerDidImportElement(WBRKICSImporter *importer, WBRKCalendarElement *element) override
    {
        WBRKICSImporterManager::importerDidImportElement(importer, element);
        if (element && m_read.isEmpty() && element->kind() != WBRKCalendarElement::Kind::Detached)
            m_read = element->uniqueId();
    }
    const QString &readId() const { return m_read; }

private:
    std::function<bool(const QString &)> m_exists;
    QString m_read;
};

// The calendar as a CalDAV calendar object resource (RFC 4791 §4.1): the
// calendar file's own properties left out (no METHOD, no name or
// description of the file, no calendar-level stamp). The engine writes UTC
// times without a zone in whatever it sends.
QByteArray resourceBody(WBRKIcalComponentPtr calendar)
{
    icalcomponent *root = calendar.get();
    if (!root)
        return {};
    QList<icalproperty *> dropped;
    for (icalproperty *property = icalcomponent_get_first_property(root, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(root, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(property);
        const char *x = kind == ICAL_X_PROPERTY ? icalproperty_get_x_name(property) : nullptr;
        if (kind == ICAL_METHOD_PROPERTY || kind == ICAL_LASTMODIFIED_PROPERTY
            || (x && (qstrcmp(x, "X-WR-CALNAME") == 0 || qstrcmp(x, "X-WR-CALDESC") == 0)))
            dropped.append(property);
    }
    for (icalproperty *property : std::as_const(dropped)) {
        icalcomponent_remove_property(root, property);
        icalproperty_free(property);
    }
    char *text = icalcomponent_as_ical_string_r(root);
    if (!text)
        return {};
    QByteArray body(text);
    icalmemory_free_buffer(text);
    return body;
}

} // namespace

WABDavCalendarSide::WABDavCalendarSide(WBRKEventManager *events, WBRKTodoManager *tasks,
                                       WABCategoryController *categories)
    : m_events(events), m_tasks(tasks), m_categories(categories)
{
    Q_ASSERT(bool(events) != bool(tasks));
}

QString WABDavCalendarSide::ensureMirror(const QString &knownId, const QString &name, const QColor &color,
                                         const QSet<QString> &taken)
{
    if (!m_categories)
        return {};
    if (!knownId.isEmpty() && m_categories->categoryExistsForUniqueId(knownId))
        return knownId;
    const qint16 type = m_events ? WABCategory::eventCategoryType : WABCategory::taskCategoryType;
    // A calendar of the name the user already files records under ("Work")
    // is that category, not a second one of the same name beside it.
    const WABCategory *none = m_categories->noneCategory();
    for (WABCategory *category : m_categories->categoriesContainingType(type)) {
        if (category == none || taken.contains(category->uniqueId()))
            continue;
        if (category->storedName() == name || category->name() == name) {
            renameMirror(category->uniqueId(), QString(), color);
            return category->uniqueId();
        }
    }
    WABCategory *category = m_categories->createCategoryWithName(name, color, type);
    if (!category || !m_categories->save())
        return {};
    return category->uniqueId();
}

void WABDavCalendarSide::renameMirror(const QString &mirrorId, const QString &name, const QColor &color)
{
    if (!m_categories || !m_categories->categoryExistsForUniqueId(mirrorId))
        return;
    WABCategory *category = m_categories->categoryForUniqueId(mirrorId);
    bool changed = false;
    if (!name.isEmpty() && category->storedName() != name) {
        category->setName(name);
        changed = true;
    }
    if (color.isValid() && category->color() != color) {
        category->setColor(color);
        changed = true;
    }
    if (changed)
        m_categories->save();
}

std::pair<QString, QColor> WABDavCalendarSide::mirrorLook(const QString &mirrorId) const
{
    if (!m_categories || !m_categories->categoryExistsForUniqueId(mirrorId))
        return {};
    const WABCategory *category = m_categories->categoryForUniqueId(mirrorId);
    return {category->storedName(), category->color()};
}

QList<WBRKCalendarElement *> WABDavCalendarSide::fetch(const QString &format, const QVariantList &arguments) const
{
    WBRKManagedObjectContext *context = m_events ? m_events->managedObjectContext() : m_tasks->managedObjectContext();
    platform::PersistentStore *store = m_events ? m_events->primaryStore() : m_tasks->primaryStore();
    if (!context)
        return {};
    platform::FetchRequest request(m_events ? QStringLiteral("Event") : QStringLiteral("Todo"),
                                   platform::Predicate::predicateWithFormat(format, arguments));
    request.affectedStores = { store };
    platform::ObjectStoreError error;
    QList<WBRKCalendarElement *> found;
    for (platform::ManagedObject *object : context->executeFetchRequest(request, &error))
        if (auto *element = qobject_cast<WBRKCalendarElement *>(object); element && !element->isDeleted())
            found.append(element);
    return found;
}

WBRKCalendarElement *WABDavCalendarSide::findSource(const QString &uniqueId) const
{
    for (WBRKCalendarElement *element : fetch(QStringLiteral("uniqueId == %@"), { uniqueId }))
        if (element->kind() == WBRKCalendarElement::Kind::Simple || element->kind() == WBRKCalendarElement::Kind::Source)
            return element;
    return nullptr;
}

QSet<QString> WABDavCalendarSide::records(const QString &mirrorId)
{
    QSet<QString> ids;
    for (WBRKCalendarElement *element : fetch(QStringLiteral("primaryCategoryId == %@"), { mirrorId }))
        if (element->kind() == WBRKCalendarElement::Kind::Simple || element->kind() == WBRKCalendarElement::Kind::Source)
            ids.insert(element->uniqueId());
    return ids;
}

QSet<QString> WABDavCalendarSide::changedSince(const QString &mirrorId, const QDateTime &time)
{
    QSet<QString> ids;
    // A moved instance changed on its own is a change of its series.
    for (WBRKCalendarElement *element : fetch(QStringLiteral("dtstamp >= %@"), { time.toUTC() })) {
        if (element->kind() == WBRKCalendarElement::Kind::Generated)
            continue;
        WBRKCalendarElement *whole = element->kind() == WBRKCalendarElement::Kind::Detached
            ? (element->sourceCalendarElement() ? element->sourceCalendarElement() : findSource(element->uniqueId()))
            : element;
        if (whole && whole->primaryCategoryId() == mirrorId)
            ids.insert(whole->uniqueId());
    }
    return ids;
}

WABDavCalendarSide::~WABDavCalendarSide()
{
    platform::NotificationCenter::defaultCenter().removeObserver(&m_watcher);
}

void WABDavCalendarSide::watch(const QString &mirrorId, std::function<void(const Saved &)> saved)
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(&m_watcher);
    platform::ManagedObjectContext *context = m_events ? m_events->managedObjectContext() : m_tasks->managedObjectContext();
    if (!context || !saved)
        return;
    const bool events = m_events;
    m_doomed.clear();
    // A deleted item can no longer be read once its deletion is saved: what
    // is needed of it is kept when the deletion is announced.
    center.addObserver(&m_watcher, platform::ObjectsDidChangeNotification, context,
        [this, events](const platform::Notification &note) {
            if (!note.object.canConvert<platform::ContextNotification>())
                return;
            for (platform::ManagedObject *object : note.object.value<platform::ContextNotification>().deletedObjects) {
                if (events ? !qobject_cast<WBRKEvent *>(object) : !qobject_cast<WBRKTodo *>(object))
                    continue;
                auto *item = static_cast<WBRKCalendarElement *>(object);
                if (item->kind() != WBRKCalendarElement::Kind::Generated)
                    m_doomed.insert(object, {item->uniqueId(), item->kind() == WBRKCalendarElement::Kind::Detached});
            }
        });
    center.addObserver(&m_watcher, platform::DidSaveNotification, context,
        [this, events, mirrorId, saved = std::move(saved)](const platform::Notification &note) {
            if (!note.object.canConvert<platform::ContextNotification>())
                return;
            const auto change = note.object.value<platform::ContextNotification>();
            Saved touched;
            const auto element = [events](platform::ManagedObject *object) -> WBRKCalendarElement * {
                if (events ? !qobject_cast<WBRKEvent *>(object) : !qobject_cast<WBRKTodo *>(object))
                    return nullptr;
                auto *found = static_cast<WBRKCalendarElement *>(object);
                return found->kind() == WBRKCalendarElement::Kind::Generated ? nullptr : found;
            };
            const auto written = [&touched](const QString &id) {
                if (!id.isEmpty() && !touched.written.contains(id))
                    touched.written.append(id);
            };
            // A moved instance is a change of its series, which travels whole.
            const auto series = [this](WBRKCalendarElement *item) {
                if (item->kind() != WBRKCalendarElement::Kind::Detached)
                    return item;
                WBRKCalendarElement *source = item->sourceCalendarElement();
                return source ? source : findSource(item->uniqueId());
            };
            for (const auto *list : { &change.insertedObjects, &change.updatedObjects })
                for (platform::ManagedObject *object : *list) {
                    WBRKCalendarElement *item = element(object);
                    WBRKCalendarElement *whole = item ? series(item) : nullptr;
                    if (!whole)
                        continue;
                    if (whole->primaryCategoryId() == mirrorId)
                        written(whole->uniqueId());
                    else if (whole == item && list == &change.updatedObjects)
                        touched.removed.append(item->uniqueId()); // perhaps moved out of the mirror
                }
            for (platform::ManagedObject *object : change.deletedObjects) {
                const auto doomed = m_doomed.constFind(object);
                if (doomed == m_doomed.constEnd() || doomed->uniqueId.isEmpty())
                    continue;
                if (!doomed->detached) {
                    touched.removed.append(doomed->uniqueId);
                } else if (WBRKCalendarElement *whole = findSource(doomed->uniqueId);
                           whole && whole->primaryCategoryId() == mirrorId) {
                    written(whole->uniqueId());
                }
            }
            m_doomed.clear();
            // A series removed with its moved instances is a removal only.
            touched.written.removeIf([&touched](const QString &id) { return touched.removed.contains(id); });
            if (!touched.isEmpty())
                saved(touched);
        });
}

QByteArray WABDavCalendarSide::exportRecord(const QString &localId, const QString &)
{
    // A calendar item's unique id is its UID.
    WBRKCalendarElement *source = findSource(localId);
    if (!source)
        return {};
    if (m_events)
        return resourceBody(m_events->calendarWithEvents(WBRKEventManager::seriesToWrite({ static_cast<WBRKEvent *>(source) })));
    return resourceBody(m_tasks->calendarWithTasks({ static_cast<WBRKTodo *>(source) }));
}

QString WABDavCalendarSide::applyBody(const QString &mirrorId, const QByteArray &body, const QString &)
{
    // The moved instances of a series come whole with the body: those it no
    // longer holds must not stay behind.
    if (m_events) {
        if (auto *source = qobject_cast<WBRKEvent *>(findSource(uidOf(body)))) {
            platform::ManagedObjectContext *context = source->managedObjectContext();
            for (WBRKEvent *moved : source->recurevents())
                if (!moved->isDeleted())
                    context->deleteObject(moved);
            context->processPendingChanges();
        }
    }
    BodyReader reader([this](const QString &uniqueId) { return findSource(uniqueId) != nullptr; });
    reader.setForcedCategoryUniqueId(mirrorId);
    reader.setEventManager(m_events);
    reader.setTodoManager(m_tasks);
    const std::unique_ptr<WBRKICSImporter> importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&reader);
    importer->setEventManager(m_events);
    importer->setTodoManager(m_tasks);
    if (!importer->importIcsString(QString::fromUtf8(body)))
        return {};
    reader._importingElementsAtPathDidFinishWithSuccess(QString(), true);
    return reader.readId();
}

bool WABDavCalendarSide::removeRecord(const QString &localId)
{
    WBRKCalendarElement *source = findSource(localId);
    if (!source)
        return false;
    platform::ManagedObjectContext *context = source->managedObjectContext();
    // The source and whatever else of the series carries its id.
    for (WBRKCalendarElement *element : fetch(QStringLiteral("uniqueId == %@"), { localId }))
        context->deleteObject(element);
    if (m_events)
        for (WBRKEvent *moved : static_cast<WBRKEvent *>(source)->recurevents())
            if (!moved->isDeleted())
                context->deleteObject(moved);
    return true;
}

bool WABDavCalendarSide::save(QString *error)
{
    platform::ObjectStoreError failure;
    const bool saved = m_events ? m_events->saveToArchive(&failure) : m_tasks->saveToArchive(&failure);
    if (!saved && error)
        *error = failure.description();
    return saved;
}

QByteArray WABDavCalendarSide::contentType() const
{
    return "text/calendar; charset=utf-8";
}

QString WABDavCalendarSide::fileExtension() const
{
    return QStringLiteral(".ics");
}
