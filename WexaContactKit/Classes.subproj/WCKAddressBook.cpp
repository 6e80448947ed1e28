#include "WCKAddressBook.h"
#include "DictionaryThreadSafety.h"

#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKRemoteAddressBook.h"
#include "WCKRemoteGroup.h"
#include "WCKRemotePerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABAddressFormats.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QHash>
#include <QSet>

#include <mutex>
#include <optional>

using namespace platform;

namespace {

std::recursive_mutex g_sharedLock;
std::unique_ptr<WCKAddressBook> g_shared;
// The people's records the book's reading thread made, for the shared
// store while the book's records are still those they were made of.
struct PeopleAhead
{
    ABAddressBook *book = nullptr;
    quint64 changesPosted = 0;
    QHash<QString, WCKPersonPtr> people;
};
std::mutex g_peopleAheadLock;
std::optional<PeopleAhead> g_peopleAhead;

QHash<QString, WCKPersonPtr> peopleById(const QList<WCKPersonPtr> &people)
{
    QHash<QString, WCKPersonPtr> byId;
    byId.reserve(people.size());
    for (const WCKPersonPtr &person : people)
        byId.insert(person->uniqueId(), person);
    return byId;
}

bool isPersonId(const QString &id) { return id.contains(QLatin1String("ABPerson")); }
bool isGroupId(const QString &id) { return id.contains(QLatin1String("Group")); }

QStringList idList(const QVariantMap &notice, const QString &key) { return notice.value(key).toStringList(); }

// The book's notice as the log shows it: its id lists and flags, never a
// record's values (the notice holds none).
QString noticeDescription(const QVariantMap &notice)
{
    QStringList entries;
    for (auto it = notice.cbegin(); it != notice.cend(); ++it) {
        const QVariant &value = it.value();
        const bool isList = value.metaType().id() == QMetaType::QStringList
            || value.metaType().id() == QMetaType::QVariantList;
        entries << QStringLiteral("%1 = %2").arg(
            it.key(), isList ? QStringLiteral("(%1)").arg(value.toStringList().join(QStringLiteral(", ")))
                             : value.toString());
    }
    return QStringLiteral("{%1}").arg(entries.join(QStringLiteral("; ")));
}

} // namespace

struct WCKAddressBook::Private
{
    // Plain locks, one per table, one for "me" and one for the records
    // removed since the last in-process notice. Never two at once except in
    // a reload (group, person, me, in that order).
    mutable std::mutex personLock;
    mutable std::mutex groupLock;
    mutable std::mutex meLock;
    mutable std::mutex deletedLock;
    QHash<QString, WCKPersonPtr> people;
    // people.values(), made at the first people() after a change: the start
    // asks for every person many times over while none changes.
    mutable QList<WCKPersonPtr> peopleList;
    mutable bool peopleListMade = false;

    // Under personLock, after people changed.
    void peopleChanged()
    {
        peopleList.clear();
        peopleListMade = false;
    }
    QHash<QString, WCKRecordPtr> groups;
    QList<WCKRecordPtr> internallyDeletedRecords;
    WCKPersonPtr me;
};

// ---- shared store -----------------------------------------------------------

WCKAddressBook *WCKAddressBook::sharedAddressBook()
{
    std::lock_guard guard(g_sharedLock);
    if (!g_shared) {
        ABAddressBook *book = ABAddressBook::sharedAddressBook();
        std::optional<PeopleAhead> ahead;
        {
            std::lock_guard aheadGuard(g_peopleAheadLock);
            ahead.swap(g_peopleAhead);
        }
        if (ahead && book && ahead->book == book && ahead->changesPosted == book->changesPosted()
            && !book->hasUnsavedChanges())
            g_shared = std::make_unique<WCKCoreDataAddressBook>(book, std::move(ahead->people));
        else
            g_shared = std::make_unique<WCKCoreDataAddressBook>(book);
    }
    return g_shared.get();
}

