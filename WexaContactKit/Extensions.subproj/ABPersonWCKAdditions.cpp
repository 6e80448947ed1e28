#include "ABPersonWCKAdditions.h"

#include "WCKAddressPrinting.h"
#include "WCKCategoryList.h"
#include "WCKCompare.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKPerson.h"
#include "WCKPersonExport.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABVCard.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <atomic>

using namespace platform;

namespace {

std::atomic<bool> g_firstAndLast{false};
std::atomic<bool> g_htmlMode{true};

// A read-only view of a raw person through the contact record's display code.
WCKPersonPtr view(const ABPerson &person)
{
    return WCKEditableCopyPerson::personWithDictionary(ABPersonWCKAdditions::wckDictionaryRepresentation(person));
}

QVariant primaryOf(const QVariant &value)
{
    const auto list = ABMultiValue::fromVariant(value);
    return list ? WCKMultiValue::primaryValue(*list) : QVariant();
}

int comparePresentFirst(const ABPerson &a, const ABPerson &b, const QVariant &va, const QVariant &vb)
{
    const bool hasA = !WCKIsEmptyValue(va), hasB = !WCKIsEmptyValue(vb);
    if (hasA && hasB) {
        if (const int r = WCKCompareValues(va, vb))
            return r;
    } else if (hasA != hasB) {
        return hasA ? -1 : 1;
    }
    return WCKCompareStrings(a.uniqueId(), b.uniqueId());
}

} // namespace

namespace ABPersonWCKAdditions {

QStringList defaultABPersonProperties()
{
    QStringList list = WCKPerson::defaultABPersonProperties();
    list.removeLast(); // kABHomePageLabel
    list.removeLast(); // kABURLsProperty
    return list;
}

QStringList defaultABPersonPropertiesAndOnlyProperties()
{
    QStringList list = WCKPerson::defaultABPersonPropertiesAndOnlyProperties();
    list.removeLast(); // kABURLsProperty
    return list;
}

QStringList defaultWCKPersonProperties() { return WCKPerson::defaultWCKPersonProperties(); }

QStringList defaultWCKPersonPropertiesAndOnlyProperties()
{
    QStringList list = WCKPerson::defaultWCKPersonPropertiesAndOnlyProperties();
    for (const QString &p : {kWCKVATNumberProperty, kWCKCustomerNumberProperty, kWCKBankNumberProperty})
        list.removeAll(p);
    const qsizetype at = list.indexOf(kWCKRatingProperty);
    list.insert(at, kWCKCustomerNumberProperty);
    list.insert(at, kWCKVATNumberProperty);
    list.insert(at, kWCKBankNumberProperty);
    return list;
}

QStringList defaultPersonProperties() { return defaultABPersonProperties() + defaultWCKPersonProperties(); }

QStringList defaultPersonPropertiesAndOnlyProperties()
{
    return defaultABPersonPropertiesAndOnlyProperties() + defaultWCKPersonPropertiesAndOnlyProperties();
}

void loadDefaultProperties()
{
    QVariantMap standard = WCKPerson::standardPropertiesAndTypes();
    for (const QString &p : {kABOtherDatesProperty, kABAnniversaryLabel, kABRelatedNamesProperty, kABFatherLabel,
                             kABMotherLabel, kABParentLabel, kABBrotherLabel, kABSisterLabel, kABChildLabel,
                             kABFriendLabel, kABSpouseLabel, kABPartnerLabel, kABAssistantLabel, kABManagerLabel,
                             kABDepartmentProperty, kABURLsProperty, kABHomePageLabel})
        standard.remove(p);
    QVariantMap own = WCKPerson::ownPropertiesAndTypes();
    for (const QString &p : {kWCKBankNumberProperty, kWCKCustomerNumberProperty, kWCKVATNumberProperty})
        own.remove(p);
    ABPerson::addPropertiesAndTypes(standard);
    ABPerson::addPropertiesAndTypes(own);
}

bool createCache() { return WCKPersonExport::createCache(); }
void cleanCache() { WCKPersonExport::cleanCache(); }
bool createHtmlCache() { return WCKPersonExport::createCache(); }
void cleanHtmlCache() { WCKPersonExport::cleanCache(); }
QList<QByteArray> arrayOfVCardData(const QString &text) { return WCKPerson::arrayOfVCardData(text); }

namespace {

// A new free person with the values of the default list that other has
// (its unique id stays the new person's own) and other's picture.
template<class Person>
ABPersonPtr copyOf(const Person &other)
{
    auto person = ABPerson::create();
    for (const QString &property : defaultPersonProperties()) {
        const QVariant value = other.valueForProperty(property);
        if (value.isValid() && property != kABUIDProperty)
            person->setValueForProperty(value, property);
    }
    person->setImageData(other.imageData());
    return person;
}

} // namespace

ABPersonPtr personWithPerson(const ABPerson &other) { return copyOf(other); }
ABPersonPtr personWithPerson(const WCKPerson &other) { return copyOf(other); }

QVariantMap wckDictionaryRepresentation(const ABPerson &person)
{
    QVariantMap values = person.dictionaryRepresentation();
    values.remove(QStringLiteral("ABPropertyTypes"));
    return values;
}

void replaceWithPerson(ABPerson &person, const ABPerson &other)
{
    if (&person == &other)
        return;
    const QStringList properties = defaultPersonProperties();
    for (const QString &property : properties) {
        const QVariant value = other.valueForProperty(property);
        if (value.isValid() && property != kABUIDProperty)
            person.setValueForProperty(value, property);
    }
    for (const QString &property : properties)
        if (property != kABUIDProperty && !other.valueForProperty(property).isValid()
            && person.valueForProperty(property).isValid())
            person.removeValueForProperty(property);
    person.setImageData(other.imageData());
}

ABPersonPtr mergeWithPerson(const ABPerson &person, const ABPerson &other)
{
    // The contact record's merge, which keeps every property of the list.
    const WCKPersonPtr merged = view(person)->mergeWithPerson(*view(other));
    auto result = ABPerson::create();
    const QVariantMap values = merged->dictionaryRepresentation();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key() != kABUIDProperty)
            result->setValueForProperty(it.value(), it.key());
    result->setImageData(merged->imageData());
    return result;
}

