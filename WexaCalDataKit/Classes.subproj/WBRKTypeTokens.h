#pragma once

#include <QString>

// Type tokens of calendar elements: the stored `type` attribute of a task or
// an event starts with one of these, optionally followed by the user's own
// name for the type.
inline const QString kWBRKTypeNone = QStringLiteral("_<?!None!?>_");
inline const QString kWBRKTypeNoneStar = QStringLiteral("_<?!None1!?>_");
inline const QString kWBRKTypeNoneFlag = QStringLiteral("_<?!None2!?>_");
inline const QString kWBRKTypeNoneCurrency = QStringLiteral("_<?!None3!?>_");
inline const QString kWBRKTypeNoneFour = QStringLiteral("_<?!None4!?>_");
inline const QString kWBRKTypeNoneFive = QStringLiteral("_<?!None5!?>_");
inline const QString kWBRKTypePhoneCall = QStringLiteral("_<?!PhoneCall!?>_");
inline const QString kWBRKTypePhoneCallConference = QStringLiteral("_<?!PhoneCall1!?>_");
inline const QString kWBRKTypeFax = QStringLiteral("_<?!Fax!?>_");
inline const QString kWBRKTypeFaxInvoice = QStringLiteral("_<?!Fax1!?>_");
inline const QString kWBRKTypeFaxEstimate = QStringLiteral("_<?!Fax2!?>_");
inline const QString kWBRKTypeMeeting = QStringLiteral("_<?!Meeting!?>_");
inline const QString kWBRKTypeBirthday = QStringLiteral("_<?!Meeting1!?>_");
inline const QString kWBRKTypeAllDay = QStringLiteral("_<?!Meeting2!?>_");
inline const QString kWBRKTypeDocument = QStringLiteral("_<?!Document!?>_");
inline const QString kWBRKTypeDocumentInvoice = QStringLiteral("_<?!Document1!?>_");
inline const QString kWBRKTypeDocumentEstimate = QStringLiteral("_<?!Document2!?>_");
inline const QString kWBRKTypeDocumentParcel = QStringLiteral("_<?!Document3!?>_");
inline const QString kWBRKTypeEmail = QStringLiteral("_<?!Email!?>_");
inline const QString kWBRKTypeEmailing = QStringLiteral("_<?!Email1!?>_");
inline const QString kWBRKTypeSms = QStringLiteral("_<?!Sms!?>_");
inline const QString kWBRKTypeMms = QStringLiteral("_<?!Sms1!?>_");
inline const QString kWBRKTypeChat = QStringLiteral("_<?!Chat!?>_");
inline const QString kWBRKTypeChatAudio = QStringLiteral("_<?!Chat1!?>_");
inline const QString kWBRKTypeChatVideo = QStringLiteral("_<?!Chat2!?>_");
