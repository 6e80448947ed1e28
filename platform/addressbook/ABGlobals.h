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
inline const QString kABPersonRecordType = QStringLiteral("ABPerson");
inline const QString kABGroupRecordType = QStringLiteral("ABGroup");
inline const QString kABSmartGroupRecordType = QStringLiteral("ABSmartGroup");

// Properties.
inline const QString kABUIDProperty = QStringLiteral("UID");
inline const QString kABCreationDateProperty = QStringLiteral("Creation");
inline const QString kABModificationDateProperty = QStringLiteral("Modification");
inline const QString kABFirstNameProperty = QStringLiteral("First");
inline const QString kABLastNameProperty = QStringLiteral("Last");
inline const QString kABMiddleNameProperty = QStringLiteral("Middle");
inline const QString kABFirstNamePhoneticProperty = QStringLiteral("FirstPhonetic");
inline const QString kABLastNamePhoneticProperty = QStringLiteral("LastPhonetic");
inline const QString kABMiddleNamePhoneticProperty = QStringLiteral("MiddlePhonetic");
inline const QString kABTitleProperty = QStringLiteral("Title");
inline const QString kABSuffixProperty = QStringLiteral("Suffix");
inline const QString kABNicknameProperty = QStringLiteral("Nickname");
inline const QString kABMaidenNameProperty = QStringLiteral("MaidenName");
inline const QString kABBirthdayProperty = QStringLiteral("Birthday");
// A birthday given as words ("circa 1800") rather than as a date.
inline const QString kABBirthdayTextProperty = QStringLiteral("BirthdayText");
// The card's categories (vCard CATEGORIES), a list of texts.
inline const QString kABCategoriesProperty = QStringLiteral("Categories");
inline const QString kABOrganizationProperty = QStringLiteral("Organization");
inline const QString kABJobTitleProperty = QStringLiteral("JobTitle");
inline const QString kABDepartmentProperty = QStringLiteral("ABDepartment");
inline const QString kABURLsProperty = QStringLiteral("URLs");
inline const QString kABHomePageProperty = QStringLiteral("HomePage");
inline const QString kABEmailProperty = QStringLiteral("Email");
inline const QString kABAddressProperty = QStringLiteral("Address");
inline const QString kABOtherDatesProperty = QStringLiteral("ABDate");
inline const QString kABRelatedNamesProperty = QStringLiteral("ABRelatedNames");
inline const QString kABPhoneProperty = QStringLiteral("Phone");
inline const QString kABAIMInstantProperty = QStringLiteral("AIMInstant");
inline const QString kABJabberInstantProperty = QStringLiteral("JabberInstant");
inline const QString kABMSNInstantProperty = QStringLiteral("MSNInstant");
inline const QString kABYahooInstantProperty = QStringLiteral("YahooInstant");
inline const QString kABICQInstantProperty = QStringLiteral("ICQInstant");
inline const QString kABNoteProperty = QStringLiteral("Note");
inline const QString kABEnrichedNoteProperty = QStringLiteral("EnrichedNote");
inline const QString kABPersonFlags = QStringLiteral("ABPersonFlags");
inline const QString kABGroupNameProperty = QStringLiteral("GroupName");

// Keys of a postal address dictionary.
inline const QString kABAddressStreetKey = QStringLiteral("Street");
inline const QString kABAddressCityKey = QStringLiteral("City");
inline const QString kABAddressStateKey = QStringLiteral("State");
inline const QString kABAddressZIPKey = QStringLiteral("ZIP");
inline const QString kABAddressCountryKey = QStringLiteral("Country");
inline const QString kABAddressCountryCodeKey = QStringLiteral("CountryCode");

// Labels.
inline const QString kABHomeLabel = QStringLiteral("_$!<Home>!$_");
inline const QString kABWorkLabel = QStringLiteral("_$!<Work>!$_");
inline const QString kABOtherLabel = QStringLiteral("_$!<Other>!$_");
inline const QString kABEmailHomeLabel = kABHomeLabel;
inline const QString kABEmailWorkLabel = kABWorkLabel;
inline const QString kABAddressHomeLabel = kABHomeLabel;
inline const QString kABAddressWorkLabel = kABWorkLabel;
inline const QString kABPhoneHomeLabel = kABHomeLabel;
inline const QString kABPhoneWorkLabel = kABWorkLabel;
inline const QString kABAIMHomeLabel = kABHomeLabel;
inline const QString kABAIMWorkLabel = kABWorkLabel;
inline const QString kABJabberHomeLabel = kABHomeLabel;
inline const QString kABJabberWorkLabel = kABWorkLabel;
inline const QString kABMSNHomeLabel = kABHomeLabel;
inline const QString kABMSNWorkLabel = kABWorkLabel;
inline const QString kABYahooHomeLabel = kABHomeLabel;
inline const QString kABYahooWorkLabel = kABWorkLabel;
inline const QString kABICQHomeLabel = kABHomeLabel;
inline const QString kABICQWorkLabel = kABWorkLabel;
inline const QString kABHomePageLabel = QStringLiteral("_$!<HomePage>!$_");
inline const QString kABAnniversaryLabel = QStringLiteral("_$!<Anniversary>!$_");
inline const QString kABFatherLabel = QStringLiteral("_$!<Father>!$_");
inline const QString kABMotherLabel = QStringLiteral("_$!<Mother>!$_");
inline const QString kABParentLabel = QStringLiteral("_$!<Parent>!$_");
inline const QString kABChildLabel = QStringLiteral("_$!<Child>!$_");
inline const QString kABBrotherLabel = QStringLiteral("_$!<Brother>!$_");
inline const QString kABSisterLabel = QStringLiteral("_$!<Sister>!$_");
inline const QString kABFriendLabel = QStringLiteral("_$!<Friend>!$_");
inline const QString kABSpouseLabel = QStringLiteral("_$!<Spouse>!$_");
inline const QString kABPartnerLabel = QStringLiteral("_$!<Partner>!$_");
inline const QString kABAssistantLabel = QStringLiteral("_$!<Assistant>!$_");
inline const QString kABManagerLabel = QStringLiteral("_$!<Manager>!$_");
inline const QString kABPhoneMobileLabel = QStringLiteral("_$!<Mobile>!$_");
inline const QString kABPhoneMainLabel = QStringLiteral("_$!<Main>!$_");
inline const QString kABPhoneHomeFAXLabel = QStringLiteral("_$!<HomeFAX>!$_");
inline const QString kABPhoneWorkFAXLabel = QStringLiteral("_$!<WorkFAX>!$_");
inline const QString kABPhonePagerLabel = QStringLiteral("_$!<Pager>!$_");
inline const QString kABPhoneiPhoneLabel = QStringLiteral("iPhone");

// Notifications and their user-info keys.
inline const QString kABDatabaseChangedNotification = QStringLiteral("ABDatabaseChangedNotification");
inline const QString kABDatabaseChangedExternallyNotification =
    QStringLiteral("ABDatabaseChangedExternallyNotification");
inline const QString kABInsertedRecords = QStringLiteral("ABInsertedRecords");
inline const QString kABUpdatedRecords = QStringLiteral("ABUpdatedRecords");
inline const QString kABDeletedRecords = QStringLiteral("ABDeletedRecords");

// Upper-case hyphenated UUID string, 36 characters.
QString abNewUniqueString();

// True when id ends with ":" + recordType and starts with a non-empty text.
bool abUniqueIdHasType(const QString &uniqueId, const QString &recordType);

} // namespace platform