QStringList parentGroupUids(const ABPerson &person)
{
    QStringList ids;
    const auto groups = person.parentGroups();
    for (auto it = groups.crbegin(); it != groups.crend(); ++it)
        ids << (*it)->uniqueId();
    return ids;
}

bool hasNote(const ABPerson &person) { return !person.valueForProperty(kABNoteProperty).toString().isEmpty(); }

QString vcardStringRepresentation(const ABPerson &person) { return person.vCardRepresentationAsString(); }

QString vCardRepresentationAsString(const ABPerson &person)
{
    ABPerson::setIncludeNotesInVCards(false);
    return person.vCardRepresentationAsString();
}

QString vCardRepresentationAsStringWithNote(const ABPerson &person)
{
    ABPerson::setIncludeNotesInVCards(true);
    return person.vCardRepresentationAsString();
}

void fullNameWithFirstAndLast(bool firstAndLast) { g_firstAndLast = firstAndLast; }
bool isFirstAndLast() { return g_firstAndLast; }
void setHtmlMode(bool on) { g_htmlMode = on; }
bool htmlMode() { return g_htmlMode; }

QString displayFullName(const ABPerson &person)
{
    return isFirstAndLast() ? displayFullNameStartingWithFirstName(person) : displayFullNameStartingWithName(person);
}

QString displayName(const ABPerson &person)
{
    return view(person)->isCompany() ? displayOrganizationName(person) : displayFullName(person);
}

QString displayPhoneticFullName(const ABPerson &person) { return view(person)->displayPhoneticFullName(); }
QString displayFullNameStartingWithFirstName(const ABPerson &person)
{
    return view(person)->displayFullNameStartingWithFirstName();
}
QString displayFullNameStartingWithName(const ABPerson &person) { return view(person)->displayFullNameStartingWithName(); }
QString displayOrganizationName(const ABPerson &person) { return view(person)->displayOrganizationName(); }

