#include "WCMKConstants.h"

#include "platform/foundation/EarlyConstant.h"
#include "platform/foundation/LocalizedString.h"

PELMORA_CONSTANT const QString kWCMKUIDProperty = QStringLiteral("UID");
PELMORA_CONSTANT const QString kWCMKCreationDateProperty = QStringLiteral("CREATION-DATE");
PELMORA_CONSTANT const QString kWCMKDateProperty = QStringLiteral("MAIN-DATE");
PELMORA_CONSTANT const QString kWCMKModificationDateProperty = QStringLiteral("MODIFICATION-DATE");
PELMORA_CONSTANT const QString kWCMKFormatVersionProperty = QStringLiteral("FORMAT-VERSION");
PELMORA_CONSTANT const QString kWCMKSubjectProperty = QStringLiteral("SUBJECT");
PELMORA_CONSTANT const QString kWCMKSummaryProperty = QStringLiteral("SUMMARY");
PELMORA_CONSTANT const QString kWCMKCommentProperty = QStringLiteral("COMMENT");
PELMORA_CONSTANT const QString kWCMKCategoryProperty = QStringLiteral("CATEGORIES");
PELMORA_CONSTANT const QString kWCMKDirectionProperty = QStringLiteral("DIRECTION");
PELMORA_CONSTANT const QString kWCMKDurationProperty = QStringLiteral("DURATION");
PELMORA_CONSTANT const QString kWCMKRelatedPeopleProperty = QStringLiteral("RELATED-PEOPLE");
PELMORA_CONSTANT const QString kWCMKRepresentedFilePathProperty = QStringLiteral("REPRESENTED-FILE-PATH");
PELMORA_CONSTANT const QString kWCMKFileExtensionProperty = QStringLiteral("FILE-EXTENSION");
PELMORA_CONSTANT const QString kWCMKEmailAccountPathProperty = QStringLiteral("EMAIL-APPLE-ACCOUNT-PATH");
PELMORA_CONSTANT const QString kWCMKEmailMailboxPathProperty = QStringLiteral("EMAIL-APPLE-MAILBOX-PATH");
PELMORA_CONSTANT const QString kWCMKEmailReceptionDateProperty = QStringLiteral("EMAIL-RECEPTION-DATE");
PELMORA_CONSTANT const QString kWCMKEmailSendingDateProperty = QStringLiteral("EMAIL-SENDING-DATE");
PELMORA_CONSTANT const QString kWCMKEmailTitleProperty = QStringLiteral("EMAIL-TITLE");
PELMORA_CONSTANT const QString kWCMKEmailSenderProperty = QStringLiteral("EMAIL-SENDER");
PELMORA_CONSTANT const QString kWCMKEmailSenderNameProperty = QStringLiteral("EMAIL-SENDER-NAME");
PELMORA_CONSTANT const QString kWCMKEmailRecipientsProperty = QStringLiteral("EMAIL-TO");
PELMORA_CONSTANT const QString kWCMKEmailRecipientsNamesProperty = QStringLiteral("EMAIL-TO-NAMES");
PELMORA_CONSTANT const QString kWCMKEmailCcProperty = QStringLiteral("EMAIL-CC");
PELMORA_CONSTANT const QString kWCMKEmailBccProperty = QStringLiteral("EMAIL-BCC");
PELMORA_CONSTANT const QString kWCMKEmailFilesProperty = QStringLiteral("EMAIL-ATTACHMENT");
PELMORA_CONSTANT const QString kWCMKEmailTextBodyProperty = QStringLiteral("EMAIL-BODY-TEXT");
PELMORA_CONSTANT const QString kWCMKEmailHtmlBodyProperty = QStringLiteral("EMAIL-BODY-HTML");
PELMORA_CONSTANT const QString kWCMKEmailTextFormatProperty = QStringLiteral("EMAIL-FORMAT-TEXT");
PELMORA_CONSTANT const QString kWCMKEmailHtmlFormatProperty = QStringLiteral("EMAIL-FORMAT-HTML");
PELMORA_CONSTANT const QString kWCMKEmailSendModeProperty = QStringLiteral("EMAIL-MODE");
PELMORA_CONSTANT const QString kWCMKEmailEditionModeProperty = QStringLiteral("EMAIL-EDITION");
PELMORA_CONSTANT const QString kWCMKEmailEditionTextModeProperty = QStringLiteral("EMAIL-TEXT-EDITION");
PELMORA_CONSTANT const QString kWCMKEmailInvitStatusProperty = QStringLiteral("EMAIL-INVIT-STATUS");
PELMORA_CONSTANT const QString kWCMKMeetingLocationProperty = QStringLiteral("MEETING-LOCATION");
PELMORA_CONSTANT const QString kWCMKMeetingDurationProperty = QStringLiteral("MEETING-DURATION");
PELMORA_CONSTANT const QString kWCMKDocumentTitleProperty = QStringLiteral("DOCUMENT-TITLE");
PELMORA_CONSTANT const QString kWCMKDocumentSendingDateProperty = QStringLiteral("DOCUMENT-SENDING-DATE");
PELMORA_CONSTANT const QString kWCMKDocumentReceptionDateProperty = QStringLiteral("DOCUMENT-RECEPTION-DATE");
PELMORA_CONSTANT const QString kWCMKDocumentSendingLocationProperty = QStringLiteral("DOCUMENT-SENDING-LOCATION");
PELMORA_CONSTANT const QString kWCMKDocumentRecipientsProperty = QStringLiteral("DOCUMENT-RECIPIENTS");
PELMORA_CONSTANT const QString kWCMKDocumentFilePathesProperty = QStringLiteral("DOCUMENT-FILEPATHES");
PELMORA_CONSTANT const QString kWCMKDocumentRevisionProperty = QStringLiteral("DOCUMENT-REVISION");
PELMORA_CONSTANT const QString kWCMKDocumentPrivacyProperty = QStringLiteral("DOCUMENT-PRIVACY");
PELMORA_CONSTANT const QString kWCMKDocumentRegisteredProperty = QStringLiteral("DOCUMENT-REGISTERED");
PELMORA_CONSTANT const QString kWCMKFaxPhoneNumberProperty = QStringLiteral("FAX-MAIN-PHONE-NUMBER");
PELMORA_CONSTANT const QString kWCMKFaxSendingPhoneNumberProperty = QStringLiteral("FAX-SENDING-PHONE-NUMBER");
PELMORA_CONSTANT const QString kWCMKFaxReceptionPhoneNumberProperty = QStringLiteral("FAX-RECEPTION-PHONE-NUMBER");
PELMORA_CONSTANT const QString kWCMKFaxDeviceNameProperty = QStringLiteral("FAX-DEVICE-NAME");
PELMORA_CONSTANT const QString kWCMKFaxDeviceTypeProperty = QStringLiteral("FAX-DEVICE-TYPE");
PELMORA_CONSTANT const QString kWCMKChatDurationProperty = QStringLiteral("CHAT-DURATION");
PELMORA_CONSTANT const QString kWCMKChatTypeProperty = QStringLiteral("CHAT-TYPE");
PELMORA_CONSTANT const QString kWCMKChatLogFilePathProperty = QStringLiteral("CHAT-LOG-FILES");
PELMORA_CONSTANT const QString kWCMKCallDeviceTypeProperty = QStringLiteral("CALL-DEVICE-TYPE");
PELMORA_CONSTANT const QString kWCMKCallPhoneNumberProperty = QStringLiteral("CALL-PHONE-NUMBER");
PELMORA_CONSTANT const QString kWCMKCallModeProperty = QStringLiteral("CALL-MODE");
PELMORA_CONSTANT const QString kWCMKCallDurationProperty = QStringLiteral("CALL-DURATION");
PELMORA_CONSTANT const QString kWCMKCallStartCommunicationDateProperty = QStringLiteral("CALL-STARTCOM-DATE");
PELMORA_CONSTANT const QString kWCMKCallEndCommunicationDateProperty = QStringLiteral("CALL-ENDCOM-DATE");
PELMORA_CONSTANT const QString kWCMKCallDeviceNameProperty = QStringLiteral("CALL-DEVICE-NAME");
PELMORA_CONSTANT const QString kWCMKCallIsInternationalizedProperty = QStringLiteral("CALL-IS-INTERNATIONALIZED");
PELMORA_CONSTANT const QString kWCMKSmsTypeProperty = QStringLiteral("SMS-TYPE");
PELMORA_CONSTANT const QString kWCMKSmsContentProperty = QStringLiteral("SMS-CONTENT");
PELMORA_CONSTANT const QString kWCMKSmsDeviceTypeProperty = QStringLiteral("SMS-DEVICE-TYPE");
PELMORA_CONSTANT const QString kWCMKSmsPhoneNumberProperty = QStringLiteral("SMS-PHONE-NUMBER");
PELMORA_CONSTANT const QString kWCMKSmsDeviceNameProperty = QStringLiteral("SMS-DEVICE-NAME");
PELMORA_CONSTANT const QString kWCMKRecordWillBeDeletedNotification = QStringLiteral("kWCMKRecordWillBeDeletedNotification");
PELMORA_CONSTANT const QString kWCMKLabelAll = QStringLiteral("All");
PELMORA_CONSTANT const QString kWCMKLabelIn = QStringLiteral("In");
PELMORA_CONSTANT const QString kWCMKLabelOut = QStringLiteral("Out");
PELMORA_CONSTANT const QString kWCMKOthersUniqueId = QStringLiteral("OTHERS");

QString WCMKLocalized(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WCMKStrings"));
}

QString WCMKEmailLocalizedPropertyOrLabel(const QString &key)
{
    return WCMKLocalized(key);
}
