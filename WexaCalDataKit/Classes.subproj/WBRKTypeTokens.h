#pragma once

#include <QString>

// Type tokens of calendar elements: the stored `type` attribute of a task or
// an event starts with one of these, optionally followed by the user's own
// name for the type.
extern const QString kWBRKTypeNone;
extern const QString kWBRKTypeNoneStar;
extern const QString kWBRKTypeNoneFlag;
extern const QString kWBRKTypeNoneCurrency;
extern const QString kWBRKTypeNoneFour;
extern const QString kWBRKTypeNoneFive;
extern const QString kWBRKTypePhoneCall;
extern const QString kWBRKTypePhoneCallConference;
extern const QString kWBRKTypeFax;
extern const QString kWBRKTypeFaxInvoice;
extern const QString kWBRKTypeFaxEstimate;
extern const QString kWBRKTypeMeeting;
extern const QString kWBRKTypeBirthday;
extern const QString kWBRKTypeAllDay;
extern const QString kWBRKTypeDocument;
extern const QString kWBRKTypeDocumentInvoice;
extern const QString kWBRKTypeDocumentEstimate;
extern const QString kWBRKTypeDocumentParcel;
extern const QString kWBRKTypeEmail;
extern const QString kWBRKTypeEmailing;
extern const QString kWBRKTypeSms;
extern const QString kWBRKTypeMms;
extern const QString kWBRKTypeChat;
extern const QString kWBRKTypeChatAudio;
extern const QString kWBRKTypeChatVideo;