QString displayFullNameWithOrgName(const ABPerson &person)
{
    const QString noName = WCKLocalizedString(QStringLiteral("No Name"));
    const QString noOrg = WCKLocalizedString(QStringLiteral("No Organization Name"));
    return WCKPerson::joinNames(displayFullName(person), noName, displayOrganizationName(person), noOrg, noName);
}

QString displayOrgNameWithFullName(const ABPerson &person)
{
    const QString noName = WCKLocalizedString(QStringLiteral("No Name"));
    const QString noOrg = WCKLocalizedString(QStringLiteral("No Organization Name"));
    return WCKPerson::joinNames(displayOrganizationName(person), noOrg, displayFullName(person), noName, noOrg);
}

QString prettyPrintPhoneNumber(const QString &number) { return WCKAddressPrinting::prettyPrintPhoneNumber(number); }

QString prettyPrintFormattedAddress(const QVariantMap &address)
{
    return WCKAddressPrinting::formattedAddress(address, QStringLiteral("Street\r\n\nCity State ZIP\r\nCountry"));
}

QString prettyPrintAddress(const QVariantMap &address)
{
    return WCKAddressPrinting::oneLine(prettyPrintFormattedAddress(address));
}

QString prettyPrintHtmlAddress(const QVariantMap &address)
{
    return WCKAddressPrinting::htmlLines(prettyPrintFormattedAddress(address));
}

QVariantMap addressRepresentationDictionary() { return WCKAddressPrinting::addressFormats(); }

QSet<QString> categoryIds(const ABRecord &record)
{
    return WCKCategoryList::categoryIds(record.valueForProperty(kWCKLabelProperty));
}

QString primaryCategoryId(const ABRecord &record)
{
    return WCKCategoryList::primaryCategoryId(record.valueForProperty(kWCKLabelProperty));
}

void addCategoriesIds(ABRecord &record, const QSet<QString> &ids) { WCKCategoryList::addCategoriesIdsTo(record, ids); }
void removeCategoriesIds(ABRecord &record, const QSet<QString> &ids)
{
    WCKCategoryList::removeCategoriesIdsFrom(record, ids);
}
void setPrimaryCategoryId(ABRecord &record, const QString &id) { WCKCategoryList::setPrimaryCategoryIdOn(record, id); }

} // namespace ABPersonWCKAdditions

int WCKABPersonCompareABProperty(const ABPerson &a, const ABPerson &b, const QString &property)
{
    static const QSet<QString> multiValued = {kABEmailProperty,       kABAddressProperty,       kABOtherDatesProperty,
                                              kABRelatedNamesProperty, kABPhoneProperty,        kABAIMInstantProperty,
                                              kABJabberInstantProperty, kABMSNInstantProperty,  kABYahooInstantProperty,
                                              kABICQInstantProperty};
    return multiValued.contains(property) ? WCKABPersonCompareABMultiValueProperty(a, b, property)
                                          : WCKABPersonCompareABMonoProperty(a, b, property);
}

int WCKABPersonCompareABMultiValueProperty(const ABPerson &a, const ABPerson &b, const QString &property)
{
    return comparePresentFirst(a, b, primaryOf(a.valueForProperty(property)), primaryOf(b.valueForProperty(property)));
}

int WCKABPersonCompareABMonoProperty(const ABPerson &a, const ABPerson &b, const QString &property)
{
    return comparePresentFirst(a, b, a.valueForProperty(property), b.valueForProperty(property));
}

int WCKABPersonCompareFullName(const ABPerson &a, const ABPerson &b)
{
    const auto name = [](const ABPerson &p) {
        return view(p)->isCompany() ? ABPersonWCKAdditions::displayOrgNameWithFullName(p)
                                    : ABPersonWCKAdditions::displayFullNameWithOrgName(p);
    };
    return comparePresentFirst(a, b, name(a), name(b));
}

int WCKABPersonCompareDisplayName(const ABPerson &a, const ABPerson &b)
{
    return comparePresentFirst(a, b, ABPersonWCKAdditions::displayName(a), ABPersonWCKAdditions::displayName(b));
}

