#include "WABKPersonTextCache.h"

#include "WCKGlobals.h"
#include "WTKPickerListModel.h"

#include "platform/addressbook/ABMultiValue.h"

#include <numeric>
#include <utility>

WABKPersonTextCache::WABKPersonTextCache()
    : m_firstAndLast(WCKPerson::isFirstAndLast())
{
}

WABKPersonTextCache::~WABKPersonTextCache() { clear(); }

void WABKPersonTextCache::checkNameOrder()
{
    // Display names and flat texts follow the order of names.
    if (WCKPerson::isFirstAndLast() == m_firstAndLast)
        return;
    clear();
    m_firstAndLast = WCKPerson::isFirstAndLast();
}

WABKPersonTextCache::Entry &WABKPersonTextCache::entryFor(const WCKPersonPtr &person)
{
    checkNameOrder();
    auto it = m_entries.find(person.get());
    if (it != m_entries.end()) {
        Entry &entry = it->second;
        // Another object at the address of one gone: its texts are not ours.
        if (entry.owner.owner_before(person) || person.owner_before(entry.owner)) {
            erase(it);
        } else {
            if (entry.changed->exchange(false)) {
                entry.hasName = entry.hasSearch = false;
                entry.sortValues.clear();
            }
            return entry;
        }
    }
    Entry entry;
    entry.owner = person;
    entry.changed = std::make_shared<std::atomic<bool>>(false);
    entry.observer = person->addChangeObserver(
        [changed = entry.changed, changes = m_changes](const QString &, bool) {
            changed->store(true);
            ++changes->version;
        });
    return m_entries.emplace(person.get(), std::move(entry)).first->second;
}

void WABKPersonTextCache::erase(Entries::iterator it)
{
    if (const WCKPersonPtr person = it->second.owner.lock())
        person->removeChangeObserver(it->second.observer);
    m_entries.erase(it);
    ++m_changes->version;
}

WABKPersonTextCache::Entry &WABKPersonTextCache::namedEntry(const WCKPersonPtr &person)
{
    Entry &entry = entryFor(person);
    if (!entry.hasName) {
        entry.displayName = person->displayName();
        entry.hasName = true;
        ++m_made;
    }
    return entry;
}

const QString &WABKPersonTextCache::displayName(const WCKPersonPtr &person) { return namedEntry(person).displayName; }

int WABKPersonTextCache::sortColumn(const QString &identifier)
{
    const qsizetype at = m_sortColumns.indexOf(identifier);
    if (at >= 0)
        return int(at);
    m_sortColumns << identifier;
    return int(m_sortColumns.size() - 1);
}

WCKPersonSortItem WABKPersonTextCache::sortItem(const WCKPersonPtr &person, int column, const WCKPersonSortValue &value)
{
    Q_ASSERT(column >= 0 && column < m_sortColumns.size());
    Entry &entry = entryFor(person);
    if (entry.uniqueId.isEmpty())
        entry.uniqueId = person->uniqueId();
    if (entry.sortValues.size() <= size_t(column))
        entry.sortValues.resize(size_t(column) + 1);
    SortValue &kept = entry.sortValues[size_t(column)];
    if (!kept.has) {
        kept.value = value.read(*person);
        kept.key.reset();
        if (kept.value.metaType().id() == QMetaType::QString) {
            const QString *text = static_cast<const QString *>(kept.value.constData());
            if (!text->isEmpty())
                kept.key = WCKMakeTextSortKey(*text);
        }
        kept.has = true;
        ++m_made;
    }
    return {person, kept.value, entry.uniqueId, kept.key};
}

WABKPersonTextCache::ListSortItems WABKPersonTextCache::listSortItems(const QList<WCKPersonPtr> &persons, int column,
                                                                      const WCKPersonSortValue &value)
{
    const quint64 now = version();
    if (m_sorted.column == column && m_sorted.items.version == now && !persons.isEmpty()
        && m_sorted.persons.constData() == persons.constData() && m_sorted.persons.size() == persons.size()) {
        ListSortItems kept = std::move(m_sorted.items);
        m_sorted = {};
        return kept;
    }
    ListSortItems answer;
    answer.version = now;
    answer.items.reserve(persons.size());
    for (const WCKPersonPtr &person : persons)
        answer.items << sortItem(person, column, value);
    answer.order.resize(size_t(persons.size()));
    std::iota(answer.order.begin(), answer.order.end(), qsizetype(0));
    return answer;
}

void WABKPersonTextCache::keepSortItems(const QList<WCKPersonPtr> &persons, int column, ListSortItems items)
{
    Q_ASSERT(std::size_t(persons.size()) == items.order.size());
    m_sorted = {};
    if (persons.isEmpty() || std::size_t(persons.size()) != items.order.size())
        return;
    m_sorted = {persons, column, std::move(items)};
}

