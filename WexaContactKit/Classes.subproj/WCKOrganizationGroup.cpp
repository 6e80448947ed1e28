#include "WCKOrganizationGroup.h"

#include "WCKCategoryList.h"
#include "WCKCompare.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"

#include "platform/foundation/UserDefaults.h"

using namespace platform;

namespace {

bool flag(const char *key) { return UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(key)); }

// Appends the card's entries the person lacks; answers whether any was added.
template<class Same>
bool addMissing(ABMutableMultiValue &mine, const ABMultiValue &card, Same same)
{
    bool added = false;
    for (int i = 0; i < card.count(); ++i) {
        bool present = false;
        for (int j = 0; j < mine.count() && !present; ++j)
            present = same(mine.valueAtIndex(j), card.valueAtIndex(i));
        if (!present && !WCKMultiValue::appendEntry(mine, card.valueAtIndex(i), card.labelAtIndex(i)).isEmpty())
            added = true;
    }
    return added;
}

} // namespace

WCKOrganizationGroup::WCKOrganizationGroup() = default;
WCKOrganizationGroup::~WCKOrganizationGroup() = default;

WCKGroupPtr WCKOrganizationGroup::groupRef()
{
    if (!m_groupRef)
        m_groupRef = std::make_shared<WCKGroup>();
    return m_groupRef;
}

void WCKOrganizationGroup::setGroupRef(const WCKGroupPtr &group)
{
    if (!group || group == m_groupRef)
        return;
    m_groupRef = group;
    const QVariant name = group->valueForProperty(kABGroupNameProperty);
    if (name.isValid())
        setValueForProperty(name, kABGroupNameProperty);
}

WCKPersonPtr WCKOrganizationGroup::orgContact()
{
    if (!m_orgContact)
        m_orgContact = WCKEditableCopyPerson::personWithDictionary(
            {{kABUIDProperty, WCKPerson::create()->uniqueId()}});
    return m_orgContact;
}

QVariantMap WCKOrganizationGroup::orgContactAsDictionary() const
{
    return m_orgContact ? m_orgContact->dictionaryRepresentation() : QVariantMap();
}

void WCKOrganizationGroup::orgContactFromDictionary(const QVariantMap &dictionary)
{
    if (!dictionary.isEmpty())
        m_orgContact = WCKEditableCopyPerson::personWithDictionary(dictionary);
}

QString WCKOrganizationGroup::uniqueId() { return groupRef()->valueForProperty(kABUIDProperty).toString(); }

QVariant WCKOrganizationGroup::valueForProperty(const QString &property)
{
    if (property == kABGroupNameProperty)
        return m_orgContact ? m_orgContact->valueForProperty(kABOrganizationProperty) : QVariant();
    if (property == kWCKLabelProperty)
        return groupRef()->valueForProperty(property);
    return m_orgContact ? m_orgContact->valueForProperty(property) : QVariant();
}

bool WCKOrganizationGroup::setValueForProperty(const QVariant &value, const QString &property)
{
    WCKPersonPtr card = orgContact();
    if (property == kABGroupNameProperty) {
        groupRef()->setValueForProperty(value, property);
        return card->setValueForProperty(value, kABOrganizationProperty);
    }
    if (property == kWCKLabelProperty)
        return groupRef()->setValueForProperty(value, property);
    return value.isValid() ? card->setValueForProperty(value, property) : card->removeValueForProperty(property);
}

bool WCKOrganizationGroup::removeValueForProperty(const QString &property)
{
    if (property == kABGroupNameProperty) {
        groupRef()->removeValueForProperty(property);
        return orgContact()->removeValueForProperty(kABOrganizationProperty);
    }
    if (property == kWCKLabelProperty)
        return groupRef()->removeValueForProperty(property);
    return orgContact()->removeValueForProperty(property);
}

QString WCKOrganizationGroup::roleLabelForMember(const WCKPerson &person) const
{
    if (!m_orgContact)
        return {};
    const auto roles = ABMultiValue::fromVariant(m_orgContact->valueForProperty(kABRelatedNamesProperty));
    if (!roles)
        return {};
    const int i = int(roles->values().indexOf(QVariant(person.uniqueId())));
    return i >= 0 ? roles->labelAtIndex(i) : QString();
}