void WCKAddressBook::openSharedAddressBookAhead()
{
    ABAddressBook::openSharedAddressBookAhead([](ABAddressBook *book) {
        PeopleAhead ahead{book, book->changesPosted(), peopleById(WCKCoreDataAddressBook::peopleOfBook(book))};
        std::lock_guard aheadGuard(g_peopleAheadLock);
        g_peopleAhead = std::move(ahead);
    });
}

void WCKAddressBook::setSharedAddressBook(std::unique_ptr<WCKAddressBook> store)
{
    std::unique_ptr<WCKAddressBook> old;
    {
        std::lock_guard guard(g_sharedLock);
        old = std::move(g_shared);
        g_shared = std::move(store);
    }
}

ABAddressBook *WCKAddressBook::currentABAddressBook()
{
    std::lock_guard guard(g_sharedLock);
    return g_shared && g_shared->ab() ? g_shared->ab() : ABAddressBook::sharedAddressBook();
}

WCKAddressBook::WCKAddressBook() : d(std::make_unique<Private>()) {}

WCKAddressBook::WCKAddressBook(ABAddressBook *book)
    : d(std::make_unique<Private>())
    , m_ab(book)
{
    if (!book)
        return;
    connect(book, &ABAddressBook::databaseChanged, this, [this](const QVariantMap &info) { dataBaseChangedInternally(info); });
    connect(book, &ABAddressBook::databaseChangedExternally, this,
            [this](const QVariantMap &info) { dataBaseChangedExternally(info); });
}

WCKAddressBook::~WCKAddressBook() = default;

// ---- tables -----------------------------------------------------------------

void WCKAddressBook::enterPerson(const WCKPersonPtr &person)
{
    if (!person)
        return;
    std::lock_guard guard(d->personLock);
    d->people.insert(person->uniqueId(), person);
    d->peopleChanged();
}

void WCKAddressBook::enterGroup(const WCKRecordPtr &group)
{
    if (!group)
        return;
    WFKThreadSafety::threadSafeSetObject(d->groups, group, group->uniqueId(), d->groupLock);
}

void WCKAddressBook::dropPerson(const QString &uniqueId)
{
    std::lock_guard guard(d->personLock);
    d->people.remove(uniqueId);
    d->peopleChanged();
}

void WCKAddressBook::dropGroup(const QString &uniqueId)
{
    WFKThreadSafety::threadSafeRemoveObjectForKey(d->groups, uniqueId, d->groupLock);
}

void WCKAddressBook::setMeRecord(const WCKPersonPtr &person)
{
    std::lock_guard guard(d->meLock);
    d->me = person;
}

WCKRecordPtr WCKAddressBook::wrapGroup(const ABGroupPtr &group) const
{
    if (!group)
        return nullptr;
    if (group->isKindOfClassNamed(kABSmartGroupRecordType))
        return WCKSmartGroup::smartGroupWithABGroup(group);
    return std::make_shared<WCKGroup>(group);
}

WCKRecordPtr WCKAddressBook::loadRecord(const QString &uniqueId)
{
    if (!m_ab)
        return nullptr;
    const ABRecordPtr record = m_ab->recordForUniqueId(uniqueId);
    if (!record)
        return nullptr;
    if (auto group = std::dynamic_pointer_cast<ABGroup>(record)) {
        WCKRecordPtr wrapped = wrapGroup(group);
        enterGroup(wrapped);
        return wrapped;
    }
    auto person = WCKPerson::personFromDictionary(
        valuesForPropertiesForUID(WCKPerson::defaultPersonPropertiesAndOnlyProperties(), uniqueId), m_ab);
    enterPerson(person);
    return person;
}

void WCKAddressBook::post(const QString &name, const QVariantMap &userInfo)
{
    NotificationCenter::defaultCenter().postNotification(name, this, QVariant::fromValue<QObject *>(this), userInfo);
}

// ---- lookups ----------------------------------------------------------------

WCKRecordPtr WCKAddressBook::recordForUniqueId(const QString &uniqueId) const
{
    // The answer is another owner of the record, so it stays valid after
    // another thread removes it from the table.
    if (isPersonId(uniqueId))
        return WFKThreadSafety::threadSafeObjectForKey(d->people, uniqueId, d->personLock);
    if (isGroupId(uniqueId))
        return WFKThreadSafety::threadSafeObjectForKey(d->groups, uniqueId, d->groupLock);
    return nullptr;
}

