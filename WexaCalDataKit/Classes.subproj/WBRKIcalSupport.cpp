#include "WBRKIcalSupport.h"

#include "WFKStringAdditions.h"

#include <QTimeZone>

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
                     QTimeZone::utc());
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
    icalproperty *property = component ? icalcomponent_get_first_property(component, kind) : nullptr;
    icalvalue *value = property ? icalproperty_get_value(property) : nullptr;
    if (!value)
        return {};
    const QString whole = propertyText(property);
    // libical gives the text value with its escapes already undone.
    const char *raw = icalvalue_get_text(value);
    if (!raw)
        return {};
    const QByteArray bytes(raw);
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return {};
    if (whole.contains(QLatin1String("ENCODING=UTF-8;ENCODING=QUOTED-PRINTABLE:")))
        return WFKStringAdditions::decodeQuotedPrintableString(text, "UTF-8");
    if (whole.contains(QLatin1String("ENCODING=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:")))
        return WFKStringAdditions::decodeQuotedPrintableString(text, "ISO-8859-1");
    if (whole.contains(QLatin1String("ENCODING=ISO-8859-2;ENCODING=QUOTED-PRINTABLE:")))
        return WFKStringAdditions::decodeQuotedPrintableString(text, "ISO-8859-2");
    return text;
}

} // namespace WBRKIcalSupport