const WABKPersonTextCache::SearchText &WABKPersonTextCache::searchText(const WCKPersonPtr &person)
{
    Entry &entry = entryFor(person);
    if (!entry.hasSearch) {
        SearchText &text = entry.search;
        text.flat = person->flatStringRepresentation();
        text.folded = WTKPickerListModel::searchKey(text.flat);
        text.signature = WABKTextSignature(text.folded);
        text.labels.clear();
        text.foldedLabels.clear();
        if (const auto fields = platform::ABMultiValue::fromVariant(person->valueForProperty(kWCKCustomFieldProperty))) {
            QStringList labels;
            for (int i = 0; i < fields->count(); ++i)
                labels << fields->labelAtIndex(i);
            text.labels = labels.join(QLatin1Char('\n'));
            text.foldedLabels = WTKPickerListModel::searchKey(text.labels);
        }
        entry.hasSearch = true;
        ++m_made;
    }
    return entry.search;
}

WABKPersonTextCache::ListTexts &WABKPersonTextCache::listSlot(const QList<WCKPersonPtr> &persons)
{
    ListTexts *slot = &m_lists.front();
    for (ListTexts &list : m_lists) {
        if (list.persons.constData() == persons.constData() && list.persons.size() == persons.size())
            return list;
        if (list.used < slot->used)
            slot = &list;
    }
    return *slot;
}

WABKPersonTextCache::SearchTexts &WABKPersonTextCache::searchTexts(const QList<WCKPersonPtr> &persons)
{
    // Read first: a change seen from here on makes what is kept below
    // outdated at the next call.
    const quint64 now = version();
    if (now != m_listsVersion) {
        m_lists = {};
        m_listsVersion = now;
    }
    ListTexts &slot = listSlot(persons);
    slot.used = ++m_listUse;
    if (!slot.persons.isEmpty() && slot.persons.constData() == persons.constData()
        && slot.persons.size() == persons.size())
        return slot.texts;
    SearchTexts texts;
    texts.items.reserve(std::size_t(persons.size()));
    qsizetype length = 0;
    for (const WCKPersonPtr &person : persons) {
        ListText item;
        if (person) {
            item.text = &searchText(person);
            item.hasLabels = !item.text->labels.isEmpty();
            length += item.text->folded.size();
        }
        texts.items.push_back(item);
    }
    // Reserved whole first: the views below keep pointing where they point.
    auto storage = std::make_shared<QString>();
    storage->reserve(length);
    for (ListText &item : texts.items)
        if (item.text) {
            const qsizetype at = storage->size();
            storage->append(item.text->folded);
            item.folded = QStringView(*storage).sliced(at, item.text->folded.size());
        }
    texts.storage = std::move(storage);
    slot.persons = persons;
    slot.texts = std::move(texts);
    return slot.texts;
}

void WABKPersonTextCache::keepSearchTexts(const QList<WCKPersonPtr> &persons, SearchTexts texts)
{
    Q_ASSERT(std::size_t(persons.size()) == texts.items.size());
    if (persons.isEmpty() || std::size_t(persons.size()) != texts.items.size())
        return;
    ListTexts &slot = listSlot(persons);
    slot.used = ++m_listUse;
    slot.persons = persons;
    slot.texts = std::move(texts);
}

void WABKPersonTextCache::apply(const QVariantMap &userInfo)
{
    const quint64 before = version();
    for (const QString &key : {kWCKUpdatedRecords, kWCKDeletedRecords})
        for (const QVariant &value : userInfo.value(key).toList())
            if (const WCKRecordPtr record = WCKRecordFromVariant(value))
                forget(dynamic_cast<const WCKPerson *>(record.get()));
    // Persons no longer in memory (a reload of the store makes new ones);
    // the lists' texts hold persons and go first. The sorted list stays
    // while nothing was forgotten: its persons are those the list holds.
    m_lists = {};
    SortedList sorted = std::exchange(m_sorted, {});
    bool erased = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.owner.expired()) {
            it = m_entries.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    if (erased || version() != before)
        ++m_changes->version;
    else
        m_sorted = std::move(sorted);
}

void WABKPersonTextCache::forget(const WCKPerson *person)
{
    const auto it = person ? m_entries.find(person) : m_entries.end();
    if (it != m_entries.end())
        erase(it);
}

void WABKPersonTextCache::clear()
{
    m_lists = {};
    m_sorted = {};
    while (!m_entries.empty())
        erase(m_entries.begin());
    ++m_changes->version;
}

quint64 WABKPersonTextCache::version()
{
    checkNameOrder();
    return m_changes->version.load();
}