QVariantList WCKAddressBook::recordsForUniqueIds(const QStringList &uniqueIds, const QVariant &notFoundMarker) const
{
    QVariantList out;
    for (const QString &id : uniqueIds) {
        if (WCKRecordPtr record = recordForUniqueId(id))
            out << WCKRecordToVariant(record);
        else if (notFoundMarker.isValid())
            out << notFoundMarker;
    }
    return out;
}

QList<WCKRecordPtr> WCKAddressBook::existingRecordsForUniqueIds(const QStringList &uniqueIds) const
{
    QList<WCKRecordPtr> out;
    for (const QString &id : uniqueIds)
        if (WCKRecordPtr record = recordForUniqueId(id))
            out << record;
    return out;
}

QVariantList WCKAddressBook::recordsOfTheSameTypeForUniqueIds(const QStringList &uniqueIds,
                                                             const QVariant &notFoundMarker) const
{
    QVariantList out;
    if (uniqueIds.isEmpty())
        return out;
    // Without a marker an id of no record is left out, as in the lookup of
    // mixed kinds: an empty entry would reach callers as a record.
    const auto collect = [&](const auto &table) {
        for (const QString &id : uniqueIds) {
            if (const auto record = table.value(id))
                out << WCKRecordToVariant(record);
            else if (notFoundMarker.isValid())
                out << notFoundMarker;
        }
    };
    if (uniqueIds.first().contains(QLatin1String("Person"))) {
        std::lock_guard guard(d->personLock);
        collect(d->people);
    } else if (isGroupId(uniqueIds.first())) {
        std::lock_guard guard(d->groupLock);
        collect(d->groups);
    }
    return out;
}

WCKPersonPtr WCKAddressBook::me() const
{
    std::lock_guard guard(d->meLock);
    return d->me;
}

QList<WCKPersonPtr> WCKAddressBook::people() const
{
    std::lock_guard guard(d->personLock);
    if (!d->peopleListMade) {
        d->peopleList = d->people.values();
        d->peopleListMade = true;
    }
    return d->peopleList;
}

QList<WCKRecordPtr> WCKAddressBook::groups() const
{
    std::lock_guard guard(d->groupLock);
    return d->groups.values();
}

QList<WCKRecordPtr> WCKAddressBook::recordsMatchingSearchElement(const ABSearchElement &element)
{
    QList<WCKRecordPtr> out;
    if (!m_ab)
        return out;
    for (const ABRecordPtr &found : m_ab->recordsMatchingSearchElement(element)) {
        WCKRecordPtr record = recordForUniqueId(found->uniqueId());
        // A record another process added moments ago: load it now.
        if (!record)
            record = loadRecord(found->uniqueId());
        if (record)
            out << record;
    }
    return out;
}

QList<WCKPersonPtr> WCKAddressBook::personsMatchingName(const QString &name)
{
    const QStringList words = name.split(QLatin1Char(' '));
    const auto element = [](const QString &property, const QString &word) {
        return WCKPerson::searchElementForProperty(property, {}, {}, word, kABPrefixMatchCaseInsensitive);
    };
    const auto all = [&](std::initializer_list<std::pair<QString, QString>> tests) {
        QList<ABSearchElement> children;
        for (const auto &[property, word] : tests)
            children << element(property, word);
        return ABSearchElement::searchElementForConjunction(kABSearchAnd, children);
    };
    QList<ABSearchElement> searches;
    if (words.size() == 1) {
        searches << ABSearchElement::searchElementForConjunction(
            kABSearchOr, {element(kABLastNameProperty, words[0]), element(kABFirstNameProperty, words[0])});
    } else if (words.size() == 2) {
        searches << all({{kABFirstNameProperty, words[0]}, {kABLastNameProperty, words[1]}})
                 << all({{kABLastNameProperty, words[0]}, {kABFirstNameProperty, words[1]}});
    } else if (words.size() == 3) {
        searches << all({{kABFirstNameProperty, words[0]}, {kABMiddleNameProperty, words[1]},
                         {kABLastNameProperty, words[2]}})
                 << all({{kABLastNameProperty, words[0]}, {kABMiddleNameProperty, words[1]},
                         {kABFirstNameProperty, words[2]}});
    }
    QList<WCKPersonPtr> found;
    QSet<QString> seen;
    for (const ABSearchElement &search : searches)
        for (const WCKRecordPtr &record : recordsMatchingSearchElement(search))
            if (auto person = std::dynamic_pointer_cast<WCKPerson>(record); person && !seen.contains(person->uniqueId())) {
                seen.insert(person->uniqueId());
                found << person;
            }
    if (found.isEmpty())
        for (const WCKPersonPtr &person : people())
            if (WCKContainsIgnoringCaseAndDiacritics(person->displayFullName(), name)
                || WCKContainsIgnoringCaseAndDiacritics(person->displayOrganizationName(), name))
                found << person;
    return found;
}

