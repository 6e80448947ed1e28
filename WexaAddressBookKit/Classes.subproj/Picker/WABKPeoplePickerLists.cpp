#include "WABKPeoplePickerLists.h"

#include "WABKPeoplePickerSearch.h"
#include "WABKStrings.h"

#include "WCKGlobals.h"
#include "WCKPersonCompare.h"
#include "WMEKRecipientPasteboard.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>

#include <algorithm>

namespace {

bool groupLess(const WCKGroupPtr &a, const WCKGroupPtr &b)
{
    return WCKGroupCompareTypeAndName(*a, *b) < 0;
}

QStringList idsOf(const QVariantMap &info, const QString &key)
{
    QStringList ids;
    for (const QVariant &id : info.value(key).toList())
        ids << id.toString();
    return ids;
}

bool isPersonId(const QString &id)
{
    return id.contains(QLatin1String(":ABPerson"));
}

bool isGroupId(const QString &id)
{
    return id.contains(QLatin1String("Group"));
}

} // namespace

QString WABKPeoplePickerLists::rowTitle(const WCKPerson &person)
{
    const qint64 flags = person.valueForProperty(platform::kABPersonFlags).toLongLong();
    return (flags & 7) == 1 ? person.displayOrgNameWithFullName() : person.displayFullNameWithOrgName();
}

QString WABKPeoplePickerLists::groupName(const WCKGroup &group)
{
    const QString name = group.valueForProperty(platform::kABGroupNameProperty).toString();
    return name.isEmpty() ? WABKLocalized(QStringLiteral("no name")) : name;
}

QString WABKPeoplePickerLists::firstEmail(const WCKPerson &person)
{
    const auto emails = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABEmailProperty));
    if (!emails || emails->count() == 0)
        return {};
    const int primary = emails->indexForIdentifier(emails->primaryIdentifier());
    return emails->valueAtIndex(primary >= 0 ? primary : 0).toString();
}

bool WABKPeoplePickerLists::hasEmail(const WCKPerson &person)
{
    const auto emails = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABEmailProperty));
    return emails && emails->count() > 0;
}

QMimeData *WABKPeoplePickerLists::peopleUidsMimeData(const QStringList &uniqueIds)
{
    wmekRegisterPasteboardTypes();
    auto *data = new QMimeData;
    data->setData(platform::mimeTypeForPasteboardType(kABPeopleUIDsPboardType),
                  platform::PropertyList::write(uniqueIds, platform::PlistFormat::Xml));
    return data;
}

void WABKPeoplePickerLists::load(WCKAddressBook *store)
{
    QList<WCKGroupPtr> groups;
    if (store)
        for (const WCKRecordPtr &record : store->groups())
            if (auto group = std::dynamic_pointer_cast<WCKGroup>(record))
                groups << group;
    setContents(store ? store->people() : QList<WCKPersonPtr>{}, std::move(groups));
}

void WABKPeoplePickerLists::setContents(QList<WCKPersonPtr> people, QList<WCKGroupPtr> groups)
{
    m_all = std::move(people);
    m_all.removeAll(nullptr);
    m_groups = std::move(groups);
    m_groups.removeAll(nullptr);
    forgetAlignedTexts();
    m_texts.clear();
    sortContacts();
    deriveEmail();
    sortGroups();
}

void WABKPeoplePickerLists::sortContacts()
{
    // In the order of WCKPersonCompareFullName, by names and keys the text
    // cache keeps: a store change re-sorts without making them again.
    static const WCKPersonSortValue byName = WCKPersonSortValueFullName();
    const int column = m_texts.sortColumn(QStringLiteral("fullName"));
    QList<WCKPersonSortItem> items;
    items.reserve(m_all.size());
    for (const WCKPersonPtr &person : std::as_const(m_all))
        items << m_texts.sortItem(person, column, byName);
    m_all = WCKSortPersonsByValue(items, byName.presentFirst);
}

void WABKPeoplePickerLists::deriveEmail()
{
    m_email.clear();
    for (const WCKPersonPtr &person : std::as_const(m_all))
        if (hasEmail(*person))
            m_email << person;
}

void WABKPeoplePickerLists::sortGroups()
{
    std::stable_sort(m_groups.begin(), m_groups.end(), groupLess);
}

QList<WCKPersonPtr> WABKPeoplePickerLists::membersInContactOrder(const WCKGroup &group) const
{
    QSet<QString> members;
    for (const WCKPersonPtr &member : group.members())
        if (member)
            members.insert(member->uniqueId());
    QList<WCKPersonPtr> ordered;
    for (const WCKPersonPtr &person : m_all) {
        if (members.isEmpty())
            break;
        if (members.remove(person->uniqueId()))
            ordered << person;
    }
    return ordered;
}

