#include "WBRKIcalSupport.h"

#include "WBRKCalendarConstants.h"
#include "WBRKStrings.h"
#include "WBRKTypeTokens.h"

#include "WFKDateAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QSaveFile>
#include <QTimeZone>

#include <algorithm>

namespace WBRKIcalSupport {

icaltimetype utcTime(const QDateTime &date)
{
    if (!date.isValid())
        return icaltime_null_time();
    const QDateTime utc = date.toUTC();
    icaltimetype time = icaltime_null_time();
    time.year = utc.date().year();
    time.month = utc.date().month();
    time.day = utc.date().day();
    time.hour = utc.time().hour();
    time.minute = utc.time().minute();
    time.second = utc.time().second();
    time.is_date = 0;
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

QDateTime dateFromUtcTime(const icaltimetype &time)
{
    if (icaltime_is_null_time(time))
        return {};
    return QDateTime(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second),
                     WFKDateAdditions::utc());
}

qint64 periodSeconds(icalvalue *value)
{
    if (!value)
        return -1;
    icalperiodtype period;
    if (icalvalue_isa(value) == ICAL_PERIOD_VALUE) {
        period = icalvalue_get_period(value);
    } else if (icalvalue_isa(value) == ICAL_DATETIMEPERIOD_VALUE) {
        const icaldatetimeperiodtype both = icalvalue_get_datetimeperiod(value);
        if (!icaltime_is_null_time(both.time))
            return -1;
        period = both.period;
    } else {
        return -1;
    }
    if (icaltime_is_null_time(period.start))
        return -1;
    if (!icaltime_is_null_time(period.end)) {
        // Both ends are written in the same zone: their fields differ by the length.
        const qint64 seconds = icaltime_as_timet(period.end) - icaltime_as_timet(period.start);
        return seconds >= 0 ? seconds : -1;
    }
    return std::max(0, icaldurationtype_as_int(period.duration));
}

void makePeriod(icalproperty *property, const icaltimetype &start, qint64 seconds)
{
    icaldatetimeperiodtype both;
    both.time = icaltime_null_time();
    both.period.start = start;
    both.period.end = icaltime_null_time();
    both.period.duration = icaldurationtype_from_int(int(seconds));
    icalproperty_set_value(property, icalvalue_new_datetimeperiod(both));
    icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_PERIOD));
}

QString componentText(const icalcomponent *component)
{
    if (!component)
        return {};
    char *text = icalcomponent_as_ical_string_r(const_cast<icalcomponent *>(component));
    const QString result = text ? QString::fromUtf8(text) : QString();
    icalmemory_free_buffer(text);
    return result;
}

QString propertyText(const icalproperty *property)
{
    if (!property)
        return {};
    char *text = icalproperty_as_ical_string_r(const_cast<icalproperty *>(property));
    const QString result = text ? QString::fromUtf8(text) : QString();
    icalmemory_free_buffer(text);
    return result;
}

QString textFromComponent(icalcomponent *component, icalproperty_kind kind)
{
    return textFromProperty(component ? icalcomponent_get_first_property(component, kind) : nullptr);
}

QString textFromProperty(icalproperty *property)
{
    icalvalue *value = property ? icalproperty_get_value(property) : nullptr;
    if (!value)
        return {};
    // libical gives the text value with its escapes already undone.
    const char *raw = icalvalue_get_text(value);
    if (!raw)
        return {};
    // Text that is not UTF-8 (which would not come back the same through a
    // QString) reads as none.
    const QByteArrayView bytes(raw);
    if (!bytes.isValidUtf8())
        return {};
    const QString text = QString::fromUtf8(bytes);
    // The quoted-printable markers are ENCODING parameters: a text property
    // without one (the usual case) need not be written out to be checked, as
    // its escaped value cannot hold the markers' ";".
    if (icalvalue_isa(value) == ICAL_TEXT_VALUE
        && !icalproperty_get_first_parameter(property, ICAL_ENCODING_PARAMETER))
        return text;
    const QString whole = propertyText(property);
    if (whole.contains(QLatin1String("ENCODING=UTF-8;ENCODING=QUOTED-PRINTABLE:")))
        return WFKStringAdditions::decodeQuotedPrintableString(text, "UTF-8");
    if (whole.contains(QLatin1String("ENCODING=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:")))
        return WFKStringAdditions::decodeQuotedPrintableString(text, "ISO-8859-1");
    if (whole.contains(QLatin1String("ENCODING=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:")))
        return WFKStringAdditions::decodeQuotedPrintableString(text, "ISO-8859-2");
    return text;
}