void WCKOrganizationGroup::setRoleLabel(const QString &label, const WCKPerson &person)
{
    WCKPersonPtr card = orgContact();
    const auto stored = ABMultiValue::fromVariant(card->valueForProperty(kABRelatedNamesProperty));
    ABMutableMultiValue roles = stored ? stored->mutableCopy() : ABMutableMultiValue();
    const int i = int(roles.values().indexOf(QVariant(person.uniqueId())));
    if (i >= 0) {
        if (label.isEmpty())
            roles.removeValueAndLabelAtIndex(i);
        else
            roles.replaceLabelAtIndex(i, label);
    } else if (label.isEmpty()) {
        return;
    } else {
        roles.addValue(person.uniqueId(), label);
    }
    card->setValueForProperty(roles.isEmpty() ? QVariant() : roles.toVariant(), kABRelatedNamesProperty);
}

QSet<QString> WCKOrganizationGroup::categoryIds() { return WCKCategoryList::categoryIds(valueForProperty(kWCKLabelProperty)); }
QString WCKOrganizationGroup::primaryCategoryId()
{
    return WCKCategoryList::primaryCategoryId(valueForProperty(kWCKLabelProperty));
}

void WCKOrganizationGroup::addCategoriesIds(const QSet<QString> &ids) { WCKCategoryList::addCategoriesIdsTo(*this, ids); }

void WCKOrganizationGroup::removeCategoriesIds(const QSet<QString> &ids)
{
    WCKCategoryList::removeCategoriesIdsFrom(*this, ids);
}

void WCKOrganizationGroup::setPrimaryCategory(const QVariant &category)
{
    const QVariant id = platform::valueForKey(category, QStringLiteral("uniqueId"));
    if (id.isValid())
        WCKCategoryList::setPrimaryCategoryIdOn(*this, id.toString());
}

bool WCKOrganizationGroup::updateContactsIfNecessary(const QList<WCKPersonPtr> &people)
{
    if (!flag("AddEnterpriseValues"))
        return false;
    WCKPersonPtr card = orgContact();
    const auto cardAddresses = ABMultiValue::fromVariant(card->valueForProperty(kABAddressProperty));
    const auto cardPhones = ABMultiValue::fromVariant(card->valueForProperty(kABPhoneProperty));
    for (const WCKPersonPtr &person : people) {
        if (!person)
            continue;
        // Each list's primary entry changes only when something was added to it.
        const auto merge = [&](const QString &property, const std::optional<ABMultiValue> &cardList,
                               const char *addKey, const char *primaryKey, auto same) {
            if (!flag(addKey) || !cardList)
                return;
            const auto stored = ABMultiValue::fromVariant(person->valueForProperty(property));
            ABMutableMultiValue mine = stored ? stored->mutableCopy() : ABMutableMultiValue();
            if (!addMissing(mine, *cardList, same))
                return;
            if (mine.count() == 1 || flag(primaryKey))
                mine.setPrimaryIdentifier(mine.identifierAtIndex(mine.count() - 1));
            person->setValueForProperty(mine.toVariant(), property);
        };
        merge(kABAddressProperty, cardAddresses, "AddEnterpriseAddresses", "SetEnterpriseAddressesAsPrimary",
              [](const QVariant &a, const QVariant &b) {
                  return WCKPerson::prettyPrintAddress(a.toMap()) == WCKPerson::prettyPrintAddress(b.toMap());
              });
        merge(kABPhoneProperty, cardPhones, "AddEnterprisePhones", "SetEnterprisePhonesAsPrimary",
              [](const QVariant &a, const QVariant &b) { return a.toString() == b.toString(); });
        const QVariant homePage = card->valueForProperty(kABHomePageProperty);
        if (flag("AddEnterpriseURL") && homePage.isValid())
            person->setValueForProperty(homePage, kABHomePageProperty);
        if (flag("AddEnterpriseName"))
            person->setValueForProperty(valueForProperty(kABGroupNameProperty), kABOrganizationProperty);
    }
    return true;
}

int WCKOrganizationGroup::compareByName(WCKOrganizationGroup &other)
{
    return WCKLocalizedCaseInsensitiveCompare(valueForProperty(kABGroupNameProperty).toString(),
                                              other.valueForProperty(kABGroupNameProperty).toString());
}

int WCKOrganizationGroupCompareRole(const WCKPerson &a, const WCKPerson &b, const WCKOrganizationGroup &group)
{
    const QString ra = group.roleLabelForMember(a), rb = group.roleLabelForMember(b);
    if (!ra.isEmpty() && !rb.isEmpty()) {
        if (const int r = WCKLocalizedCaseInsensitiveCompare(ra, rb))
            return r;
    } else if (ra.isEmpty() != rb.isEmpty()) {
        return ra.isEmpty() ? -1 : 1;
    }
    return WCKCompareStrings(a.uniqueId(), b.uniqueId());
}
