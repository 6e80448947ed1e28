#pragma once

#include <QString>

// Property names shared by both generations of communication records, and the
// names of the notifications the communication managers post.

inline const QString kWCMKUIDProperty = QStringLiteral("UID");
inline const QString kWCMKCreationDateProperty = QStringLiteral("CREATION-DATE");
inline const QString kWCMKDateProperty = QStringLiteral("MAIN-DATE");
inline const QString kWCMKModificationDateProperty = QStringLiteral("MODIFICATION-DATE");
inline const QString kWCMKFormatVersionProperty = QStringLiteral("FORMAT-VERSION");
inline const QString kWCMKSubjectProperty = QStringLiteral("SUBJECT");
inline const QString kWCMKSummaryProperty = QStringLiteral("SUMMARY");
inline const QString kWCMKCommentProperty = QStringLiteral("COMMENT");
inline const QString kWCMKCategoryProperty = QStringLiteral("CATEGORIES");
inline const QString kWCMKDirectionProperty = QStringLiteral("DIRECTION");
inline const QString kWCMKDurationProperty = QStringLiteral("DURATION");
inline const QString kWCMKRelatedPeopleProperty = QStringLiteral("RELATED-PEOPLE");
inline const QString kWCMKRepresentedFilePathProperty = QStringLiteral("REPRESENTED-FILE-PATH");
inline const QString kWCMKFileExtensionProperty = QStringLiteral("FILE-EXTENSION");
inline const QString kWCMKEmailAccountPathProperty = QStringLiteral("EMAIL-APPLE-ACCOUNT-PATH");
inline const QString kWCMKEmailMailboxPathProperty = QStringLiteral("EMAIL-APPLE-MAILBOX-PATH");
inline const QString kWCMKEmailReceptionDateProperty = QStringLiteral("EMAIL-RECEPTION-DATE");
inline const QString kWCMKEmailSendingDateProperty = QStringLiteral("EMAIL-SENDING-DATE");
inline const QString kWCMKEmailTitleProperty = QStringLiteral("EMAIL-TITLE");
inline const QString kWCMKEmailSenderProperty = QStringLiteral("EMAIL-SENDER");
inline const QString kWCMKEmailSenderNameProperty = QStringLiteral("EMAIL-SENDER-NAME");
inline const QString kWCMKEmailRecipientsProperty = QStringLiteral("EMAIL-TO");
inline const QString kWCMKEmailRecipientsNamesProperty = QStringLiteral("EMAIL-TO-NAMES");
inline const QString kWCMKEmailCcProperty = QStringLiteral("EMAIL-CC");
inline const QString kWCMKEmailBccProperty = QStringLiteral("EMAIL-BCC");
inline const QString kWCMKEmailFilesProperty = QStringLiteral("EMAIL-ATTACHMENT");
inline const QString kWCMKEmailTextBodyProperty = QStringLiteral("EMAIL-BODY-TEXT");
inline const QString kWCMKEmailHtmlBodyProperty = QStringLiteral("EMAIL-BODY-HTML");
inline const QString kWCMKEmailTextFormatProperty = QStringLiteral("EMAIL-FORMAT-TEXT");
inline const QString kWCMKEmailHtmlFormatProperty = QStringLiteral("EMAIL-FORMAT-HTML");
inline const QString kWCMKEmailSendModeProperty = QStringLiteral("EMAIL-MODE");
inline const QString kWCMKEmailEditionModeProperty = QStringLiteral("EMAIL-EDITION");
inline const QString kWCMKEmailEditionTextModeProperty = QStringLiteral("EMAIL-TEXT-EDITION");
inline const QString kWCMKEmailInvitStatusProperty = QStringLiteral("EMAIL-INVIT-STATUS");
inline const QString kWCMKMeetingLocationProperty = QStringLiteral("MEETING-LOCATION");
inline const QString kWCMKMeetingDurationProperty = QStringLiteral("MEETING-DURATION");
inline const QString kWCMKDocumentTitleProperty = QStringLiteral("DOCUMENT-TITLE");
inline const QString kWCMKDocumentSendingDateProperty = QStringLiteral("DOCUMENT-SENDING-DATE");
inline const QString kWCMKDocumentReceptionDateProperty = QStringLiteral("DOCUMENT-RECEPTION-DATE");
inline const QString kWCMKDocumentSendingLocationProperty = QStringLiteral("DOCUMENT-SENDING-LOCATION");
inline const QString kWCMKDocumentRecipientsProperty = QStringLiteral("DOCUMENT-RECIPIENTS");
inline const QString kWCMKDocumentFilePathesProperty = QStringLiteral("DOCUMENT-FILEPATHES");
inline const QString kWCMKDocumentRevisionProperty = QStringLiteral("DOCUMENT-REVISION");
inline const QString kWCMKDocumentPrivacyProperty = QStringLiteral("DOCUMENT-PRIVACY");
inline const QString kWCMKDocumentRegisteredProperty = QStringLiteral("DOCUMENT-REGISTERED");
inline const QString kWCMKFaxPhoneNumberProperty = QStringLiteral("FAX-MAIN-PHONE-NUMBER");
inline const QString kWCMKFaxSendingPhoneNumberProperty = QStringLiteral("FAX-SENDING-PHONE-NUMBER");
inline const QString kWCMKFaxReceptionPhoneNumberProperty = QStringLiteral("FAX-RECEPTION-PHONE-NUMBER");
inline const QString kWCMKFaxDeviceNameProperty = QStringLiteral("FAX-DEVICE-NAME");
inline const QString kWCMKFaxDeviceTypeProperty = QStringLiteral("FAX-DEVICE-TYPE");
inline const QString kWCMKChatDurationProperty = QStringLiteral("CHAT-DURATION");
inline const QString kWCMKChatTypeProperty = QStringLiteral("CHAT-TYPE");
inline const QString kWCMKChatLogFilePathProperty = QStringLiteral("CHAT-LOG-FILES");
inline const QString kWCMKCallDeviceTypeProperty = QStringLiteral("CALL-DEVICE-TYPE");
inline const QString kWCMKCallPhoneNumberProperty = QStringLiteral("CALL-PHONE-NUMBER");
inline const QString kWCMKCallModeProperty = QStringLiteral("CALL-MODE");
inline const QString kWCMKCallDurationProperty = QStringLiteral("CALL-DURATION");
inline const QString kWCMKCallStartCommunicationDateProperty = QStringLiteral("CALL-STARTCOM-DATE");
inline const QString kWCMKCallEndCommunicationDateProperty = QStringLiteral("CALL-ENDCOM-DATE");
inline const QString kWCMKCallDeviceNameProperty = QStringLiteral("CALL-DEVICE-NAME");
inline const QString kWCMKCallIsInternationalizedProperty = QStringLiteral("CALL-IS-INTERNATIONALIZED");
inline const QString kWCMKSmsTypeProperty = QStringLiteral("SMS-TYPE");
inline const QString kWCMKSmsContentProperty = QStringLiteral("SMS-CONTENT");
inline const QString kWCMKSmsDeviceTypeProperty = QStringLiteral("SMS-DEVICE-TYPE");
inline const QString kWCMKSmsPhoneNumberProperty = QStringLiteral("SMS-PHONE-NUMBER");
inline const QString kWCMKSmsDeviceNameProperty = QStringLiteral("SMS-DEVICE-NAME");
inline const QString kWCMKRecordWillBeDeletedNotification = QStringLiteral("kWCMKRecordWillBeDeletedNotification");

// Labels of every kind manager; direction 0 is incoming, 1 outgoing.
inline const QString kWCMKLabelAll = QStringLiteral("All");
inline const QString kWCMKLabelIn = QStringLiteral("In");
inline const QString kWCMKLabelOut = QStringLiteral("Out");
// The person row standing for people that match no contact.
inline const QString kWCMKOthersUniqueId = QStringLiteral("OTHERS");

// Localized text of the library's strings table "WCMKStrings".
QString WCMKLocalized(const QString &key);
QString WCMKEmailLocalizedPropertyOrLabel(const QString &key);