QString WCKAddressBook::recordClassFromUniqueId(const QString &uniqueId)
{
    if (uniqueId.contains(QLatin1String("ABPerson")))
        return QStringLiteral("WCKPerson");
    if (uniqueId.contains(QLatin1String("ABGroup")))
        return QStringLiteral("WCKGroup");
    if (uniqueId.contains(QLatin1String("ABSmartGroup")))
        return QStringLiteral("WCKSmartGroup");
    return {};
}

// ---- changes ----------------------------------------------------------------

bool WCKAddressBook::addRecord(const WCKRecordPtr &record)
{
    if (!m_ab)
        return false;
    // A snapshot's contact can hold no book person: refused before the book
    // takes a copy the store would then not list.
    if (std::dynamic_pointer_cast<WCKRemotePerson>(record))
        return false;
    if (auto person = WCKPerson::fromRecord(record)) {
        // A person made from a dictionary and not changed since already has
        // the record these values make (people imported by the thousand);
        // any other gets one made from its values.
        ABPersonPtr stored = person->recordHoldingCache();
        if (!stored) {
            stored = ABPerson::createWithUniqueId(person->uniqueId());
            const QVariantMap values = person->dictionaryRepresentation();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                if (it.key() != kABUIDProperty)
                    stored->setValueForProperty(it.value(), it.key());
            // The picture is kept by the person's own record alone, never in
            // its values: the one given to a record of no book goes over.
            if (const ABPersonPtr current = person->abPerson(); current && !current->addressBook()) {
                const QByteArray picture = current->imageData();
                if (!picture.isEmpty())
                    stored->setImageData(picture);
            }
        }
        if (!m_ab->addRecord(stored))
            return false;
        person->setIsRecorded(true);
        person->setPerson(stored);
        enterPerson(person);
        return true;
    }
    if (auto group = std::dynamic_pointer_cast<WCKGroup>(record)) {
        if (!m_ab->addRecord(group->abGroup()))
            return false;
        enterGroup(group);
        return true;
    }
    return false;
}

bool WCKAddressBook::addRecords(const QList<WCKRecordPtr> &records)
{
    bool all = true;
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        all = addRecord(*it) && all;
    return all;
}

QList<WCKPersonPtr> WCKAddressBook::addPeople(const QList<WCKPersonPtr> &people)
{
    if (m_ab)
        m_ab->reserve(people.size());
    {
        std::lock_guard guard(d->personLock);
        d->people.reserve(d->people.size() + people.size());
        d->peopleChanged(); // a larger table may order them anew
    }
    // Nearly always all of them are added: the answer is then the list given.
    QList<WCKPersonPtr> added;
    bool all = true;
    for (qsizetype i = 0; i < people.size(); ++i) {
        const WCKPersonPtr &person = people.at(i);
        const bool ok = person && addRecord(person);
        if (all && !ok) {
            added = people.first(i);
            all = false;
        } else if (!all && ok) {
            added.append(person);
        }
    }
    return all ? people : added;
}