Utf8Text::Utf8Text(const QString &text)
{
    if (text.size() <= kShort) {
        const QChar *chars = text.constData();
        qsizetype i = 0;
        for (; i < text.size() && chars[i].unicode() < 0x80; ++i)
            m_ascii[i] = char(chars[i].unicode());
        if (i == text.size()) {
            m_ascii[i] = '\0';
            m_data = m_ascii;
            return;
        }
    }
    m_utf8 = text.toUtf8();
    m_data = m_utf8.constData();
}

icalproperty *xProperty(const char *name, const QString &value)
{
    icalproperty *property = icalproperty_new_x(Utf8Text(value).constData());
    icalproperty_set_x_name(property, name);
    return property;
}

void addX(icalcomponent *component, const char *name, const QString &value)
{
    icalcomponent_add_property(component, xProperty(name, value));
}

void addLastModifiedToday(icalcomponent *calendar)
{
    icaltimetype today = icaltime_today();
    today.is_date = 0;
    today.hour = today.minute = today.second = 0;
    today.zone = icaltimezone_get_utc_timezone();
    icalcomponent_add_property(calendar, icalproperty_new_lastmodified(today));
}

QString withoutMailto(const QString &value)
{
    if (value.startsWith(QLatin1String("MAILTO:")) || value.startsWith(QLatin1String("mailto:")))
        return value.mid(7);
    return value;
}

QString parameterText(icalproperty *property, icalparameter_kind kind)
{
    icalparameter *parameter = icalproperty_get_first_parameter(property, kind);
    if (!parameter)
        return {};
    const char *text
        = kind == ICAL_CN_PARAMETER ? icalparameter_get_cn(parameter) : icalparameter_get_xvalue(parameter);
    return text ? QString::fromUtf8(text) : QString();
}

int roleCode(icalparameter_role role)
{
    switch (role) {
    case ICAL_ROLE_CHAIR:
        return WBRKRoleChair;
    case ICAL_ROLE_REQPARTICIPANT:
        return WBRKRoleRequired;
    case ICAL_ROLE_OPTPARTICIPANT:
        return WBRKRoleOptional;
    case ICAL_ROLE_NONPARTICIPANT:
        return WBRKRoleNonParticipant;
    default:
        return WBRKRoleNone;
    }
}

int partStatusCode(icalparameter_partstat status)
{
    switch (status) {
    case ICAL_PARTSTAT_NEEDSACTION:
        return WBRKPartStatusNeedsAction;
    case ICAL_PARTSTAT_ACCEPTED:
        return WBRKPartStatusAccepted;
    case ICAL_PARTSTAT_DECLINED:
        return WBRKPartStatusDeclined;
    case ICAL_PARTSTAT_TENTATIVE:
        return WBRKPartStatusTentative;
    case ICAL_PARTSTAT_DELEGATED:
        return WBRKPartStatusDelegated;
    case ICAL_PARTSTAT_COMPLETED:
        return WBRKPartStatusCompleted;
    case ICAL_PARTSTAT_INPROCESS:
        return WBRKPartStatusInProcess;
    default:
        return WBRKPartStatusNone;
    }
}

QString typeFamily(const QString &type)
{
    static const QList<QPair<QStringList, QString>> families = {
        { { kWBRKTypeChat, kWBRKTypeChatAudio, kWBRKTypeChatVideo }, kWBRKTypeChat },
        { { kWBRKTypePhoneCall, kWBRKTypePhoneCallConference }, kWBRKTypePhoneCall },
        { { kWBRKTypeEmail, kWBRKTypeEmailing }, kWBRKTypeEmail },
        { { kWBRKTypeFax, kWBRKTypeFaxInvoice, kWBRKTypeFaxEstimate }, kWBRKTypeFax },
        { { kWBRKTypeDocument, kWBRKTypeDocumentInvoice, kWBRKTypeDocumentEstimate, kWBRKTypeDocumentParcel },
            kWBRKTypeDocument },
        { { kWBRKTypeMeeting, kWBRKTypeBirthday, kWBRKTypeAllDay }, kWBRKTypeMeeting },
    };
    // Most records have no type, which no family's token starts.
    if (type == kWBRKTypeNone)
        return kWBRKTypeNone;
    for (const auto &[tokens, family] : families) {
        for (const QString &token : tokens) {
            if (type.startsWith(token))
                return family;
        }
    }
    return kWBRKTypeNone;
}

bool writeIcsFile(const QString &path, const QByteArray &data, const QString &logPrefix, QString *error)
{
    QString reason;
    if (data.isEmpty()) {
        reason = WBRKLocalizedString(QStringLiteral("The calendar could not be written as iCalendar text."));
    } else {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
            return true;
        reason = file.errorString();
    }
    // The second line carries the details the user is shown.
    const QString details = WBRKFileNotSavedText(path, reason);
    platform::log(QStringLiteral("%1 error when writingToFile:%2 error:%3\n%4").arg(logPrefix, path, reason, details));
    if (error)
        *error = details;
    return false;
}

} // namespace WBRKIcalSupport
