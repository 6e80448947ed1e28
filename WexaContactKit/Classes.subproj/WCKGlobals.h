#pragma once

// Names exported by the contact library: its own person properties and
// labels, copies of the address book's names under the library's prefix, and
// the store's notification names and user-info keys. The texts are stored in
// the address book and exchanged with other libraries: keep them letter for
// letter (note "WCKIndutsryProperty" and "WCKTerritortyProperty").

#include "platform/addressbook/ABGlobals.h"

#include <QString>

// Store notifications and their user-info keys.
inline const QString kWCKDatabaseChangedNotification = QStringLiteral("kWCKDatabaseChangedNotification");
inline const QString kWCKDatabaseChangedExternallyNotification =
    QStringLiteral("kWCKDatabaseChangedExternallyNotification");
inline const QString kWCKMeChangedExternallyNotification = QStringLiteral("kWCKMeChangedExternallyNotification");
inline const QString kWCKDatabaseWillChangeNotification = QStringLiteral("kWCKDatabaseWillChangeNotification");
inline const QString kWCKSuicideReloadNotification = QStringLiteral("ABSuicideReload");
inline const QString kWCKInsertedRecords = QStringLiteral("kWCKInsertedRecords");
inline const QString kWCKUpdatedRecords = QStringLiteral("kWCKUpdatedRecords");
inline const QString kWCKDeletedRecords = QStringLiteral("kWCKDeletedRecords");
// Boolean entry of an external-change notice after a restore from a backup.
inline const QString kWCKRestoreFromBackupKey = QStringLiteral("ABRestoreFromBackup");
inline const QString kWCKPersonRecordType = QStringLiteral("ABPerson");
inline const QString kWCKGroupRecordType = QStringLiteral("ABGroup");

// The library's own person properties (stored names).
inline const QString kWCKUnitTwoProperty = QStringLiteral("OUN2");
inline const QString kWCKUnitThreeProperty = QStringLiteral("OUN3");
inline const QString kWCKIdceeProperty = QStringLiteral("X-IDCEE");
inline const QString kWCKCategoryProperty = QStringLiteral("WCKCategoryProperty");
inline const QString kWCKStockProperty = QStringLiteral("WCKStockProperty");
inline const QString kWCKDivisionProperty = QStringLiteral("WCKDivisionProperty");
inline const QString kWCKIndustryProperty = QStringLiteral("WCKIndutsryProperty");
inline const QString kWCKEmployeesProperty = QStringLiteral("WCKEmployeesProperty");
inline const QString kWCKRegionProperty = QStringLiteral("WCKRegionProperty");
inline const QString kWCKTerritoryProperty = QStringLiteral("WCKTerritortyProperty");
inline const QString kWCKSicProperty = QStringLiteral("WCKSicProperty");
inline const QString kWCKAPEProperty = QStringLiteral("WCKAPEProperty");
inline const QString kWCKBankNumberProperty = QStringLiteral("WCKBankNumberProperty");
inline const QString kWCKCustomerNumberProperty = QStringLiteral("WCKCustomerNumberProperty");
inline const QString kWCKVATNumberProperty = QStringLiteral("WCKVATNumberProperty");
inline const QString kWCKLabelProperty = QStringLiteral("kWCKLabelProperty");
inline const QString kWCKRatingProperty = QStringLiteral("kWCKRatingProperty");
inline const QString kWCKIMSkypeProperty = QStringLiteral("kWCKIMSkypeProperty");
inline const QString kWCKCustomFieldProperty = QStringLiteral("kWCKCustomFieldProperty");

