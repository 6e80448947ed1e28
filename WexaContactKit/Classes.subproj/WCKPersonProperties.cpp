// The property lists of the contact record and their registration with the
// address book.

#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/foundation/Log.h"

using namespace platform;

QStringList WCKPerson::defaultABPersonProperties()
{
    return {kABUIDProperty,           kABCreationDateProperty,    kABModificationDateProperty,
            kABFirstNameProperty,     kABLastNameProperty,        kABFirstNamePhoneticProperty,
            kABLastNamePhoneticProperty, kABNicknameProperty,     kABMaidenNameProperty,
            kABBirthdayProperty,      kABOrganizationProperty,    kABJobTitleProperty,
            kABHomePageProperty,      kABEmailProperty,           kABEmailWorkLabel,
            kABEmailHomeLabel,        kABAddressProperty,         kABAddressStreetKey,
            kABAddressCityKey,        kABAddressStateKey,         kABAddressZIPKey,
            kABAddressCountryKey,     kABAddressCountryCodeKey,   kABAddressHomeLabel,
            kABAddressWorkLabel,      kABOtherDatesProperty,      kABAnniversaryLabel,
            kABRelatedNamesProperty,  kABFatherLabel,             kABMotherLabel,
            kABParentLabel,           kABBrotherLabel,            kABSisterLabel,
            kABChildLabel,            kABFriendLabel,             kABSpouseLabel,
            kABPartnerLabel,          kABAssistantLabel,          kABManagerLabel,
            kABDepartmentProperty,    kABPersonFlags,             kABOtherLabel,
            kABPhoneProperty,         kABPhoneWorkLabel,          kABPhoneHomeLabel,
            kABPhoneMobileLabel,      kABPhoneMainLabel,          kABPhoneHomeFAXLabel,
            kABPhoneWorkFAXLabel,     kABPhonePagerLabel,         kABAIMInstantProperty,
            kABAIMWorkLabel,          kABAIMHomeLabel,            kABJabberInstantProperty,
            kABJabberWorkLabel,       kABJabberHomeLabel,         kABMSNInstantProperty,
            kABMSNWorkLabel,          kABMSNHomeLabel,            kABYahooInstantProperty,
            kABYahooWorkLabel,        kABYahooHomeLabel,          kABICQInstantProperty,
            kABICQWorkLabel,          kABICQHomeLabel,            kABNoteProperty,
            kABMiddleNameProperty,    kABMiddleNamePhoneticProperty, kABTitleProperty,
            kABSuffixProperty,        kABWorkLabel,               kABHomeLabel,
            kABOtherLabel,            kABURLsProperty,            kABHomePageLabel};
}

QStringList WCKPerson::defaultABPersonPropertiesAndOnlyProperties()
{
    return {kABUIDProperty,           kABCreationDateProperty,     kABModificationDateProperty,
            kABFirstNameProperty,     kABLastNameProperty,         kABFirstNamePhoneticProperty,
            kABLastNamePhoneticProperty, kABNicknameProperty,      kABMaidenNameProperty,
            kABBirthdayProperty,      kABOrganizationProperty,     kABJobTitleProperty,
            kABHomePageProperty,      kABEmailProperty,            kABAddressProperty,
            kABOtherDatesProperty,    kABRelatedNamesProperty,     kABDepartmentProperty,
            kABPersonFlags,           kABPhoneProperty,            kABAIMInstantProperty,
            kABJabberInstantProperty, kABMSNInstantProperty,       kABYahooInstantProperty,
            kABICQInstantProperty,    kABNoteProperty,             kABMiddleNameProperty,
            kABMiddleNamePhoneticProperty, kABTitleProperty,       kABSuffixProperty,
            kABURLsProperty};
}

QStringList WCKPerson::defaultWCKPersonProperties()
{
    return {kWCKPhoneMobileWorkLabel,    kWCKPhoneMainWorkLabel,     kWCKPhonePagerWorkLabel,
            kWCKAdministrationRoleLabel, kWCKCompetitorRoleLabel,    kWCKCreativeRoleLabel,
            kWCKEngineeringRoleLabel,    kWCKExecutiveRoleLabel,     kWCKITRoleLabel,
            kWCKMarketingRoleLabel,      kWCKParticipantRoleLabel,   kWCKProductionRoleLabel,
            kWCKSalesRoleLabel,          kWCKVendorRoleLabel,        kWCKUnitTwoProperty,
            kWCKUnitThreeProperty,       kWCKIdceeProperty,          kWCKCategoryProperty,
            kWCKStockProperty,           kWCKDivisionProperty,       kWCKIndustryProperty,
            kWCKEmployeesProperty,       kWCKRegionProperty,         kWCKTerritoryProperty,
            kWCKSicProperty,             kWCKAPEProperty,            kWCKBankNumberProperty,
            kWCKVATNumberProperty,       kWCKCustomerNumberProperty, kWCKRatingProperty,
            kWCKLabelProperty,           kWCKIMSkypeProperty,        kWCKCustomFieldProperty};
}

