#include "WABContactTemplateSample.h"

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QDateTime>

using namespace platform;

namespace WABContactTemplateSample {

namespace {

QVariant multi(const QList<QPair<QVariant, QString>> &entries)
{
    platform::ABMutableMultiValue values;
    for (const auto &[value, label] : entries)
        values.addValue(value, label);
    return values.toVariant();
}

QDateTime noon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

} // namespace

WCKPersonPtr examplePerson()
{
    // An editable copy keeps its values without a book (a bare card reads them from its book).
    WCKPersonPtr person = WCKEditableCopyPerson::copyOfPerson(*WCKPerson::create());
    const QString named[] = {kABFirstNameProperty,
                             kABLastNameProperty,
                             kABMiddleNameProperty,
                             kABTitleProperty,
                             kABSuffixProperty,
                             kABMaidenNameProperty,
                             kABJobTitleProperty,
                             kWCKIdceeProperty,
                             kABFirstNamePhoneticProperty,
                             kABMiddleNamePhoneticProperty,
                             kABLastNamePhoneticProperty,
                             kABNicknameProperty,
                             kWCKUnitTwoProperty,
                             kWCKUnitThreeProperty,
                             kABDepartmentProperty,
                             kABOrganizationProperty};
    for (const QString &property : named)
        person->setValueForProperty(WCKLocalizedPropertyOrLabel(property), property);
    person->setValueForProperty(QDateTime::currentDateTimeUtc(), kABModificationDateProperty);
    person->setValueForProperty(noon(1984, 1, 5), kABBirthdayProperty);
    person->setValueForProperty(multi({{noon(2004, 1, 5), kABAnniversaryLabel}}), kABOtherDatesProperty);
    person->setValueForProperty(multi({{nv4("number #1"), kABWorkLabel}, {nv4("number #2"), kABPhoneMobileLabel}}),
                                kABPhoneProperty);
    person->setValueForProperty(multi({{nv4("email #1"), kABWorkLabel}, {nv4("email #2"), kABHomeLabel}}),
                                kABEmailProperty);
    person->setValueForProperty(multi({{nv4("my friend"), kABFriendLabel}, {nv4("my assistant"), kABAssistantLabel}}),
                                kABRelatedNamesProperty);
    person->setValueForProperty(multi({{QStringLiteral("sample.account"), kABOtherLabel}}), kABAIMInstantProperty);
    person->setValueForProperty(QStringLiteral("www.example.org"), kABHomePageProperty);
    person->setValueForProperty(multi({{QStringLiteral("www.example.org"), kABHomePageLabel}}), kABURLsProperty);
    person->setValueForProperty(multi({{nv4("cat"), nv4("animal")}, {nv4("Audi TT"), nv4("car")}}),
                                kWCKCustomFieldProperty);
    const QVariantMap address{{kABAddressStreetKey, WCKLocalizedPropertyOrLabel(kABAddressStreetKey)},
                              {kABAddressZIPKey, WCKLocalizedPropertyOrLabel(kABAddressZIPKey)},
                              {kABAddressCountryKey, WCKLocalizedPropertyOrLabel(kABAddressCountryKey)},
                              {kABAddressStateKey, WCKLocalizedPropertyOrLabel(kABAddressStateKey)},
                              {kABAddressCityKey, WCKLocalizedPropertyOrLabel(kABAddressCityKey)},
                              {kABAddressCountryCodeKey, QStringLiteral("us")}};
    person->setValueForProperty(multi({{address, kABWorkLabel}}), kABAddressProperty);
    return person;
}

} // namespace WABContactTemplateSample
