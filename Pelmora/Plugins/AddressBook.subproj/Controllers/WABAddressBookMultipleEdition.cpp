#include "WABAddressBookMultipleEdition.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

namespace WABAddressBookMultipleEdition {

namespace {

void applySimple(const Simple &simple, const QString &property, WCKPerson &person)
{
    if (!simple.ticked)
        return;
    if (simple.text.isEmpty())
        person.removeValueForProperty(property);
    else
        person.setValueForProperty(simple.text, property);
}

// Replaces the primary value (action 1 with one) or adds the value; a lone
// value is primary.
void store(WCKPerson &person, const QString &property, int action, const QVariant &value, const QString &label)
{
    const auto old = platform::ABMultiValue::fromVariant(person.valueForProperty(property));
    platform::ABMutableMultiValue list = old ? old->mutableCopy() : platform::ABMutableMultiValue();
    const int primary = list.indexForIdentifier(list.primaryIdentifier());
    if (action == Replace && primary >= 0) {
        list.replaceValueAtIndex(primary, value);
        list.replaceLabelAtIndex(primary, label);
    } else {
        const QString id = list.addValue(value, label);
        if (list.count() == 1)
            list.setPrimaryIdentifier(id);
    }
    person.setValueForProperty(list.toVariant(), property);
}

void applyMulti(const MultiValue &edit, const QString &property, WCKPerson &person)
{
    if (edit.action >= 1 && edit.action != RemoveLabel && !edit.value.isEmpty())
        store(person, property, edit.action, edit.value, edit.label);
    else if (edit.action == RemoveAll)
        person.removeValueForProperty(property);
}

void applyCustom(const MultiValue &edit, WCKPerson &person)
{
    if (edit.label.isEmpty()) {
        if (edit.action == RemoveAll)
            person.removeValueForProperty(kWCKCustomFieldProperty);
        return;
    }
    if (edit.action == RemoveLabel) {
        // Removes whatever the value field holds.
        const auto old = platform::ABMultiValue::fromVariant(person.valueForProperty(kWCKCustomFieldProperty));
        const int index = old ? int(old->labels().indexOf(edit.label)) : -1;
        if (index < 0)
            return;
        platform::ABMutableMultiValue list = old->mutableCopy();
        list.removeValueAndLabelAtIndex(index);
        person.setValueForProperty(list.toVariant(), kWCKCustomFieldProperty);
        return;
    }
    applyMulti(edit, kWCKCustomFieldProperty, person);
}

void applyAddress(const Address &edit, WCKPerson &person)
{
    if (edit.action == RemoveAll) {
        person.removeValueForProperty(platform::kABAddressProperty);
        return;
    }
    if (edit.action < 1)
        return;
    QVariantMap address;
    if (edit.action == Replace)
        if (const auto old = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABAddressProperty)))
            address = old->primaryValue().toMap();
    const std::pair<const std::optional<QString> *, QString> parts[] = {
        {&edit.street, platform::kABAddressStreetKey}, {&edit.city, platform::kABAddressCityKey},
        {&edit.country, platform::kABAddressCountryKey}, {&edit.state, platform::kABAddressStateKey},
        {&edit.zip, platform::kABAddressZIPKey},        {&edit.countryCode, platform::kABAddressCountryCodeKey}};
    for (const auto &[part, key] : parts)
        if (*part && !(*part)->isEmpty())
            address.insert(key, **part);
    store(person, platform::kABAddressProperty, edit.action == Replace ? Replace : Add, address, edit.label);
}

} // namespace

void apply(const Edition &edition, WCKPerson &person)
{
    applySimple(edition.lastName, platform::kABLastNameProperty, person);
    applySimple(edition.firstName, platform::kABFirstNameProperty, person);
    applySimple(edition.jobTitle, platform::kABJobTitleProperty, person);
    applySimple(edition.organization, platform::kABOrganizationProperty, person);
    applyMulti(edition.phone, platform::kABPhoneProperty, person);
    applyMulti(edition.email, platform::kABEmailProperty, person);
    applyMulti(edition.url, platform::kABURLsProperty, person);
    applyCustom(edition.custom, person);
    applyAddress(edition.address, person);
}

} // namespace WABAddressBookMultipleEdition
