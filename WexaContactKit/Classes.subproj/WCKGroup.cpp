#include "WCKGroup.h"

#include "WCKAddressBook.h"
#include "WCKCategoryList.h"
#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKRemoteGroup.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/Log.h"

using namespace platform;

namespace {

const std::pair<const char *, const QString &> kKeys[] = {
    {"uniqueId", kABUIDProperty},
    {"groupName", kABGroupNameProperty},
    {"creationDate", kABCreationDateProperty},
    {"modificationDate", kABModificationDateProperty},
};

QList<WCKRecordPtr> storeRecords(const QList<ABGroupPtr> &groups)
{
    QList<WCKRecordPtr> out;
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    for (const ABGroupPtr &g : groups)
        if (WCKRecordPtr record = store->recordForUniqueId(g->uniqueId()))
            out << record;
    return out;
}

template<class List, class Op>
bool eachFromLast(const List &items, Op op)
{
    bool all = true;
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        all = (*it && op(**it)) && all;
    return all;
}

} // namespace

WCKGroup::WCKGroup() : m_group(ABGroup::create()) {}
WCKGroup::WCKGroup(const ABGroupPtr &group) : m_group(group) {}
WCKGroup::~WCKGroup() = default;

WCKGroupPtr WCKGroup::groupFromDictionary(const QVariantMap &dictionary, ABAddressBook *book)
{
    if (dictionary.isEmpty())
        return nullptr;
    const QVariantMap copy = WCKMultiValue::wckpersonOptimizedDeepMutableCopy(dictionary);
    const QString uid = copy.value(kABUIDProperty).toString();
    if (!book)
        book = WCKAddressBook::currentABAddressBook();
    if (book && !uid.isEmpty())
        if (auto existing = std::dynamic_pointer_cast<ABGroup>(book->recordForUniqueId(uid)))
            return std::make_shared<WCKGroup>(existing);
    auto group = ABGroup::createWithUniqueId(uid);
    for (auto it = copy.cbegin(); it != copy.cend(); ++it) {
        if (it.key() == kABUIDProperty)
            continue;
        if (!group->setValueForProperty(it.value(), it.key()))
            log(QStringLiteral("%1 - Can't setValue for property:%2")
                    .arg(QStringLiteral("-[WCKGroup initWithDictionaryRepresentation:]"), it.key()));
    }
    return std::make_shared<WCKGroup>(group);
}

QString WCKGroup::uniqueId() const { return m_group ? m_group->uniqueId() : QString(); }

QVariant WCKGroup::valueForProperty(const QString &property) const
{
    return m_group ? m_group->valueForProperty(property) : QVariant();
}

bool WCKGroup::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!m_group)
        return false;
    return value.isValid() ? m_group->setValueForProperty(value, property) : m_group->removeValueForProperty(property);
}

bool WCKGroup::removeValueForProperty(const QString &property)
{
    return m_group && m_group->removeValueForProperty(property);
}

QVariant WCKGroup::valueForKey(const QString &key) const
{
    const QString property = propertyForKey(key);
    if (!property.isEmpty())
        return valueForProperty(property);
    if (key == QLatin1String("displayName"))
        return displayName();
    if (key == QLatin1String("primaryCategoryId")) {
        const QString id = primaryCategoryId();
        return id.isEmpty() ? QVariant() : QVariant(id);
    }
    if (key == QLatin1String("isSmartGroup"))
        return isSmartGroup();
    return {};
}

bool WCKGroup::setValueForKey(const QVariant &value, const QString &key)
{
    return WCKSetRecordValueForKey(*this, value, key);
}

QString WCKGroup::keyForProperty(const QString &property)
{
    for (const auto &[key, p] : kKeys)
        if (p == property)
            return QString::fromLatin1(key);
    return {};
}

QString WCKGroup::propertyForKey(const QString &key)
{
    for (const auto &[k, property] : kKeys)
        if (key == QLatin1String(k))
            return property;
    return {};
}

int WCKGroup::addPropertiesAndTypes(const QVariantMap &namesAndTypes) { return ABGroup::addPropertiesAndTypes(namesAndTypes); }
int WCKGroup::removeProperties(const QStringList &names) { return ABGroup::removeProperties(names); }
QStringList WCKGroup::properties() { return ABGroup::properties(); }
int WCKGroup::typeOfProperty(const QString &property) { return ABGroup::typeOfProperty(property); }

ABSearchElement WCKGroup::searchElementForProperty(const QString &property, const QString &label, const QString &key,
                                                   const QVariant &value, int comparison)
{
    return ABGroup::searchElementForProperty(property, label, key, value, comparison);
}

QStringList WCKGroup::defaultGroupProperties()
{
    return {kABUIDProperty, kABCreationDateProperty, kABModificationDateProperty, kABGroupNameProperty,
            kWCKLabelProperty};
}

