#include "WABCustomTypeFamilies.h"

#include "WBRKTypeTokens.h"

#include <QStringList>

namespace WABCustomTypeFamilies {

namespace {

const char *const familyTitles[familyCount] = {"No Type", "Phone Call", "Email", "Chat",
                                                "Fax", "Document", "SMS", "Meeting"};

} // namespace

QString familyTitle(int family)
{
    return QString::fromLatin1(familyTitles[(family < 1 || family >= familyCount) ? 0 : family]);
}

QList<Icon> icons(int family)
{
    switch (family) {
    case 1:
        return {{QStringLiteral("TypePhoneCall"), QStringLiteral("Phone Icon"), kWBRKTypePhoneCall},
                {QStringLiteral("TypePhoneCallConference"), QStringLiteral("Phone Conference Icon"), kWBRKTypePhoneCallConference}};
    case 2:
        return {{QStringLiteral("TypeEmail"), QStringLiteral("Email Icon"), kWBRKTypeEmail},
                {QStringLiteral("TypeEmailing"), QStringLiteral("Emailing Icon"), kWBRKTypeEmailing}};
    case 3:
        return {{QStringLiteral("TypeChat"), QStringLiteral("Chat Icon"), kWBRKTypeChat},
                {QStringLiteral("TypeChatAudio"), QStringLiteral("Chat Audio Icon"), kWBRKTypeChatAudio},
                {QStringLiteral("TypeChatVideo"), QStringLiteral("Chat Video Icon"), kWBRKTypeChatVideo}};
    case 4:
        return {{QStringLiteral("TypeFax"), QStringLiteral("Fax Icon"), kWBRKTypeFax},
                {QStringLiteral("TypeFaxInvoice"), QStringLiteral("Fax Invoice Icon"), kWBRKTypeFaxInvoice},
                {QStringLiteral("TypeFaxEstimate"), QStringLiteral("Fax Estimate Icon"), kWBRKTypeFaxEstimate}};
    case 5:
        return {{QStringLiteral("TypeDoc"), QStringLiteral("Document Icon"), kWBRKTypeDocument},
                {QStringLiteral("TypeDocInvoice"), QStringLiteral("Document Invoice Icon"), kWBRKTypeDocumentInvoice},
                {QStringLiteral("TypeDocEstimate"), QStringLiteral("Document Estimate Icon"), kWBRKTypeDocumentEstimate},
                {QStringLiteral("TypeDocParcel"), QStringLiteral("Document Parcel Icon"), kWBRKTypeDocumentParcel}};
    case 6:
        return {{QStringLiteral("TypeSms"), QStringLiteral("SMS Icon"), kWBRKTypeSms},
                {QStringLiteral("TypeMms"), QStringLiteral("MMS Icon"), kWBRKTypeMms}};
    case 7:
        return {{QStringLiteral("TypeMeeting"), QStringLiteral("Meeting Icon"), kWBRKTypeMeeting},
                {QStringLiteral("TypeBirthday"), QStringLiteral("Birthday Icon"), kWBRKTypeBirthday},
                {QStringLiteral("TypeAllDay"), QStringLiteral("All-day Icon"), kWBRKTypeAllDay}};
    default:
        return {{QStringLiteral("TypeNoneStar"), QStringLiteral("Star Icon"), kWBRKTypeNoneStar},
                {QStringLiteral("TypeNoneFlag"), QStringLiteral("Flag Icon"), kWBRKTypeNoneFlag},
                {QStringLiteral("TypeNoneDollar"), QStringLiteral("Dollar Icon"), kWBRKTypeNoneCurrency},
                {QStringLiteral("TypeNoneFour"), QStringLiteral("None Four Icon"), kWBRKTypeNoneFour},
                {QStringLiteral("TypeNoneFive"), QStringLiteral("None Five Icon"), kWBRKTypeNoneFive}};
    }
}

QString token(int family, int icon)
{
    const QList<Icon> all = icons(family);
    return all.value(icon, all.constFirst()).token;
}

int familyOfToken(const QString &token)
{
    static const char *const prefixes[] = {"_<?!PhoneCall", "_<?!Email", "_<?!Chat", "_<?!Fax",
                                           "_<?!Doc",       "_<?!Sms",   "_<?!Meeting"};
    for (int i = 0; i < 7; ++i) {
        if (token.startsWith(QLatin1String(prefixes[i])))
            return i + 1;
    }
    return 0;
}

int iconOfToken(const QString &token)
{
    const QList<Icon> all = icons(familyOfToken(token));
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).token == token)
            return i;
    }
    return -1;
}

QString quotedName(const QString &name)
{
    return QStringLiteral("\u201C%1\u201D").arg(name);
}

bool isAcceptableName(const QString &name, const QStringList &existingLabels)
{
    return !name.isEmpty() && !existingLabels.contains(name);
}

} // namespace WABCustomTypeFamilies
