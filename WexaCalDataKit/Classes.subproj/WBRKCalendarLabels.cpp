#include "WBRKCalendarLabels.h"

#include "WBRKStrings.h"
#include "WBRKTypeTokens.h"

#include <QStringList>

namespace {

// The tokens tried as prefixes of a stored type value, in this order. Every
// token ends with "!?>_", so "_<?!Fax!?>_" never matches a value that begins
// with "_<?!Fax1!?>_".
const QStringList &prefixTokens()
{
    static const QStringList tokens = {
        kWBRKTypePhoneCall,      kWBRKTypePhoneCallConference, kWBRKTypeSms,
        kWBRKTypeMms,            kWBRKTypeFax,                 kWBRKTypeFaxInvoice,
        kWBRKTypeFaxEstimate,    kWBRKTypeChat,                kWBRKTypeChatAudio,
        kWBRKTypeChatVideo,      kWBRKTypeMeeting,             kWBRKTypeBirthday,
        kWBRKTypeAllDay,         kWBRKTypeEmail,               kWBRKTypeEmailing,
        kWBRKTypeDocument,       kWBRKTypeDocumentInvoice,     kWBRKTypeDocumentEstimate,
        kWBRKTypeDocumentParcel, kWBRKTypeNoneStar,            kWBRKTypeNoneFlag,
        kWBRKTypeNoneCurrency,   kWBRKTypeNoneFour,            kWBRKTypeNoneFive,
    };
    return tokens;
}

bool isNoneVariant(const QString &token)
{
    return token == kWBRKTypeNoneStar || token == kWBRKTypeNoneFlag || token == kWBRKTypeNoneCurrency
        || token == kWBRKTypeNoneFour || token == kWBRKTypeNoneFive;
}

const char *const dayKeys[] = {"sunday",   "monday", "tuesday", "wednesday",
                               "thursday", "friday", "saturday"};

} // namespace

QString WBRKLocalizedType(const QString &token)
{
    return WBRKLocalizedString(token);
}

QString WBRKLocalizedTypeRef(const QString &token)
{
    return WBRKLocalizedString(token + QStringLiteral("Ref"));
}

QString WBRKLocalizedTypeGlobal(const QString &value)
{
    for (const QString &token : prefixTokens()) {
        if (!value.startsWith(token))
            continue;
        const QString custom = value.mid(token.size());
        if (custom.isEmpty())
            return WBRKLocalizedTypeRef(token);
        if (isNoneVariant(token))
            return custom;
        return WBRKFormat(WBRKLocalizedString(QStringLiteral("%@ (%@)")),
                          {custom, WBRKLocalizedTypeRef(token)});
    }
    return WBRKLocalizedTypeRef(kWBRKTypeNone);
}

QString WBRKLocalizedPropertyOrLabel(int code)
{
    const char *key = nullptr;
    switch (code) {
    case 10029:
    case 20021: key = "Tentative"; break;
    case 10030: key = "Confirmed"; break;
    case 10031:
    case 20023: key = "Completed"; break;
    case 10032:
    case 20018: key = "Needs Action"; break;
    case 10033: key = "Cancelled"; break;
    case 10034:
    case 20024: key = "In Process"; break;
    case 10037: key = "NoneStatus"; break;
    case 20019: key = "Accepted"; break;
    case 20020: key = "Declined"; break;
    case 20022: key = "Delegated"; break;
    case 20025: key = "NonePartStatus"; break;
    case 20040: key = "Chair"; break;
    case 20041: key = "Required"; break;
    case 20042: key = "Optional"; break;
    case 20043: key = "Not Required"; break;
    case 20044: key = "NoneRole"; break;
    default:
        return QStringLiteral("*** Unknow Property %1 ***").arg(code);
    }
    return WBRKLocalizedString(QString::fromUtf8(key));
}

QString WBRKLocalizedAlarmMode(int code)
{
    switch (code) {
    case 10001: return WBRKLocalizedString(QStringLiteral("Message & sound"));
    case 10003: return WBRKLocalizedString(QStringLiteral("Email"));
    case 10004: return WBRKLocalizedString(QStringLiteral("File"));
    default: return WBRKLocalizedString(QStringLiteral("Message"));
    }
}

QString WBRKDay(int weekday)
{
    if (weekday < 1 || weekday > 7)
        weekday = 2;
    return QString::fromLatin1(dayKeys[weekday - 1]);
}

QString WBRKLocalizedDay(int weekday)
{
    return WBRKLocalizedString(WBRKDay(weekday));
}

QString WBRKLocalizedMonth(int month)
{
    static const char *const keys[] = {"january", "february", "march",     "april",
                                       "may",     "june",     "july",      "august",
                                       "september", "october", "november", "december"};
    if (month < 1 || month > 12)
        month = 1;
    return WBRKLocalizedString(QString::fromUtf8(keys[month - 1]));
}

QString WBRKLocalizedPositionDay(int position)
{
    switch (position) {
    case -1: return WBRKLocalizedString(QStringLiteral("last"));
    case 1: return WBRKLocalizedString(QStringLiteral("first"));
    case 2: return WBRKLocalizedString(QStringLiteral("second"));
    case 3: return WBRKLocalizedString(QStringLiteral("third"));
    case 4: return WBRKLocalizedString(QStringLiteral("fourth"));
    default: return QString();
    }
}

QString WBRKLocalizedMonthDay(int day)
{
    switch (day) {
    case 1: return WBRKLocalizedString(QStringLiteral("1st"));
    case 2: return WBRKLocalizedString(QStringLiteral("2nd"));
    case 3: return WBRKLocalizedString(QStringLiteral("3rd"));
    default: break;
    }
    // English ordinals: 11th, 12th and 13th, otherwise by the last digit.
    const int lastTwo = std::abs(day) % 100;
    const int last = lastTwo % 10;
    QString key = QStringLiteral("%dth");
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            key = QStringLiteral("%dst");
        else if (last == 2)
            key = QStringLiteral("%dnd");
        else if (last == 3)
            key = QStringLiteral("%drd");
    }
    return WBRKFormat(WBRKLocalizedString(key), {QString::number(day)});
}

QString WBRKDayNameStartOnAndTag(int startOn, int tag)
{
    return WBRKLocalizedString(QStringLiteral("DAYNAME-%1-%2").arg(startOn).arg(tag));
}

QString WBRKShortDayNameStartOnAndTag(int startOn, int tag)
{
    return WBRKLocalizedString(QStringLiteral("SHORTDAYNAME-%1-%2").arg(startOn).arg(tag));
}