int WCKABPersonCompareCustomFieldWithLabel(const ABPerson &a, const ABPerson &b, const QString &label)
{
    const auto field = [&](const ABPerson &p) -> QVariant {
        const auto fields = ABMultiValue::fromVariant(p.valueForProperty(kWCKCustomFieldProperty));
        if (!fields)
            return {};
        return label == QLatin1String("Primary") ? WCKMultiValue::primaryValue(*fields)
                                                 : WCKMultiValue::valueForLabel(*fields, label);
    };
    return comparePresentFirst(a, b, field(a), field(b));
}

namespace ABGroupWCKAdditions {

QStringList defaultGroupProperties()
{
    return {kABUIDProperty, kABCreationDateProperty, kABModificationDateProperty, kABGroupNameProperty};
}

void loadDefaultProperties()
{
    ABGroup::addPropertiesAndTypes({{kABUIDProperty, int(kABStringProperty)},
                                    {kABCreationDateProperty, int(kABDateProperty)},
                                    {kABModificationDateProperty, int(kABDateProperty)},
                                    {kABGroupNameProperty, int(kABStringProperty)}});
}

} // namespace ABGroupWCKAdditions

// ---- sequential archives ----------------------------------------------------

void ABPersonCoding::encodeWithCoder(KeyedArchiver &coder) const
{
    QVariantMap values;
    if (m_person)
        for (const QString &property : ABPersonWCKAdditions::defaultPersonProperties()) {
            const QVariant value = property == kABUIDProperty ? QVariant(m_person->uniqueId())
                                                              : m_person->valueForProperty(property);
            if (value.isValid())
                values.insert(property, value);
        }
    m_archivedForm = WCKMultiValueCoding::encodableDictionary(values);
    coder.encodeObject(m_archivedForm);
}

CodingPtr ABPersonCoding::decode(KeyedUnarchiver &coder)
{
    const QVariant value = coder.decodeObject();
    if (value.metaType().id() != QMetaType::QVariantMap || value.toMap().size() > kMaxProperties) {
        coder.failWithError(QStringLiteral("ABPerson: malformed values"));
        return {};
    }
    static const QStringList allowed = ABPersonWCKAdditions::defaultPersonProperties();
    const QVariantMap values = WCKMultiValueCoding::decodedDictionary(value.toMap());
    auto person = ABPerson::createWithUniqueId(values.value(kABUIDProperty).toString());
    // Only the properties of the list, and only values the registry accepts.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key() != kABUIDProperty && allowed.contains(it.key()))
            person->setValueForProperty(it.value(), it.key());
    return std::make_shared<ABPersonCoding>(person);
}

void ABGroupCoding::encodeWithCoder(KeyedArchiver &coder) const
{
    for (const QString &property : ABGroupWCKAdditions::defaultGroupProperties())
        coder.encodeObject(m_group ? (property == kABUIDProperty ? QVariant(m_group->uniqueId())
                                                                  : m_group->valueForProperty(property))
                                   : QVariant());
    const QList<ABPersonPtr> members = m_group ? m_group->members() : QList<ABPersonPtr>();
    const QList<ABGroupPtr> subgroups = m_group ? m_group->subgroups() : QList<ABGroupPtr>();
    coder.encodeObject(QVariant(quint64(members.size())));
    coder.encodeObject(QVariant(quint64(subgroups.size())));
    m_parts.clear();
    for (const ABPersonPtr &member : members)
        m_parts << std::make_shared<ABPersonCoding>(member);
    for (const ABGroupPtr &sub : subgroups)
        m_parts << std::make_shared<ABGroupCoding>(sub);
    for (const CodingPtr &part : std::as_const(m_parts))
        coder.encodeObject(QVariant::fromValue<CodingPtr>(part));
    // The parent travels by unique id: an object link would lead back here.
    const QList<ABGroupPtr> parents = m_group ? m_group->parentGroups() : QList<ABGroupPtr>();
    coder.encodeObject(parents.isEmpty() ? QVariant() : QVariant(parents.last()->uniqueId()));
}

