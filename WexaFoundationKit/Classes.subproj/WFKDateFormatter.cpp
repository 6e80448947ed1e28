#include "WFKDateFormatter.h"

#include "WFKCalendar.h"

#include <QList>
#include <QMutex>

#include <unicode/udat.h>
#include <unicode/ustring.h>

namespace {

UDateFormatStyle icuStyle(WFKDateFormatter::Style style)
{
    switch (style) {
    case WFKDateFormatter::ShortStyle: return UDAT_SHORT;
    case WFKDateFormatter::MediumStyle: return UDAT_MEDIUM;
    case WFKDateFormatter::LongStyle: return UDAT_LONG;
    case WFKDateFormatter::FullStyle: return UDAT_FULL;
    case WFKDateFormatter::NoStyle: break;
    }
    return UDAT_NONE;
}

QByteArray icuLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    return locale.name().toLatin1();
}

// ICU knows the IANA names; a zone made from a bare offset is written the way
// ICU reads custom zones ("GMT+01:00").
QString icuZoneId(const QTimeZone &zone)
{
    QString id = QString::fromLatin1(zone.id());
    if (id.startsWith(QLatin1String("UTC+")) || id.startsWith(QLatin1String("UTC-")))
        id.replace(0, 3, QStringLiteral("GMT"));
    return id;
}

const UChar *uchars(const QString &s)
{
    return reinterpret_cast<const UChar *>(s.utf16());
}

// The pattern the locale gives for a pair of styles.
QString patternForStyles(const QLocale &locale, WFKDateFormatter::Style dateStyle,
                         WFKDateFormatter::Style timeStyle)
{
    if (dateStyle == WFKDateFormatter::NoStyle && timeStyle == WFKDateFormatter::NoStyle)
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat *fmt = udat_open(icuStyle(timeStyle), icuStyle(dateStyle), icuLocale(locale).constData(),
                                 nullptr, 0, nullptr, 0, &status);
    if (U_FAILURE(status))
        return QString();
    UChar buffer[256];
    status = U_ZERO_ERROR;
    const int32_t length = udat_toPattern(fmt, false, buffer, 256, &status);
    udat_close(fmt);
    if (U_FAILURE(status))
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length);
}

// Whether the pattern holds a fractional-second field (an S outside quotes).
bool hasFractionalSeconds(const QString &pattern)
{
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted; // '' inside or outside quotes toggles twice
        else if (!quoted && c == QLatin1Char('S'))
            return true;
    }
    return false;
}

// ICU scales the digits it read for a fractional-second field by a power of
// ten made in 32 bits: from 35 digits on that power is 0 and the division
// traps. The digits of a field may come apart with what its number reading
// passes over (spaces, direction marks), so they are counted over the whole
// text; no date is written with that many.
constexpr int kMostDigitsWithFractionalSeconds = 32;

bool hasTooManyDigits(const QString &text)
{
    int digits = 0;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (QChar::isDigit(c) && ++digits > kMostDigitsWithFractionalSeconds)
            return true;
    }
    return false;
}

struct SharedRegistry {
    QMutex mutex;
    QList<WFKDateFormatter *> formatters;
};

SharedRegistry &registry()
{
    static SharedRegistry r;
    return r;
}

} // namespace

class WFKDateFormatter::Private
{
public:
    ~Private() { closeFormat(); }

    void closeFormat()
    {
        if (format)
            udat_close(format);
        format = nullptr;
    }

    // The ICU formatter for the current settings, made again after a change.
    // Called with the mutex held.
    UDateFormat *icuFormat()
    {
        if (format || pattern.isEmpty())
            return format;
        const QString zone = icuZoneId(timeZone);
        UErrorCode status = U_ZERO_ERROR;
        QByteArray localeId = icuLocale(locale);
        if (fixedGregorian)
            localeId += "@calendar=gregorian;numbers=latn";
        format = udat_open(UDAT_PATTERN, UDAT_PATTERN, localeId.constData(), uchars(zone),
                           int32_t(zone.size()), uchars(pattern), int32_t(pattern.size()), &status);
        if (U_FAILURE(status)) {
            format = nullptr;
            return nullptr;
        }
        udat_setLenient(format, false);
        return format;
    }

    void patternFromStyles() { pattern = patternForStyles(locale, dateStyle, timeStyle); }

