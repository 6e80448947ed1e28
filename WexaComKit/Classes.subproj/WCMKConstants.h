#pragma once

#include <QString>

// Property names shared by both generations of communication records, and the
// names of the notifications the communication managers post.

extern const QString kWCMKUIDProperty;
extern const QString kWCMKCreationDateProperty;
extern const QString kWCMKDateProperty;
extern const QString kWCMKModificationDateProperty;
extern const QString kWCMKFormatVersionProperty;
extern const QString kWCMKSubjectProperty;
extern const QString kWCMKSummaryProperty;
extern const QString kWCMKCommentProperty;
extern const QString kWCMKCategoryProperty;
extern const QString kWCMKDirectionProperty;
extern const QString kWCMKDurationProperty;
extern const QString kWCMKRelatedPeopleProperty;
extern const QString kWCMKRepresentedFilePathProperty;
extern const QString kWCMKFileExtensionProperty;
extern const QString kWCMKEmailAccountPathProperty;
extern const QString kWCMKEmailMailboxPathProperty;
extern const QString kWCMKEmailReceptionDateProperty;
extern const QString kWCMKEmailSendingDateProperty;
extern const QString kWCMKEmailTitleProperty;
extern const QString kWCMKEmailSenderProperty;
extern const QString kWCMKEmailSenderNameProperty;
extern const QString kWCMKEmailRecipientsProperty;
extern const QString kWCMKEmailRecipientsNamesProperty;
extern const QString kWCMKEmailCcProperty;
extern const QString kWCMKEmailBccProperty;
extern const QString kWCMKEmailFilesProperty;
extern const QString kWCMKEmailTextBodyProperty;
extern const QString kWCMKEmailHtmlBodyProperty;
extern const QString kWCMKEmailTextFormatProperty;
extern const QString kWCMKEmailHtmlFormatProperty;
extern const QString kWCMKEmailSendModeProperty;
extern const QString kWCMKEmailEditionModeProperty;
extern const QString kWCMKEmailEditionTextModeProperty;
extern const QString kWCMKEmailInvitStatusProperty;
extern const QString kWCMKMeetingLocationProperty;
extern const QString kWCMKMeetingDurationProperty;
extern const QString kWCMKDocumentTitleProperty;
extern const QString kWCMKDocumentSendingDateProperty;
extern const QString kWCMKDocumentReceptionDateProperty;
extern const QString kWCMKDocumentSendingLocationProperty;
extern const QString kWCMKDocumentRecipientsProperty;
extern const QString kWCMKDocumentFilePathesProperty;
extern const QString kWCMKDocumentRevisionProperty;
extern const QString kWCMKDocumentPrivacyProperty;
extern const QString kWCMKDocumentRegisteredProperty;
extern const QString kWCMKFaxPhoneNumberProperty;
extern const QString kWCMKFaxSendingPhoneNumberProperty;
extern const QString kWCMKFaxReceptionPhoneNumberProperty;
extern const QString kWCMKFaxDeviceNameProperty;
extern const QString kWCMKFaxDeviceTypeProperty;
extern const QString kWCMKChatDurationProperty;
extern const QString kWCMKChatTypeProperty;
extern const QString kWCMKChatLogFilePathProperty;
extern const QString kWCMKCallDeviceTypeProperty;
extern const QString kWCMKCallPhoneNumberProperty;
extern const QString kWCMKCallModeProperty;
extern const QString kWCMKCallDurationProperty;
extern const QString kWCMKCallStartCommunicationDateProperty;
extern const QString kWCMKCallEndCommunicationDateProperty;
extern const QString kWCMKCallDeviceNameProperty;
extern const QString kWCMKCallIsInternationalizedProperty;
extern const QString kWCMKSmsTypeProperty;
extern const QString kWCMKSmsContentProperty;
extern const QString kWCMKSmsDeviceTypeProperty;
extern const QString kWCMKSmsPhoneNumberProperty;
extern const QString kWCMKSmsDeviceNameProperty;
extern const QString kWCMKRecordWillBeDeletedNotification;

// Labels of every kind manager; direction 0 is incoming, 1 outgoing.
extern const QString kWCMKLabelAll;
extern const QString kWCMKLabelIn;
extern const QString kWCMKLabelOut;
// The person row standing for people that match no contact.
extern const QString kWCMKOthersUniqueId;

// Localized text of the library's strings table "WCMKStrings".
QString WCMKLocalized(const QString &key);
QString WCMKEmailLocalizedPropertyOrLabel(const QString &key);