bool WCKAddressBook::removeRecord(const WCKRecordPtr &record)
{
    if (!m_ab || !record)
        return false;
    ABRecordPtr stored;
    if (auto person = std::dynamic_pointer_cast<WCKPerson>(record))
        stored = person->abPerson();
    else if (auto group = std::dynamic_pointer_cast<WCKGroup>(record))
        stored = group->abGroup();
    if (!stored || !m_ab->removeRecord(stored))
        return false;
    {
        std::lock_guard guard(d->deletedLock);
        if (!d->internallyDeletedRecords.contains(record))
            d->internallyDeletedRecords << record;
    }
    if (std::dynamic_pointer_cast<WCKPerson>(record))
        dropPerson(record->uniqueId());
    else
        dropGroup(record->uniqueId());
    return true;
}

bool WCKAddressBook::removeRecords(const QList<WCKRecordPtr> &records)
{
    bool all = true;
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        all = removeRecord(*it) && all;
    return all;
}

bool WCKAddressBook::removeRecordForUniqueIds(const QStringList &uniqueIds)
{
    return removeRecords(existingRecordsForUniqueIds(uniqueIds));
}

bool WCKAddressBook::setMe(const WCKPersonPtr &person)
{
    if (person == me())
        return true;
    if (m_ab)
        m_ab->setMe(person ? person->abPerson() : nullptr);
    setMeRecord(person);
    return true;
}

bool WCKAddressBook::save() { return saveAndReturnError(nullptr); }
bool WCKAddressBook::saveAndReturnError(QString *error) { return m_ab && m_ab->saveAndReturnError(error); }
bool WCKAddressBook::hasUnsavedChanges() const { return m_ab && m_ab->hasUnsavedChanges(); }

QString WCKAddressBook::formattedAddressFromDictionary(const QVariantMap &address) const
{
    return m_ab ? m_ab->formattedAddressFromDictionary(address)
                : ABAddressFormats::formattedAddress(address, defaultCountryCode());
}

QString WCKAddressBook::defaultCountryCode() const { return m_ab ? m_ab->defaultCountryCode() : QString(); }
qint64 WCKAddressBook::defaultNameOrdering() const { return m_ab ? m_ab->defaultNameOrdering() : 0; }

// ---- reload and change handling ---------------------------------------------

QList<WCKPersonPtr> WCKAddressBook::loadPeople() const
{
    QList<WCKPersonPtr> people;
    for (const QVariantMap &values :
         valuesForPropertiesInGroupUID(WCKPerson::defaultPersonPropertiesAndOnlyProperties(), QString()))
        if (auto person = WCKPerson::personFromDictionary(values, m_ab))
            people << person;
    return people;
}

void WCKAddressBook::reloadFromAppleAB()
{
    if (m_ab)
        reloadFromAppleAB(peopleById(loadPeople()));
}

void WCKAddressBook::reloadFromAppleAB(QHash<QString, WCKPersonPtr> people)
{
    if (!m_ab)
        return;
    QHash<QString, WCKRecordPtr> groups;
    for (const ABGroupPtr &group : m_ab->groups())
        if (WCKRecordPtr wrapped = wrapGroup(group))
            groups.insert(wrapped->uniqueId(), wrapped);
    const ABPersonPtr meCard = m_ab->me();

    std::scoped_lock locks(d->groupLock, d->personLock, d->meLock, d->deletedLock);
    d->groups = std::move(groups);
    d->people = std::move(people);
    d->peopleChanged();
    d->internallyDeletedRecords.clear();
    // A book without a "me" card leaves no stale "me" behind.
    d->me = meCard ? d->people.value(meCard->uniqueId()) : nullptr;
}

