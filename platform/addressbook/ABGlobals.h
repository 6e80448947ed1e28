#pragma once

// Names of the contact database: property names, labels, address keys,
// property types, search codes and notification names. The texts are the
// ones stored in the database and exchanged with the contact library, so they
// must stay letter for letter.

#include <QString>

namespace platform {

// Property types. A multi-value type is its single type plus kABMultiValueMask.
enum ABPropertyType : int {
    kABErrorInProperty = 0,
    kABStringProperty = 1,
    kABIntegerProperty = 2,
    kABRealProperty = 3,
    kABDateProperty = 4,
    kABArrayProperty = 5,
    kABDictionaryProperty = 6,
    kABDataProperty = 7,
    kABMultiValueMask = 0x100,
    kABMultiStringProperty = 257,
    kABMultiIntegerProperty = 258,
    kABMultiRealProperty = 259,
    kABMultiDateProperty = 260,
    kABMultiArrayProperty = 261,
    kABMultiDictionaryProperty = 262,
    kABMultiDataProperty = 263,
};

// Comparison codes of search elements.
enum ABSearchComparison : int {
    kABEqual = 0,
    kABNotEqual = 1,
    kABLessThan = 2,
    kABLessThanOrEqual = 3,
    kABGreaterThan = 4,
    kABGreaterThanOrEqual = 5,
    kABEqualCaseInsensitive = 6,
    kABContainsSubString = 7,
    kABContainsSubStringCaseInsensitive = 8,
    kABPrefixMatch = 9,
    kABPrefixMatchCaseInsensitive = 10,
    kABBitsInBitFieldMatch = 11,
    kABDoesNotContainSubString = 12,
    kABDoesNotContainSubStringCaseInsensitive = 13,
    kABNotEqualCaseInsensitive = 14,
    kABSuffixMatch = 15,
    kABSuffixMatchCaseInsensitive = 16,
};

enum ABSearchConjunction : int {
    kABSearchAnd = 0,
    kABSearchOr = 1,
};

// Name ordering and person flags.
enum : int {
    kABDefaultNameOrdering = 0,
    kABLastNameFirst = 16,
    kABFirstNameFirst = 32,
    kABNameOrderingMask = 56,
    kABShowAsPerson = 0,
    kABShowAsCompany = 1,
    kABShowAsMask = 7,
};

// Record class names; also the suffixes of unique ids (":" + name).
extern const QString kABPersonRecordType;
extern const QString kABGroupRecordType;
extern const QString kABSmartGroupRecordType;

// Properties.
extern const QString kABUIDProperty;
extern const QString kABCreationDateProperty;
extern const QString kABModificationDateProperty;
extern const QString kABFirstNameProperty;
extern const QString kABLastNameProperty;
extern const QString kABMiddleNameProperty;
extern const QString kABFirstNamePhoneticProperty;
extern const QString kABLastNamePhoneticProperty;
extern const QString kABMiddleNamePhoneticProperty;
extern const QString kABTitleProperty;
extern const QString kABSuffixProperty;
extern const QString kABNicknameProperty;
extern const QString kABMaidenNameProperty;
extern const QString kABBirthdayProperty;
// A birthday given as words ("circa 1800") rather than as a date.
extern const QString kABBirthdayTextProperty;
// The card's categories (vCard CATEGORIES), a list of texts.
extern const QString kABCategoriesProperty;
extern const QString kABOrganizationProperty;
extern const QString kABJobTitleProperty;
extern const QString kABDepartmentProperty;
extern const QString kABURLsProperty;
extern const QString kABHomePageProperty;
extern const QString kABEmailProperty;
extern const QString kABAddressProperty;
extern const QString kABOtherDatesProperty;
extern const QString kABRelatedNamesProperty;
extern const QString kABPhoneProperty;
extern const QString kABAIMInstantProperty;
extern const QString kABJabberInstantProperty;
extern const QString kABMSNInstantProperty;
extern const QString kABYahooInstantProperty;
extern const QString kABICQInstantProperty;
extern const QString kABNoteProperty;
extern const QString kABEnrichedNoteProperty;
extern const QString kABPersonFlags;
extern const QString kABGroupNameProperty;

// Keys of a postal address dictionary.
extern const QString kABAddressStreetKey;
extern const QString kABAddressCityKey;
extern const QString kABAddressStateKey;
extern const QString kABAddressZIPKey;
extern const QString kABAddressCountryKey;
extern const QString kABAddressCountryCodeKey;

// Labels.
extern const QString kABHomeLabel;
extern const QString kABWorkLabel;
extern const QString kABOtherLabel;
extern const QString kABEmailHomeLabel;
extern const QString kABEmailWorkLabel;
extern const QString kABAddressHomeLabel;
extern const QString kABAddressWorkLabel;
extern const QString kABPhoneHomeLabel;
extern const QString kABPhoneWorkLabel;
extern const QString kABAIMHomeLabel;
extern const QString kABAIMWorkLabel;
extern const QString kABJabberHomeLabel;
extern const QString kABJabberWorkLabel;
extern const QString kABMSNHomeLabel;
extern const QString kABMSNWorkLabel;
extern const QString kABYahooHomeLabel;
extern const QString kABYahooWorkLabel;
extern const QString kABICQHomeLabel;
extern const QString kABICQWorkLabel;
extern const QString kABHomePageLabel;
extern const QString kABAnniversaryLabel;
extern const QString kABFatherLabel;
extern const QString kABMotherLabel;
extern const QString kABParentLabel;
extern const QString kABChildLabel;
extern const QString kABBrotherLabel;
extern const QString kABSisterLabel;
extern const QString kABFriendLabel;
extern const QString kABSpouseLabel;
extern const QString kABPartnerLabel;
extern const QString kABAssistantLabel;
extern const QString kABManagerLabel;
extern const QString kABPhoneMobileLabel;
extern const QString kABPhoneMainLabel;
extern const QString kABPhoneHomeFAXLabel;
extern const QString kABPhoneWorkFAXLabel;
extern const QString kABPhonePagerLabel;
extern const QString kABPhoneiPhoneLabel;

// Notifications and their user-info keys.
extern const QString kABDatabaseChangedNotification;
extern const QString kABDatabaseChangedExternallyNotification;
extern const QString kABInsertedRecords;
extern const QString kABUpdatedRecords;
extern const QString kABDeletedRecords;

// Upper-case hyphenated UUID string, 36 characters.
QString abNewUniqueString();

// True when id ends with ":" + recordType and starts with a non-empty text.
bool abUniqueIdHasType(const QString &uniqueId, const QString &recordType);

} // namespace platform