// The library's own labels.
inline const QString kWCKPhoneMobileWorkLabel = QStringLiteral("work mobile");
inline const QString kWCKPhoneMainWorkLabel = QStringLiteral("work main");
inline const QString kWCKPhonePagerWorkLabel = QStringLiteral("work pager");
inline const QString kWCKNotDefinedYetLabel = QStringLiteral("Not defined yet");
inline const QString kWCKAdministrationRoleLabel = QStringLiteral("kWCKAdministrationRoleLabel");
inline const QString kWCKCompetitorRoleLabel = QStringLiteral("kWCKCompetitorRoleLabel");
inline const QString kWCKCreativeRoleLabel = QStringLiteral("kWCKCreativeRoleLabel");
inline const QString kWCKEngineeringRoleLabel = QStringLiteral("kWCKEngineeringRoleLabel");
inline const QString kWCKExecutiveRoleLabel = QStringLiteral("kWCKExecutiveRoleLabel");
inline const QString kWCKITRoleLabel = QStringLiteral("kWCKITRoleLabel");
inline const QString kWCKMarketingRoleLabel = QStringLiteral("kWCKMarketingRoleLabel");
inline const QString kWCKParticipantRoleLabel = QStringLiteral("kWCKParticipantRoleLabel");
inline const QString kWCKProductionRoleLabel = QStringLiteral("kWCKProductionRoleLabel");
inline const QString kWCKSalesRoleLabel = QStringLiteral("kWCKSalesRoleLabel");
inline const QString kWCKVendorRoleLabel = QStringLiteral("kWCKVendorRoleLabel");
// Label of every entry of a category list.
inline const QString kWCKLabelCategory = QStringLiteral("kWCKLabelCategory");