QStringList WCKPerson::defaultWCKPersonPropertiesAndOnlyProperties()
{
    return {kWCKUnitTwoProperty,   kWCKUnitThreeProperty, kWCKIdceeProperty,      kWCKCategoryProperty,
            kWCKStockProperty,     kWCKDivisionProperty,  kWCKIndustryProperty,   kWCKEmployeesProperty,
            kWCKRegionProperty,    kWCKTerritoryProperty, kWCKSicProperty,        kWCKAPEProperty,
            kWCKVATNumberProperty, kWCKCustomerNumberProperty, kWCKBankNumberProperty, kWCKRatingProperty,
            kWCKLabelProperty,     kWCKIMSkypeProperty,   kWCKCustomFieldProperty};
}

QStringList WCKPerson::defaultPersonProperties()
{
    return defaultABPersonProperties() + defaultWCKPersonProperties();
}

QStringList WCKPerson::defaultPersonPropertiesAndOnlyProperties()
{
    return defaultABPersonPropertiesAndOnlyProperties() + defaultWCKPersonPropertiesAndOnlyProperties();
}

QVariantMap WCKPerson::standardPropertiesAndTypes()
{
    QVariantMap types;
    for (const QString &name : defaultABPersonProperties())
        types.insert(name, int(kABStringProperty));
    for (const QString &name : {kABCreationDateProperty, kABModificationDateProperty, kABBirthdayProperty})
        types.insert(name, int(kABDateProperty));
    for (const QString &name : {kABEmailProperty, kABRelatedNamesProperty, kABPhoneProperty, kABAIMInstantProperty,
                                kABJabberInstantProperty, kABMSNInstantProperty, kABYahooInstantProperty,
                                kABICQInstantProperty, kABURLsProperty})
        types.insert(name, int(kABMultiStringProperty));
    types.insert(kABAddressProperty, int(kABMultiDictionaryProperty));
    types.insert(kABOtherDatesProperty, int(kABMultiDateProperty));
    types.insert(kABPersonFlags, int(kABIntegerProperty));
    return types;
}

QVariantMap WCKPerson::ownPropertiesAndTypes()
{
    QVariantMap types;
    for (const QString &name :
         {kWCKUnitTwoProperty, kWCKUnitThreeProperty, kWCKIdceeProperty, kWCKPhoneMobileWorkLabel,
          kWCKPhoneMainWorkLabel, kWCKPhonePagerWorkLabel, kWCKCategoryProperty, kWCKStockProperty,
          kWCKDivisionProperty, kWCKIndustryProperty, kWCKEmployeesProperty, kWCKRegionProperty,
          kWCKTerritoryProperty, kWCKSicProperty, kWCKAPEProperty, kWCKBankNumberProperty,
          kWCKCustomerNumberProperty, kWCKVATNumberProperty})
        types.insert(name, int(kABStringProperty));
    for (const QString &name : {kWCKLabelProperty, kWCKIMSkypeProperty, kWCKCustomFieldProperty})
        types.insert(name, int(kABMultiStringProperty));
    types.insert(kWCKRatingProperty, int(kABIntegerProperty));
    return types;
}

void WCKPerson::loadDefaultProperties()
{
    static const QString method = QStringLiteral("+[WCKPerson(WCKAdditions) loadDefaultProperties]");
    // Standard names are already known to the registry; only a refusal matters.
    if (addPropertiesAndTypes(standardPropertiesAndTypes()) < 0)
        log(QStringLiteral("%1 - MAJOR ERROR WHEN ADDING STANDARD PROPERTIES/TYPES TO ABPERSON!").arg(method));
    if (addPropertiesAndTypes(ownPropertiesAndTypes()) < 0)
        log(QStringLiteral("%1 - MAJOR ERROR WHEN ADDING WEXATECH PROPERTIES/TYPES TO ABPERSON!").arg(method));
}
