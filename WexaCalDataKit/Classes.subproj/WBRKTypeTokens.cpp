#include "WBRKTypeTokens.h"

#include "platform/foundation/EarlyConstant.h"

PELMORA_CONSTANT const QString kWBRKTypeNone = QStringLiteral("_<?!None!?>_");
PELMORA_CONSTANT const QString kWBRKTypeNoneStar = QStringLiteral("_<?!None1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeNoneFlag = QStringLiteral("_<?!None2!?>_");
PELMORA_CONSTANT const QString kWBRKTypeNoneCurrency = QStringLiteral("_<?!None3!?>_");
PELMORA_CONSTANT const QString kWBRKTypeNoneFour = QStringLiteral("_<?!None4!?>_");
PELMORA_CONSTANT const QString kWBRKTypeNoneFive = QStringLiteral("_<?!None5!?>_");
PELMORA_CONSTANT const QString kWBRKTypePhoneCall = QStringLiteral("_<?!PhoneCall!?>_");
PELMORA_CONSTANT const QString kWBRKTypePhoneCallConference = QStringLiteral("_<?!PhoneCall1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeFax = QStringLiteral("_<?!Fax!?>_");
PELMORA_CONSTANT const QString kWBRKTypeFaxInvoice = QStringLiteral("_<?!Fax1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeFaxEstimate = QStringLiteral("_<?!Fax2!?>_");
PELMORA_CONSTANT const QString kWBRKTypeMeeting = QStringLiteral("_<?!Meeting!?>_");
PELMORA_CONSTANT const QString kWBRKTypeBirthday = QStringLiteral("_<?!Meeting1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeAllDay = QStringLiteral("_<?!Meeting2!?>_");
PELMORA_CONSTANT const QString kWBRKTypeDocument = QStringLiteral("_<?!Document!?>_");
PELMORA_CONSTANT const QString kWBRKTypeDocumentInvoice = QStringLiteral("_<?!Document1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeDocumentEstimate = QStringLiteral("_<?!Document2!?>_");
PELMORA_CONSTANT const QString kWBRKTypeDocumentParcel = QStringLiteral("_<?!Document3!?>_");
PELMORA_CONSTANT const QString kWBRKTypeEmail = QStringLiteral("_<?!Email!?>_");
PELMORA_CONSTANT const QString kWBRKTypeEmailing = QStringLiteral("_<?!Email1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeSms = QStringLiteral("_<?!Sms!?>_");
PELMORA_CONSTANT const QString kWBRKTypeMms = QStringLiteral("_<?!Sms1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeChat = QStringLiteral("_<?!Chat!?>_");
PELMORA_CONSTANT const QString kWBRKTypeChatAudio = QStringLiteral("_<?!Chat1!?>_");
PELMORA_CONSTANT const QString kWBRKTypeChatVideo = QStringLiteral("_<?!Chat2!?>_");
