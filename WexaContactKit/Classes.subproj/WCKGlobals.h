#pragma once

// Names exported by the contact library: its own person properties and
// labels, copies of the address book's names under the library's prefix, and
// the store's notification names and user-info keys. The texts are stored in
// the address book and exchanged with other libraries: keep them letter for
// letter (note "WCKIndutsryProperty" and "WCKTerritortyProperty").

#include "platform/addressbook/ABGlobals.h"

#include <QString>

// Store notifications and their user-info keys.
extern const QString kWCKDatabaseChangedNotification;
extern const QString kWCKDatabaseChangedExternallyNotification;
extern const QString kWCKMeChangedExternallyNotification;
extern const QString kWCKDatabaseWillChangeNotification;
extern const QString kWCKSuicideReloadNotification;
extern const QString kWCKInsertedRecords;
extern const QString kWCKUpdatedRecords;
extern const QString kWCKDeletedRecords;
// Boolean entry of an external-change notice after a restore from a backup.
extern const QString kWCKRestoreFromBackupKey;
extern const QString kWCKPersonRecordType;
extern const QString kWCKGroupRecordType;

// The library's own person properties (stored names).
extern const QString kWCKUnitTwoProperty;
extern const QString kWCKUnitThreeProperty;
extern const QString kWCKIdceeProperty;
extern const QString kWCKCategoryProperty;
extern const QString kWCKStockProperty;
extern const QString kWCKDivisionProperty;
extern const QString kWCKIndustryProperty;
extern const QString kWCKEmployeesProperty;
extern const QString kWCKRegionProperty;
extern const QString kWCKTerritoryProperty;
extern const QString kWCKSicProperty;
extern const QString kWCKAPEProperty;
extern const QString kWCKBankNumberProperty;
extern const QString kWCKCustomerNumberProperty;
extern const QString kWCKVATNumberProperty;
extern const QString kWCKLabelProperty;
extern const QString kWCKRatingProperty;
extern const QString kWCKIMSkypeProperty;
extern const QString kWCKCustomFieldProperty;

// The library's own labels.
extern const QString kWCKPhoneMobileWorkLabel;
extern const QString kWCKPhoneMainWorkLabel;
extern const QString kWCKPhonePagerWorkLabel;
extern const QString kWCKNotDefinedYetLabel;
extern const QString kWCKAdministrationRoleLabel;
extern const QString kWCKCompetitorRoleLabel;
extern const QString kWCKCreativeRoleLabel;
extern const QString kWCKEngineeringRoleLabel;
extern const QString kWCKExecutiveRoleLabel;
extern const QString kWCKITRoleLabel;
extern const QString kWCKMarketingRoleLabel;
extern const QString kWCKParticipantRoleLabel;
extern const QString kWCKProductionRoleLabel;
extern const QString kWCKSalesRoleLabel;
extern const QString kWCKVendorRoleLabel;
// Label of every entry of a category list.
extern const QString kWCKLabelCategory;

// Copies of the address book's names.
extern const QString kWCKUIDProperty;
extern const QString kWCKFirstNameProperty;
extern const QString kWCKLastNameProperty;
extern const QString kWCKMiddleNameProperty;
extern const QString kWCKFirstNamePhoneticProperty;
extern const QString kWCKLastNamePhoneticProperty;
extern const QString kWCKMiddleNamePhoneticProperty;
extern const QString kWCKTitleProperty;
extern const QString kWCKSuffixProperty;
extern const QString kWCKNicknameProperty;
extern const QString kWCKMaidenNameProperty;
extern const QString kWCKBirthdayProperty;
extern const QString kWCKOrganizationProperty;
extern const QString kWCKJobTitleProperty;
extern const QString kWCKDepartmentProperty;
extern const QString kWCKURLsProperty;
extern const QString kWCKHomePageProperty;
extern const QString kWCKEmailProperty;
extern const QString kWCKAddressProperty;
extern const QString kWCKOtherDatesProperty;
extern const QString kWCKRelatedNamesProperty;
extern const QString kWCKPhoneProperty;
extern const QString kWCKAIMInstantProperty;
extern const QString kWCKJabberInstantProperty;
extern const QString kWCKMSNInstantProperty;
extern const QString kWCKYahooInstantProperty;
extern const QString kWCKICQInstantProperty;
extern const QString kWCKNoteProperty;
extern const QString kWCKEnrichedNoteProperty;
extern const QString kWCKGroupNameProperty;
extern const QString kWCKModificationDateProperty;
extern const QString kWCKCreationDateProperty;
extern const QString kWCKPersonFlags;
extern const QString kWCKAddressStreetKey;
extern const QString kWCKAddressCityKey;
extern const QString kWCKAddressStateKey;
extern const QString kWCKAddressZIPKey;
extern const QString kWCKAddressCountryKey;
extern const QString kWCKAddressCountryCodeKey;
extern const QString kWCKHomeLabel;
extern const QString kWCKEmailHomeLabel;
extern const QString kWCKAddressHomeLabel;
extern const QString kWCKPhoneHomeLabel;
extern const QString kWCKAIMHomeLabel;
extern const QString kWCKJabberHomeLabel;
extern const QString kWCKMSNHomeLabel;
extern const QString kWCKYahooHomeLabel;
extern const QString kWCKICQHomeLabel;
extern const QString kWCKWorkLabel;
extern const QString kWCKEmailWorkLabel;
extern const QString kWCKAddressWorkLabel;
extern const QString kWCKPhoneWorkLabel;
extern const QString kWCKAIMWorkLabel;
extern const QString kWCKJabberWorkLabel;
extern const QString kWCKMSNWorkLabel;
extern const QString kWCKYahooWorkLabel;
extern const QString kWCKICQWorkLabel;
extern const QString kWCKOtherLabel;
extern const QString kWCKHomePageLabel;
extern const QString kWCKAnniversaryLabel;
extern const QString kWCKFatherLabel;
extern const QString kWCKMotherLabel;
extern const QString kWCKParentLabel;
extern const QString kWCKChildLabel;
extern const QString kWCKBrotherLabel;
extern const QString kWCKSisterLabel;
extern const QString kWCKFriendLabel;
extern const QString kWCKSpouseLabel;
extern const QString kWCKPartnerLabel;
extern const QString kWCKAssistantLabel;
extern const QString kWCKManagerLabel;
extern const QString kWCKPhoneMobileLabel;
extern const QString kWCKPhoneMainLabel;
extern const QString kWCKPhoneHomeFAXLabel;
extern const QString kWCKPhoneWorkFAXLabel;
extern const QString kWCKPhonePagerLabel;
extern const QString kWCKPhoneiPhoneLabel;

// Version of the contact record form.
inline constexpr float WCKPERSON_Version = 3.0f;

// The strings table of the library.
extern const QString kWCKStringsTable;
QString WCKLocalizedString(const QString &key);