void WCKAddressBook::dataBaseChangedExternally(const QVariantMap &notice)
{
    QVariantMap info = notice;
    const bool hasInserted = notice.contains(kABInsertedRecords);
    const bool hasUpdated = notice.contains(kABUpdatedRecords);
    const bool hasDeleted = notice.contains(kABDeletedRecords);
    log(QStringLiteral("dataBaseChangedExternally... %1").arg(noticeDescription(notice)));
    if (!hasInserted && !hasUpdated && !hasDeleted) {
        if (!notice.value(kWCKRestoreFromBackupKey).toBool())
            return;
        log(QStringLiteral("AddressBook database restored from a backup copy!"));
        reloadFromAppleAB();
        log(QStringLiteral("WCKAddressBook reloaded from Apple AddressBook database!"));
        post(kWCKSuicideReloadNotification, {});
    }
    bool meChanged = false;
    QList<WCKRecordPtr> inserted;

    if (hasInserted) {
        for (const QString &id : idList(notice, kABInsertedRecords)) {
            // Progress lines: a notice of thousands shows how far it got.
            log(QStringLiteral("dasein..."));
            if (recordForUniqueId(id))
                continue;
            if (id.contains(QLatin1String(":ABPerson"))) {
                log(QStringLiteral("dasein... 1"));
                // A person the book no longer holds (deleted since) makes no record.
                const QVariantMap values = m_ab && std::dynamic_pointer_cast<ABPerson>(m_ab->recordForUniqueId(id))
                    ? valuesForPropertiesForUID(WCKPerson::defaultPersonPropertiesAndOnlyProperties(), id)
                    : QVariantMap();
                log(QStringLiteral("dasein... 2"));
                if (WCKPersonPtr person = WCKPerson::personFromDictionary(values, m_ab)) {
                    log(QStringLiteral("dasein... 3"));
                    enterPerson(person);
                    inserted << person;
                }
            } else if (id.contains(QLatin1String(":ABGroup")) || id.contains(QLatin1String(":ABSmartGroup"))) {
                if (WCKRecordPtr record = loadRecord(id))
                    inserted << record;
            }
        }
    }

    if (hasUpdated) {
        if (m_ab) {
            const ABPersonPtr meCard = m_ab->me();
            std::lock_guard guard(d->meLock);
            if (meCard && (!d->me || d->me->uniqueId() != meCard->uniqueId())) {
                std::lock_guard people(d->personLock);
                d->me = d->people.value(meCard->uniqueId());
                meChanged = true;
            }
        }
        QList<WCKRecordPtr> updated;
        for (const QString &id : idList(notice, kABUpdatedRecords)) {
            if (id.contains(QLatin1String(":ABPerson"))) {
                auto person = std::dynamic_pointer_cast<WCKPerson>(recordForUniqueId(id));
                if (!person) {
                    // Unknown so far (changed before we heard of its insertion): load it.
                    if (WCKRecordPtr loaded = loadRecord(id))
                        inserted << loaded;
                    continue;
                }
                person->setDictionaryRepresentation(
                    valuesForPropertiesForUID(WCKPerson::defaultPersonPropertiesAndOnlyProperties(), id));
                updated << person;
            } else if (isGroupId(id)) {
                if (WCKRecordPtr group = recordForUniqueId(id))
                    updated << group;
                else
                    log(QStringLiteral("an updated group is not known in our internal structure! (iCloud issue...)"));
            }
        }
        info.insert(kWCKUpdatedRecords, WCKRecordsToVariantList(updated));
    }
    if (hasInserted || !inserted.isEmpty())
        info.insert(kWCKInsertedRecords, WCKRecordsToVariantList(inserted));

    if (hasDeleted) {
        const WCKPersonPtr currentMe = me();
        const QString meId = currentMe ? currentMe->uniqueId() : QString();
        QList<WCKRecordPtr> deleted;
        for (const QString &id : idList(notice, kABDeletedRecords)) {
            if (id.contains(QLatin1String(":ABPerson"))) {
                if (WCKRecordPtr record = recordForUniqueId(id)) {
                    deleted << record;
                    dropPerson(id);
                }
                if (!meId.isEmpty() && id == meId) {
                    setMeRecord(nullptr);
                    meChanged = true;
                }
            } else if (isGroupId(id)) {
                if (WCKRecordPtr record = recordForUniqueId(id)) {
                    deleted << record;
                    dropGroup(id);
                }
            }
        }
        info.insert(kWCKDeletedRecords, WCKRecordsToVariantList(deleted));
    }

    post(kWCKDatabaseChangedExternallyNotification, info);
    if (meChanged)
        post(kWCKMeChangedExternallyNotification, info);
}