CodingPtr ABGroupCoding::decode(KeyedUnarchiver &coder)
{
    const auto fail = [&](const char *why) {
        coder.failWithError(QStringLiteral("ABGroup: %1").arg(QLatin1String(why)));
        return CodingPtr();
    };
    QVariantList properties;
    for (int i = 0; i < 4; ++i)
        properties << coder.decodeObject();
    const QVariant memberCount = coder.decodeObject(), subgroupCount = coder.decodeObject();
    bool ok1 = false, ok2 = false;
    const quint64 members = memberCount.toULongLong(&ok1), subgroups = subgroupCount.toULongLong(&ok2);
    if (!ok1 || !ok2 || members > kMaxMembers || subgroups > kMaxSubgroups)
        return fail("bad counts");
    auto group = ABGroup::createWithUniqueId(properties.value(0).toString());
    auto decoded = std::make_shared<ABGroupCoding>(group);
    const QStringList names = ABGroupWCKAdditions::defaultGroupProperties();
    for (int i = 1; i < 4; ++i) {
        const int type = properties[i].metaType().id();
        if (properties[i].isValid() && type != QMetaType::QString && type != QMetaType::QDateTime)
            return fail("a property of an unexpected kind");
        if (properties[i].isValid())
            group->setValueForProperty(properties[i], names[i]);
    }
    for (quint64 i = 0; i < members && coder.isValid(); ++i) {
        auto coded = std::dynamic_pointer_cast<ABPersonCoding>(coder.decodeCodingObject());
        if (!coded)
            return fail("a member that is not a person");
        decoded->m_members << coded->person();
    }
    for (quint64 i = 0; i < subgroups && coder.isValid(); ++i) {
        auto coded = std::dynamic_pointer_cast<ABGroupCoding>(coder.decodeCodingObject());
        if (!coded)
            return fail("a subgroup that is not a group");
        decoded->m_subgroups << coded;
    }
    const QVariant parentId = coder.decodeObject();
    if (parentId.isValid() && parentId.metaType().id() != QMetaType::QString)
        return fail("a parent of an unexpected kind");
    decoded->m_parentId = parentId.toString();
    return coder.isValid() ? decoded : CodingPtr();
}

bool ABGroupCoding::addToAddressBook(ABAddressBook &book) const
{
    // The book's own record of an id, else the decoded one, added.
    const auto stored = [&book](const ABRecordPtr &record, bool *ok) -> ABRecordPtr {
        if (ABRecordPtr existing = book.recordForUniqueId(record->uniqueId()))
            return existing;
        if (book.addRecord(record))
            return record;
        *ok = false;
        return {};
    };
    bool ok = true;
    auto group = std::dynamic_pointer_cast<ABGroup>(stored(m_group, &ok));
    if (!group)
        return false;
    for (const ABPersonPtr &member : m_members)
        if (auto person = std::dynamic_pointer_cast<ABPerson>(stored(member, &ok)))
            group->addMember(person);
    for (const auto &subgroup : m_subgroups) {
        ok = subgroup->addToAddressBook(book) && ok;
        if (auto sub = std::dynamic_pointer_cast<ABGroup>(book.recordForUniqueId(subgroup->group()->uniqueId())))
            group->addSubgroup(sub);
    }
    if (!m_parentId.isEmpty())
        if (auto parent = std::dynamic_pointer_cast<ABGroup>(book.recordForUniqueId(m_parentId)))
            parent->addSubgroup(group);
    return ok;
}

QStringList ABGroupCoding::allowedArchiveClasses()
{
    return {QStringLiteral("ABGroup"), QStringLiteral("ABPerson"), WCKMultiValueCoding::className()};
}

namespace {
const bool s_registered = [] {
    WCKMultiValueCoding::registerArchiveClass();
    KeyedUnarchiver::registerClass(QStringLiteral("ABPerson"), &ABPersonCoding::decode);
    KeyedUnarchiver::registerClass(QStringLiteral("ABGroup"), &ABGroupCoding::decode);
    return true;
}();
} // namespace
