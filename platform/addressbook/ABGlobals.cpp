#include "ABGlobals.h"

// The names are made once, here, before the library's other static objects
// (some of which copy them into tables); every user binds to these copies.
#define PELMORA_CONSTANT [[gnu::init_priority(1000)]]

namespace platform {

PELMORA_CONSTANT const QString kABPersonRecordType = QStringLiteral("ABPerson");
PELMORA_CONSTANT const QString kABGroupRecordType = QStringLiteral("ABGroup");
PELMORA_CONSTANT const QString kABSmartGroupRecordType = QStringLiteral("ABSmartGroup");
PELMORA_CONSTANT const QString kABUIDProperty = QStringLiteral("UID");
PELMORA_CONSTANT const QString kABCreationDateProperty = QStringLiteral("Creation");
PELMORA_CONSTANT const QString kABModificationDateProperty = QStringLiteral("Modification");
PELMORA_CONSTANT const QString kABFirstNameProperty = QStringLiteral("First");
PELMORA_CONSTANT const QString kABLastNameProperty = QStringLiteral("Last");
PELMORA_CONSTANT const QString kABMiddleNameProperty = QStringLiteral("Middle");
PELMORA_CONSTANT const QString kABFirstNamePhoneticProperty = QStringLiteral("FirstPhonetic");
PELMORA_CONSTANT const QString kABLastNamePhoneticProperty = QStringLiteral("LastPhonetic");
PELMORA_CONSTANT const QString kABMiddleNamePhoneticProperty = QStringLiteral("MiddlePhonetic");
PELMORA_CONSTANT const QString kABTitleProperty = QStringLiteral("Title");
PELMORA_CONSTANT const QString kABSuffixProperty = QStringLiteral("Suffix");
PELMORA_CONSTANT const QString kABNicknameProperty = QStringLiteral("Nickname");
PELMORA_CONSTANT const QString kABMaidenNameProperty = QStringLiteral("MaidenName");
PELMORA_CONSTANT const QString kABBirthdayProperty = QStringLiteral("Birthday");
PELMORA_CONSTANT const QString kABBirthdayTextProperty = QStringLiteral("BirthdayText");
PELMORA_CONSTANT const QString kABCategoriesProperty = QStringLiteral("Categories");
PELMORA_CONSTANT const QString kABOrganizationProperty = QStringLiteral("Organization");
PELMORA_CONSTANT const QString kABJobTitleProperty = QStringLiteral("JobTitle");
PELMORA_CONSTANT const QString kABDepartmentProperty = QStringLiteral("ABDepartment");
PELMORA_CONSTANT const QString kABURLsProperty = QStringLiteral("URLs");
PELMORA_CONSTANT const QString kABHomePageProperty = QStringLiteral("HomePage");
PELMORA_CONSTANT const QString kABEmailProperty = QStringLiteral("Email");
PELMORA_CONSTANT const QString kABAddressProperty = QStringLiteral("Address");
PELMORA_CONSTANT const QString kABOtherDatesProperty = QStringLiteral("ABDate");
PELMORA_CONSTANT const QString kABRelatedNamesProperty = QStringLiteral("ABRelatedNames");
PELMORA_CONSTANT const QString kABPhoneProperty = QStringLiteral("Phone");
PELMORA_CONSTANT const QString kABAIMInstantProperty = QStringLiteral("AIMInstant");
PELMORA_CONSTANT const QString kABJabberInstantProperty = QStringLiteral("JabberInstant");
PELMORA_CONSTANT const QString kABMSNInstantProperty = QStringLiteral("MSNInstant");
PELMORA_CONSTANT const QString kABYahooInstantProperty = QStringLiteral("YahooInstant");
PELMORA_CONSTANT const QString kABICQInstantProperty = QStringLiteral("ICQInstant");
PELMORA_CONSTANT const QString kABNoteProperty = QStringLiteral("Note");
PELMORA_CONSTANT const QString kABEnrichedNoteProperty = QStringLiteral("EnrichedNote");
PELMORA_CONSTANT const QString kABPersonFlags = QStringLiteral("ABPersonFlags");
PELMORA_CONSTANT const QString kABGroupNameProperty = QStringLiteral("GroupName");
PELMORA_CONSTANT const QString kABAddressStreetKey = QStringLiteral("Street");
PELMORA_CONSTANT const QString kABAddressCityKey = QStringLiteral("City");
PELMORA_CONSTANT const QString kABAddressStateKey = QStringLiteral("State");
PELMORA_CONSTANT const QString kABAddressZIPKey = QStringLiteral("ZIP");
PELMORA_CONSTANT const QString kABAddressCountryKey = QStringLiteral("Country");
PELMORA_CONSTANT const QString kABAddressCountryCodeKey = QStringLiteral("CountryCode");
PELMORA_CONSTANT const QString kABHomeLabel = QStringLiteral("_$!<Home>!$_");
PELMORA_CONSTANT const QString kABWorkLabel = QStringLiteral("_$!<Work>!$_");
PELMORA_CONSTANT const QString kABOtherLabel = QStringLiteral("_$!<Other>!$_");
PELMORA_CONSTANT const QString kABEmailHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABEmailWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABAddressHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABAddressWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABPhoneHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABPhoneWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABAIMHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABAIMWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABJabberHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABJabberWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABMSNHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABMSNWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABYahooHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABYahooWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABICQHomeLabel = kABHomeLabel;
PELMORA_CONSTANT const QString kABICQWorkLabel = kABWorkLabel;
PELMORA_CONSTANT const QString kABHomePageLabel = QStringLiteral("_$!<HomePage>!$_");
PELMORA_CONSTANT const QString kABAnniversaryLabel = QStringLiteral("_$!<Anniversary>!$_");
PELMORA_CONSTANT const QString kABFatherLabel = QStringLiteral("_$!<Father>!$_");
PELMORA_CONSTANT const QString kABMotherLabel = QStringLiteral("_$!<Mother>!$_");
PELMORA_CONSTANT const QString kABParentLabel = QStringLiteral("_$!<Parent>!$_");
PELMORA_CONSTANT const QString kABChildLabel = QStringLiteral("_$!<Child>!$_");
PELMORA_CONSTANT const QString kABBrotherLabel = QStringLiteral("_$!<Brother>!$_");
PELMORA_CONSTANT const QString kABSisterLabel = QStringLiteral("_$!<Sister>!$_");
PELMORA_CONSTANT const QString kABFriendLabel = QStringLiteral("_$!<Friend>!$_");
PELMORA_CONSTANT const QString kABSpouseLabel = QStringLiteral("_$!<Spouse>!$_");
PELMORA_CONSTANT const QString kABPartnerLabel = QStringLiteral("_$!<Partner>!$_");
PELMORA_CONSTANT const QString kABAssistantLabel = QStringLiteral("_$!<Assistant>!$_");
PELMORA_CONSTANT const QString kABManagerLabel = QStringLiteral("_$!<Manager>!$_");
PELMORA_CONSTANT const QString kABPhoneMobileLabel = QStringLiteral("_$!<Mobile>!$_");
PELMORA_CONSTANT const QString kABPhoneMainLabel = QStringLiteral("_$!<Main>!$_");
PELMORA_CONSTANT const QString kABPhoneHomeFAXLabel = QStringLiteral("_$!<HomeFAX>!$_");
PELMORA_CONSTANT const QString kABPhoneWorkFAXLabel = QStringLiteral("_$!<WorkFAX>!$_");
PELMORA_CONSTANT const QString kABPhonePagerLabel = QStringLiteral("_$!<Pager>!$_");
PELMORA_CONSTANT const QString kABPhoneiPhoneLabel = QStringLiteral("iPhone");
PELMORA_CONSTANT const QString kABDatabaseChangedNotification = QStringLiteral("ABDatabaseChangedNotification");
PELMORA_CONSTANT const QString kABDatabaseChangedExternallyNotification = QStringLiteral("ABDatabaseChangedExternallyNotification");
PELMORA_CONSTANT const QString kABInsertedRecords = QStringLiteral("ABInsertedRecords");
PELMORA_CONSTANT const QString kABUpdatedRecords = QStringLiteral("ABUpdatedRecords");
PELMORA_CONSTANT const QString kABDeletedRecords = QStringLiteral("ABDeletedRecords");

} // namespace platform

#undef PELMORA_CONSTANT