QList<const WABKPeoplePickerLists::SearchText *> WABKPeoplePickerLists::textsFor(const QList<WCKPersonPtr> &people) const
{
    if (people.isEmpty())
        return {};
    // The same data (a list is shared, not copied, when it is passed on),
    // with no text changed since.
    const quint64 version = m_texts.version();
    for (const AlignedTexts &kept : m_aligned)
        if (kept.version == version && kept.people.constData() == people.constData()
            && kept.people.size() == people.size())
            return kept.texts;
    QList<const SearchText *> texts;
    texts.reserve(people.size());
    for (const WCKPersonPtr &person : people)
        texts << &m_texts.searchText(person);
    // Making texts may have dropped others (a person that changed).
    if (m_texts.version() != version)
        return textsFor(people);
    if (people.constData() == m_all.constData() && people.size() == m_all.size())
        m_aligned[AllSlot] = {people, texts, version};
    else if (people.constData() == m_email.constData() && people.size() == m_email.size())
        m_aligned[EmailSlot] = {people, texts, version};
    return texts;
}

void WABKPeoplePickerLists::forgetAlignedTexts()
{
    for (AlignedTexts &kept : m_aligned)
        kept = {};
}

QList<WCKPersonPtr> WABKPeoplePickerLists::filter(const QList<WCKPersonPtr> &candidates, const QStringList &words,
                                                  bool matchAll, bool caseSensitive) const
{
    const QStringList compared = WABKPeoplePickerSearch::comparedWords(words, caseSensitive);
    const WABKPeoplePickerSearch::Matcher matcher(compared, matchAll, caseSensitive);
    const QList<const SearchText *> texts = textsFor(candidates);
    // The rows kept, by index: the contacts themselves are only copied once
    // it is known whether every candidate stays.
    QList<qsizetype> kept;
    QList<const SearchText *> resultTexts;
    kept.reserve(candidates.size());
    resultTexts.reserve(candidates.size());
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const SearchText &text = *texts.at(i);
        if (matcher.matches(text)) {
            kept << i;
            resultTexts << &text;
        }
    }
    // Every candidate kept (a first letter typed): the candidates' own list,
    // shared rather than copied row by row.
    QList<WCKPersonPtr> result;
    if (kept.size() == candidates.size()) {
        result = candidates;
    } else {
        result.reserve(kept.size());
        for (const qsizetype i : std::as_const(kept))
            result << candidates.at(i);
    }
    // The next, narrower search filters this result.
    m_aligned[LastResultSlot] = {result, std::move(resultTexts), m_texts.version()};
    return result;
}

WABKPeoplePickerLists::Change WABKPeoplePickerLists::apply(const QVariantMap &userInfo, WCKAddressBook *store)
{
    return apply(QList<QVariantMap>{userInfo}, store);
}

WABKPeoplePickerLists::Change WABKPeoplePickerLists::apply(const QList<QVariantMap> &notices, WCKAddressBook *store)
{
    Change change;
    forgetAlignedTexts();
    bool updated = false;
    bool inserted = false;
    bool deleted = false;
    for (const QVariantMap &userInfo : notices) {
        QSet<QString> updatedPeople;
        for (const QString &id : idsOf(userInfo, platform::kABUpdatedRecords)) {
            if (isPersonId(id))
                updatedPeople.insert(id);
            else if (isGroupId(id))
                change.groupsChanged = true;
        }
        if (!updatedPeople.isEmpty()) {
            // One pass, however many were updated.
            updated = true;
            for (const WCKPersonPtr &person : std::as_const(m_all))
                if (updatedPeople.contains(person->uniqueId()))
                    m_texts.forget(person.get());
        }
        QSet<const WCKRecord *> deletedPeople;
        if (userInfo.contains(platform::kABDeletedRecords)) {
            for (const QVariant &value : userInfo.value(kWCKDeletedRecords).toList()) {
                const WCKRecordPtr record = value.value<WCKRecordPtr>();
                if (!record)
                    continue;
                const QString id = record->uniqueId();
                if (isPersonId(id)) {
                    // By identity: the store's own object.
                    deletedPeople.insert(record.get());
                    m_texts.forget(dynamic_cast<const WCKPerson *>(record.get()));
                } else if (isGroupId(id)) {
                    m_groups.removeIf([&](const WCKGroupPtr &g) { return g.get() == record.get(); });
                    change.deletedGroupIds.insert(id);
                    change.groupsChanged = true;
                }
            }
        }
        if (!deletedPeople.isEmpty()) {
            m_all.removeIf([&](const WCKPersonPtr &p) { return deletedPeople.contains(p.get()); });
            deleted = true;
        }
        for (const QString &id : idsOf(userInfo, platform::kABInsertedRecords)) {
            const WCKRecordPtr record = store ? store->recordForUniqueId(id) : nullptr;
            if (isPersonId(id)) {
                if (auto person = std::dynamic_pointer_cast<WCKPerson>(record)) {
                    m_all << person;
                    inserted = true;
                }
            } else if (isGroupId(id)) {
                if (auto group = std::dynamic_pointer_cast<WCKGroup>(record)) {
                    m_groups << group;
                    change.groupsChanged = true;
                }
            }
        }
    }
    // The kept keys of those not changed make a whole re-sort cheap; notices
    // applied together are sorted once.
    if (updated || inserted)
        sortContacts();
    if (updated || inserted || deleted)
        deriveEmail();
    if (change.groupsChanged)
        sortGroups();
    change.contactsChanged = updated || inserted || deleted;
    return change;
}