void WCKGroup::loadDefaultProperties()
{
    const QVariantMap types = {{kABUIDProperty, int(kABStringProperty)},
                               {kABGroupNameProperty, int(kABStringProperty)},
                               {kABCreationDateProperty, int(kABDateProperty)},
                               {kABModificationDateProperty, int(kABDateProperty)},
                               {kWCKLabelProperty, int(kABMultiStringProperty)}};
    if (addPropertiesAndTypes(types) < 0)
        log(QStringLiteral("%1 - MAJOR ERROR WHEN ADDING PROPERTIES/TYPES TO ABGROUP!")
                .arg(QStringLiteral("+[WCKGroup(WCKAdditions) loadDefaultProperties]")));
}

QString WCKGroup::displayName() const
{
    const QString name = valueForProperty(kABGroupNameProperty).toString();
    return name.isEmpty() ? WCKLocalizedString(QStringLiteral("No Name")) : name;
}

QVariantMap WCKGroup::dictionaryRepresentation() const
{
    QVariantMap out;
    for (const QString &property : defaultGroupProperties()) {
        const QVariant value = valueForProperty(property);
        if (value.isValid())
            out.insert(property, value);
    }
    return out;
}

QList<WCKPersonPtr> WCKGroup::members() const
{
    QList<WCKPersonPtr> out;
    if (!m_group)
        return out;
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    for (const ABPersonPtr &p : m_group->members())
        if (auto person = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(p->uniqueId())))
            out << person;
    return out;
}

QList<WCKRecordPtr> WCKGroup::subgroups() const { return m_group ? storeRecords(m_group->subgroups()) : QList<WCKRecordPtr>(); }
QList<WCKRecordPtr> WCKGroup::parentGroups() const
{
    return m_group ? storeRecords(m_group->parentGroups()) : QList<WCKRecordPtr>();
}

bool WCKGroup::addMember(const WCKPerson &person) { return m_group && m_group->addMember(person.abPerson()); }
bool WCKGroup::removeMember(const WCKPerson &person) { return m_group && m_group->removeMember(person.abPerson()); }
bool WCKGroup::addSubgroup(const WCKGroup &group) { return m_group && m_group->addSubgroup(group.abGroup()); }
bool WCKGroup::removeSubgroup(const WCKGroup &group) { return m_group && m_group->removeSubgroup(group.abGroup()); }

bool WCKGroup::addMembers(const QList<WCKPersonPtr> &people)
{
    return eachFromLast(people, [this](const WCKPerson &p) { return addMember(p); });
}

bool WCKGroup::removeMembers(const QList<WCKPersonPtr> &people)
{
    return eachFromLast(people, [this](const WCKPerson &p) { return removeMember(p); });
}

bool WCKGroup::removeAllMembers()
{
    if (!m_group)
        return false;
    // Straight on the book's group, so members the store does not hold go too.
    for (QList<ABPersonPtr> left = m_group->members(); !left.isEmpty(); left = m_group->members())
        if (!m_group->removeMember(left.last()))
            return false;
    return true;
}

void WCKGroup::replaceWithWCKGroup(const WCKGroup &other)
{
    removeAllMembers();
    addMembers(other.members());
    for (const QString &property : {kABCreationDateProperty, kABModificationDateProperty, kABGroupNameProperty})
        setValueForProperty(other.valueForProperty(property), property);
}

bool WCKGroup::setDistributionIdentifier(const QString &identifier, const QString &property, const WCKPerson &person)
{
    return m_group && m_group->setDistributionIdentifier(identifier, property, person.abPerson());
}

QString WCKGroup::distributionIdentifier(const QString &property, const WCKPerson &person) const
{
    return m_group ? m_group->distributionIdentifier(property, person.abPerson()) : QString();
}

QSet<QString> WCKGroup::categoryIds() const { return WCKCategoryList::categoryIds(valueForProperty(kWCKLabelProperty)); }
QString WCKGroup::primaryCategoryId() const
{
    return WCKCategoryList::primaryCategoryId(valueForProperty(kWCKLabelProperty));
}

void WCKGroup::addCategoriesIds(const QSet<QString> &ids) { WCKCategoryList::addCategoriesIdsTo(*this, ids); }
void WCKGroup::removeCategoriesIds(const QSet<QString> &ids) { WCKCategoryList::removeCategoriesIdsFrom(*this, ids); }

void WCKGroup::setPrimaryCategory(const QVariant &category)
{
    const QVariant id = platform::valueForKey(category, QStringLiteral("uniqueId"));
    if (id.isValid())
        setPrimaryCategoryId(id.toString());
}