void WCKAddressBook::dataBaseChangedInternally(const QVariantMap &notice)
{
    QVariantMap info = notice;
    // Persons first, then groups, made straight into the notice's list
    // (thousands after an import).
    const auto recordsFor = [this](const QStringList &ids) {
        QVariantList out;
        out.reserve(ids.size());
        {
            std::lock_guard guard(d->personLock);
            for (const QString &id : ids)
                if (const auto found = d->people.constFind(id); found != d->people.cend() && *found)
                    out << WCKRecordToVariant(*found);
        }
        std::lock_guard guard(d->groupLock);
        for (const QString &id : ids)
            if (const auto found = d->groups.constFind(id); found != d->groups.cend() && *found)
                out << WCKRecordToVariant(*found);
        return out;
    };
    const QStringList inserted = idList(notice, kABInsertedRecords);
    // Records another part of the program added to the store directly (a
    // server sync) are not known here yet: read as the store has them.
    for (const QString &id : inserted)
        if ((id.contains(QLatin1String(":ABPerson")) || id.contains(QLatin1String(":ABGroup")))
            && !recordForUniqueId(id))
            loadRecord(id);
    if (!inserted.isEmpty())
        info.insert(kWCKInsertedRecords, recordsFor(inserted));
    // The same for a "me" card set on the book directly (the first-run
    // assistant makes one from the addresses typed): it is the store's too.
    if (m_ab) {
        const ABPersonPtr meCard = m_ab->me();
        std::scoped_lock locks(d->personLock, d->meLock);
        const QString meId = meCard ? meCard->uniqueId() : QString();
        if ((d->me ? d->me->uniqueId() : QString()) != meId)
            d->me = d->people.value(meId);
    }
    const QStringList updated = idList(notice, kABUpdatedRecords);
    if (!updated.isEmpty())
        info.insert(kWCKUpdatedRecords, recordsFor(updated));
    const QStringList deletedIds = idList(notice, kABDeletedRecords);
    QList<WCKRecordPtr> deleted;
    {
        std::lock_guard guard(d->deletedLock);
        if (!deletedIds.isEmpty())
            for (const WCKRecordPtr &r : std::as_const(d->internallyDeletedRecords))
                if (deletedIds.contains(r->uniqueId()))
                    deleted << r;
        d->internallyDeletedRecords.clear();
    }
    if (!deletedIds.isEmpty())
        info.insert(kWCKDeletedRecords, WCKRecordsToVariantList(deleted));
    post(kWCKDatabaseChangedNotification, info);
}

// ---- snapshots --------------------------------------------------------------

std::shared_ptr<WCKRemoteAddressBook> WCKAddressBook::remoteCopy() const { return WCKRemoteAddressBook::createFromAddressBook(*this); }

std::shared_ptr<WCKRemoteAddressBook> WCKAddressBook::remoteCopyWithGroups(const QList<WCKGroupPtr> &groups) const
{
    auto snapshot = WCKRemoteAddressBook::create();
    for (const WCKGroupPtr &group : groups) {
        if (!group)
            continue;
        auto copy = group->remoteCopy();
        copy->setAttachedRemoteAB(snapshot);
        snapshot->addRecord(copy);
        for (const WCKPersonPtr &member : group->members())
            snapshot->addRecord(member->remoteCopy());
    }
    return snapshot;
}

// ---- value dictionaries (answered by the loading store) ---------------------

QVariantMap WCKAddressBook::valuesForPropertiesForUID(const QStringList &, const QString &) const { return {}; }
QList<QVariantMap> WCKAddressBook::valuesForPropertiesInGroupUID(const QStringList &, const QString &) const { return {}; }
QList<QVariantMap> WCKAddressBook::valuesForPropertiesSortedByProperty(const QStringList &, const QString &, int,
                                                                       const QString &) const
{
    return {};
}
QSet<QString> WCKAddressBook::membersUIDForGroupUID(const QString &) const { return {}; }