    mutable QMutex mutex;
    QLocale locale;
    QTimeZone timeZone = WFKCalendar::defaultTimeZone();
    Style dateStyle = NoStyle;
    Style timeStyle = NoStyle;
    QString pattern;
    bool fixedGregorian = false;
    UDateFormat *format = nullptr;
};

WFKDateFormatter::WFKDateFormatter()
    : d(std::make_unique<Private>())
{
}

WFKDateFormatter::~WFKDateFormatter() = default;

QLocale WFKDateFormatter::locale() const
{
    QMutexLocker lock(&d->mutex);
    return d->locale;
}

void WFKDateFormatter::setLocale(const QLocale &locale)
{
    QMutexLocker lock(&d->mutex);
    d->locale = locale;
    if (d->dateStyle != NoStyle || d->timeStyle != NoStyle)
        d->patternFromStyles();
    d->closeFormat();
}

bool WFKDateFormatter::isFixedGregorian() const
{
    QMutexLocker lock(&d->mutex);
    return d->fixedGregorian;
}

void WFKDateFormatter::setFixedGregorian(bool fixed)
{
    QMutexLocker lock(&d->mutex);
    d->fixedGregorian = fixed;
    d->closeFormat();
}

QTimeZone WFKDateFormatter::timeZone() const
{
    QMutexLocker lock(&d->mutex);
    return d->timeZone;
}

void WFKDateFormatter::setTimeZone(const QTimeZone &timeZone)
{
    QMutexLocker lock(&d->mutex);
    d->timeZone = timeZone.isValid() ? timeZone : WFKCalendar::defaultTimeZone();
    d->closeFormat();
}

WFKDateFormatter::Style WFKDateFormatter::dateStyle() const
{
    QMutexLocker lock(&d->mutex);
    return d->dateStyle;
}

void WFKDateFormatter::setDateStyle(Style style)
{
    QMutexLocker lock(&d->mutex);
    d->dateStyle = style;
    d->patternFromStyles();
    d->closeFormat();
}

WFKDateFormatter::Style WFKDateFormatter::timeStyle() const
{
    QMutexLocker lock(&d->mutex);
    return d->timeStyle;
}

void WFKDateFormatter::setTimeStyle(Style style)
{
    QMutexLocker lock(&d->mutex);
    d->timeStyle = style;
    d->patternFromStyles();
    d->closeFormat();
}

QString WFKDateFormatter::dateFormat() const
{
    QMutexLocker lock(&d->mutex);
    return d->pattern;
}

void WFKDateFormatter::setDateFormat(const QString &pattern)
{
    QMutexLocker lock(&d->mutex);
    d->pattern = pattern;
    d->closeFormat();
}

QString WFKDateFormatter::stringFromDate(const QDateTime &date) const
{
    QMutexLocker lock(&d->mutex);
    if (!date.isValid())
        return QString();
    UDateFormat *fmt = d->icuFormat();
    if (!fmt)
        return QString(QLatin1String(""));
    const UDate when = UDate(date.toMSecsSinceEpoch());
    QString text(64, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = udat_format(fmt, when, reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                                 nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        text.resize(length);
        status = U_ZERO_ERROR;
        length = udat_format(fmt, when, reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                             nullptr, &status);
    }
    if (U_FAILURE(status))
        return QString(QLatin1String(""));
    text.truncate(length);
    return text;
}

QDateTime WFKDateFormatter::dateFromString(const QString &text) const
{
    QMutexLocker lock(&d->mutex);
    UDateFormat *fmt = d->icuFormat();
    if (!fmt || text.isEmpty())
        return QDateTime();
    if (hasFractionalSeconds(d->pattern) && hasTooManyDigits(text))
        return QDateTime();
    UErrorCode status = U_ZERO_ERROR;
    int32_t position = 0;
    const UDate when = udat_parse(fmt, uchars(text), int32_t(text.size()), &position, &status);
    if (U_FAILURE(status) || position != text.size())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(when), QTimeZone::utc());
}

WFKDateFormatter *WFKDateFormatter::registerSharedFormatter(WFKDateFormatter *formatter)
{
    SharedRegistry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.formatters.append(formatter);
    return formatter;
}

void WFKDateFormatter::resetDateFormatterDefaultTimeZone()
{
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    SharedRegistry &r = registry();
    QMutexLocker lock(&r.mutex);
    for (WFKDateFormatter *formatter : std::as_const(r.formatters))
        formatter->setTimeZone(zone);
}
