#include "WABDavCalendarSide.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKElementStore.h"
#include "WBRKICSImporter.h"
#include "WBRKICSImporterManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/objectstore/ObjectStoreError.h"

#include <QUuid>

#include <libical/ical.h>

static_assert(WBRKElementStore::kEventCategoryType == WABCategory::eventCategoryType);
static_assert(WBRKElementStore::kTaskCategoryType == WABCategory::taskCategoryType);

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

WABDavCalendarSide::WABDavCalendarSide(WBRKElementStore *store, WABCategoryController *categories)
    : m_store(store), m_categories(categories)
{
    Q_ASSERT(store);
}

QString WABDavCalendarSide::ensureMirror(const QString &knownId, const QString &name, const QColor &color,
                                         const QSet<QString> &taken)
{
    if (!m_categories || !m_store)
        return {};
    if (!knownId.isEmpty() && m_categories->categoryExistsForUniqueId(knownId))
        return knownId;
    const qint16 type = m_store->categoryType();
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
    if (!m_store)
        return {};
    return m_store->fetchElements(format, arguments).value_or(QList<WBRKCalendarElement *>());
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
    WBRKElementStore::stopObserving(&m_watcher);
}

void WABDavCalendarSide::watch(const QString &mirrorId, std::function<void(const Saved &)> saved)
{
    WBRKElementStore::stopObserving(&m_watcher);
    if (!m_store || !m_store->managedObjectContext() || !saved)
        return;
    m_doomed.clear();
    // A deleted item can no longer be read once its deletion is saved: what
    // is needed of it is kept when the deletion is announced.
    m_store->observe(&m_watcher, WBRKElementStore::Moment::Changed, [this](const WBRKElementStore::Changes &change) {
        for (WBRKCalendarElement *item : change.deleted) {
            if (item->kind() != WBRKCalendarElement::Kind::Generated)
                m_doomed.insert(item, {item->uniqueId(), item->kind() == WBRKCalendarElement::Kind::Detached});
        }
    });
    m_store->observe(&m_watcher, WBRKElementStore::Moment::Saved,
        [this, mirrorId, saved = std::move(saved)](const WBRKElementStore::Changes &change) {
            Saved touched;
            const auto element = [](WBRKCalendarElement *found) -> WBRKCalendarElement * {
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
            for (const auto *list : { &change.inserted, &change.updated })
                for (WBRKCalendarElement *object : *list) {
                    WBRKCalendarElement *item = element(object);
                    WBRKCalendarElement *whole = item ? series(item) : nullptr;
                    if (!whole)
                        continue;
                    if (whole->primaryCategoryId() == mirrorId)
                        written(whole->uniqueId());
                    else if (whole == item && list == &change.updated)
                        touched.removed.append(item->uniqueId()); // perhaps moved out of the mirror
                }
            for (WBRKCalendarElement *object : change.deleted) {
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
    if (!source || !m_store)
        return {};
    return resourceBody(m_store->calendarWithElements({ source }));
}

QString WABDavCalendarSide::applyBody(const QString &mirrorId, const QByteArray &body, const QString &)
{
    if (!m_store)
        return {};
    // The moved instances of a series come whole with the body: those it no
    // longer holds must not stay behind.
    if (WBRKCalendarElement *source = findSource(uidOf(body))) {
        platform::ManagedObjectContext *context = source->managedObjectContext();
        for (WBRKCalendarElement *moved : m_store->detachedOccurrences(source))
            if (!moved->isDeleted())
                context->deleteObject(moved);
        context->processPendingChanges();
    }
    BodyReader reader([this](const QString &uniqueId) { return findSource(uniqueId) != nullptr; });
    reader.setForcedCategoryUniqueId(mirrorId);
    reader.setStore(m_store);
    const std::unique_ptr<WBRKICSImporter> importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&reader);
    importer->setStore(m_store);
    if (!importer->importIcsString(QString::fromUtf8(body)))
        return {};
    reader._importingElementsAtPathDidFinishWithSuccess(QString(), true);
    return reader.readId();
}

bool WABDavCalendarSide::removeRecord(const QString &localId)
{
    WBRKCalendarElement *source = findSource(localId);
    if (!source || !m_store)
        return false;
    // The series with its moved instances, and whatever else carries its id.
    m_store->deleteElement(source);
    for (WBRKCalendarElement *element : fetch(QStringLiteral("uniqueId == %@"), { localId }))
        m_store->deleteElement(element);
    return true;
}

bool WABDavCalendarSide::save(QString *error)
{
    platform::ObjectStoreError failure;
    if (!m_store) {
        if (error)
            *error = QStringLiteral("The store has gone.");
        return false;
    }
    const bool saved = m_store->saveToArchive(&failure);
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