void WCKGroup::setPrimaryCategoryId(const QString &id)
{
    const auto change = WCKCategoryList::setPrimaryCategoryId(valueForProperty(kWCKLabelProperty), id);
    if (change.kind == WCKCategoryList::Change::None)
        return;
    static const QString keys[] = {QStringLiteral("primaryCategoryId"), QStringLiteral("primaryCategory")};
    for (const QString &key : keys)
        willChangeValueForKey(key);
    WCKCategoryList::apply(*this, kWCKLabelProperty, change);
    for (const QString &key : keys)
        didChangeValueForKey(key);
}

int WCKGroup::compareGroupByName(const WCKGroup &other) const
{
    return WCKCompareGroupNames(valueForProperty(kABGroupNameProperty).toString(), uniqueId(),
                                other.valueForProperty(kABGroupNameProperty).toString(), other.uniqueId());
}

int WCKGroup::compareGroupByCount(const WCKGroup &other) const
{
    return WCKCompareGroupCounts(m_group ? m_group->members().size() : 0, uniqueId(),
                                 other.m_group ? other.m_group->members().size() : 0, other.uniqueId());
}

int WCKGroupCompareTypeAndName(const WCKGroup &a, const WCKGroup &b, void *)
{
    if (a.isSmartGroup() != b.isSmartGroup())
        return a.isSmartGroup() ? 1 : -1;
    return a.compareGroupByName(b);
}

std::shared_ptr<WCKRemoteGroup> WCKGroup::remoteCopy() const
{
    auto copy = WCKRemoteGroup::create();
    copy->setValueForProperty(uniqueId(), kABUIDProperty);
    for (const QString &property : {kABCreationDateProperty, kABModificationDateProperty}) {
        const QVariant value = valueForProperty(property);
        if (value.isValid())
            copy->setValueForProperty(value, property);
    }
    copy->setValueForProperty(displayName(), kABGroupNameProperty);
    for (const WCKPersonPtr &member : members())
        copy->addMember(*member);
    return copy;
}

std::shared_ptr<WCKRemoteGroup> WCKGroup::deepRemoteCopy() const
{
    auto copy = remoteCopy();
    for (const WCKRecordPtr &record : subgroups())
        if (auto sub = std::dynamic_pointer_cast<WCKGroup>(record))
            copy->addSubgroup(sub->remoteCopy());
    return copy;
}

// ---- smart groups -----------------------------------------------------------

WCKSmartGroup::WCKSmartGroup() : WCKGroup(ABSmartGroup::create()) {}

std::shared_ptr<WCKSmartGroup> WCKSmartGroup::smartGroupWithABGroup(const ABGroupPtr &group, QString *error)
{
    if (!group)
        return nullptr;
    const auto smart = std::dynamic_pointer_cast<ABSmartGroup>(group);
    if (!smart) {
        const QString message =
            QStringLiteral("WCKSmartGroup initWithABGroup: aGroup is not kind of class ABSmartGroup");
        log(message);
        if (error)
            *error = message;
        return nullptr;
    }
    if (smart->searchElementIsUnreadable()) {
        log(QStringLiteral("%1 - catched exception when setting searchElement:%2\nexception:%3")
                .arg(QStringLiteral("-[WCKSmartGroup initWithABGroup:]"), QStringLiteral("(unreadable)"),
                     QStringLiteral("the stored search element could not be read")));
        if (error)
            *error = QStringLiteral("the stored search element could not be read");
        return nullptr;
    }
    return std::shared_ptr<WCKSmartGroup>(new WCKSmartGroup(group));
}

ABSmartGroupPtr WCKSmartGroup::smart() const { return std::dynamic_pointer_cast<ABSmartGroup>(m_group); }

ABSearchElement WCKSmartGroup::searchElement() const
{
    const auto group = smart();
    return group ? group->searchElement() : ABSearchElement();
}

bool WCKSmartGroup::setSearchElement(const ABSearchElement &element)
{
    const auto group = smart();
    return group && group->setSearchElement(element);
}

bool WCKSmartGroup::isModified() const
{
    const auto group = smart();
    return group && group->isModified();
}

void WCKSmartGroup::setIsModified(bool modified)
{
    if (const auto group = smart())
        group->setIsModified(modified);
}

bool WCKSmartGroup::tracksModification() const
{
    const auto group = smart();
    return group && group->tracksModification();
}

void WCKSmartGroup::setTracksModification(bool tracks)
{
    if (const auto group = smart())
        group->setTracksModification(tracks);
}

QList<WCKRecordPtr> WCKSmartGroup::smartGroups()
{
    QList<WCKRecordPtr> out;
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store->ab())
        return out;
    for (const ABGroupPtr &g : store->ab()->groups())
        if (g->isKindOfClassNamed(kABSmartGroupRecordType))
            if (WCKRecordPtr record = store->recordForUniqueId(g->uniqueId()))
                out << record;
    return out;
}