// Copies of the address book's names.
inline const QString kWCKUIDProperty = platform::kABUIDProperty;
inline const QString kWCKFirstNameProperty = platform::kABFirstNameProperty;
inline const QString kWCKLastNameProperty = platform::kABLastNameProperty;
inline const QString kWCKMiddleNameProperty = platform::kABMiddleNameProperty;
inline const QString kWCKFirstNamePhoneticProperty = platform::kABFirstNamePhoneticProperty;
inline const QString kWCKLastNamePhoneticProperty = platform::kABLastNamePhoneticProperty;
inline const QString kWCKMiddleNamePhoneticProperty = platform::kABMiddleNamePhoneticProperty;
inline const QString kWCKTitleProperty = platform::kABTitleProperty;
inline const QString kWCKSuffixProperty = platform::kABSuffixProperty;
inline const QString kWCKNicknameProperty = platform::kABNicknameProperty;
inline const QString kWCKMaidenNameProperty = platform::kABMaidenNameProperty;
inline const QString kWCKBirthdayProperty = platform::kABBirthdayProperty;
inline const QString kWCKOrganizationProperty = platform::kABOrganizationProperty;
inline const QString kWCKJobTitleProperty = platform::kABJobTitleProperty;
inline const QString kWCKDepartmentProperty = platform::kABDepartmentProperty;
inline const QString kWCKURLsProperty = platform::kABURLsProperty;
inline const QString kWCKHomePageProperty = platform::kABHomePageProperty;
inline const QString kWCKEmailProperty = platform::kABEmailProperty;
inline const QString kWCKAddressProperty = platform::kABAddressProperty;
inline const QString kWCKOtherDatesProperty = platform::kABOtherDatesProperty;
inline const QString kWCKRelatedNamesProperty = platform::kABRelatedNamesProperty;
inline const QString kWCKPhoneProperty = platform::kABPhoneProperty;
inline const QString kWCKAIMInstantProperty = platform::kABAIMInstantProperty;
inline const QString kWCKJabberInstantProperty = platform::kABJabberInstantProperty;
inline const QString kWCKMSNInstantProperty = platform::kABMSNInstantProperty;
inline const QString kWCKYahooInstantProperty = platform::kABYahooInstantProperty;
inline const QString kWCKICQInstantProperty = platform::kABICQInstantProperty;
inline const QString kWCKNoteProperty = platform::kABNoteProperty;
inline const QString kWCKEnrichedNoteProperty = platform::kABEnrichedNoteProperty;
inline const QString kWCKGroupNameProperty = platform::kABGroupNameProperty;
inline const QString kWCKModificationDateProperty = platform::kABModificationDateProperty;
inline const QString kWCKCreationDateProperty = platform::kABCreationDateProperty;
inline const QString kWCKPersonFlags = platform::kABPersonFlags;
inline const QString kWCKAddressStreetKey = platform::kABAddressStreetKey;
inline const QString kWCKAddressCityKey = platform::kABAddressCityKey;
inline const QString kWCKAddressStateKey = platform::kABAddressStateKey;
inline const QString kWCKAddressZIPKey = platform::kABAddressZIPKey;
inline const QString kWCKAddressCountryKey = platform::kABAddressCountryKey;
inline const QString kWCKAddressCountryCodeKey = platform::kABAddressCountryCodeKey;
inline const QString kWCKHomeLabel = platform::kABHomeLabel;
inline const QString kWCKEmailHomeLabel = platform::kABHomeLabel;
inline const QString kWCKAddressHomeLabel = platform::kABHomeLabel;
inline const QString kWCKPhoneHomeLabel = platform::kABHomeLabel;
inline const QString kWCKAIMHomeLabel = platform::kABHomeLabel;
inline const QString kWCKJabberHomeLabel = platform::kABHomeLabel;
inline const QString kWCKMSNHomeLabel = platform::kABHomeLabel;
inline const QString kWCKYahooHomeLabel = platform::kABHomeLabel;
inline const QString kWCKICQHomeLabel = platform::kABHomeLabel;
inline const QString kWCKWorkLabel = platform::kABWorkLabel;
inline const QString kWCKEmailWorkLabel = platform::kABWorkLabel;
inline const QString kWCKAddressWorkLabel = platform::kABWorkLabel;
inline const QString kWCKPhoneWorkLabel = platform::kABWorkLabel;
inline const QString kWCKAIMWorkLabel = platform::kABWorkLabel;
inline const QString kWCKJabberWorkLabel = platform::kABWorkLabel;
inline const QString kWCKMSNWorkLabel = platform::kABWorkLabel;
inline const QString kWCKYahooWorkLabel = platform::kABWorkLabel;
inline const QString kWCKICQWorkLabel = platform::kABWorkLabel;
inline const QString kWCKOtherLabel = platform::kABOtherLabel;
inline const QString kWCKHomePageLabel = platform::kABHomePageLabel;
inline const QString kWCKAnniversaryLabel = platform::kABAnniversaryLabel;
inline const QString kWCKFatherLabel = platform::kABFatherLabel;
inline const QString kWCKMotherLabel = platform::kABMotherLabel;
inline const QString kWCKParentLabel = platform::kABParentLabel;
inline const QString kWCKChildLabel = platform::kABChildLabel;
inline const QString kWCKBrotherLabel = platform::kABBrotherLabel;
inline const QString kWCKSisterLabel = platform::kABSisterLabel;
inline const QString kWCKFriendLabel = platform::kABFriendLabel;
inline const QString kWCKSpouseLabel = platform::kABSpouseLabel;
inline const QString kWCKPartnerLabel = platform::kABPartnerLabel;
inline const QString kWCKAssistantLabel = platform::kABAssistantLabel;
inline const QString kWCKManagerLabel = platform::kABManagerLabel;
inline const QString kWCKPhoneMobileLabel = platform::kABPhoneMobileLabel;
inline const QString kWCKPhoneMainLabel = platform::kABPhoneMainLabel;
inline const QString kWCKPhoneHomeFAXLabel = platform::kABPhoneHomeFAXLabel;
inline const QString kWCKPhoneWorkFAXLabel = platform::kABPhoneWorkFAXLabel;
inline const QString kWCKPhonePagerLabel = platform::kABPhonePagerLabel;
inline const QString kWCKPhoneiPhoneLabel = platform::kABPhoneiPhoneLabel;

// Version of the contact record form.
inline constexpr float WCKPERSON_Version = 3.0f;

// The strings table of the library.
inline const QString kWCKStringsTable = QStringLiteral("WCKStrings");
QString WCKLocalizedString(const QString &key);
