#include "WFKRelativeDateFormatter.h"

#include "WFKDateAdditions.h"

#include "platform/foundation/LocalizedString.h"

namespace {

QString localizedWord(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WFKStrings"));
}

// The first letter of each word in upper case, the others in lower case.
QString capitalizedWords(const QString &text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

// The shared formatter for a date style (1...3) and a time style, when there
// is one.
WFKDateFormatter *sharedFallback(quint64 dateStyle, WFKDateFormatter::Style timeStyle)
{
    using F = WFKDateFormatter;
    switch (timeStyle) {
    case F::NoStyle:
        return dateStyle == 1 ? F::noTimeAndShortDateFormatter()
             : dateStyle == 2 ? F::noTimeAndMediumDateFormatter()
                              : F::noTimeAndLongDateFormatter();
    case F::ShortStyle:
        return dateStyle == 1 ? F::shortTimeAndShortDateFormatter()
             : dateStyle == 2 ? F::shortTimeAndMediumDateFormatter()
                              : F::shortTimeAndLongDateFormatter();
    case F::LongStyle:
        return dateStyle == 1 ? F::longTimeAndShortDateFormatter()
             : dateStyle == 2 ? F::longTimeAndMediumDateFormatter()
                              : F::longTimeAndLongDateFormatter();
    default:
        return nullptr;
    }
}

} // namespace

WFKRelativeDateFormatter::WFKRelativeDateFormatter() = default;
WFKRelativeDateFormatter::~WFKRelativeDateFormatter() = default;

quint64 WFKRelativeDateFormatter::relativeDateStyle() const
{
    return m_relativeDateStyle.load();
}

void WFKRelativeDateFormatter::setRelativeDateStyle(quint64 style)
{
    m_relativeDateStyle.store(style);
}

QString WFKRelativeDateFormatter::relativeDayKey(const QDateTime &date, const QDateTime &now)
{
    if (!date.isValid() || !now.isValid())
        return QString();
    // Whole calendar days between the two dates, so that tomorrow and
    // yesterday are found across month and year ends too.
    const QTimeZone zone = WFKDateAdditions::gregorian().timeZone();
    const qint64 days = now.toTimeZone(zone).date().daysTo(date.toTimeZone(zone).date());
    switch (days) {
    case 0: return QStringLiteral("today");
    case 1: return QStringLiteral("tomorrow");
    case -1: return QStringLiteral("yesterday");
    default: return QString();
    }
}

QString WFKRelativeDateFormatter::stringFromDate(const QDateTime &date) const
{
    return stringFromDate(date, QDateTime::currentDateTime());
}

QString WFKRelativeDateFormatter::stringFromDate(const QDateTime &date, const QDateTime &now) const
{
    if (!date.isValid())
        return QString();
    const QString key = relativeDayKey(date, now);
    const quint64 style = relativeDateStyle();
    if (key.isEmpty()) {
        if (style < 1 || style > 3)
            return QString(QLatin1String(""));
        if (WFKDateFormatter *shared = sharedFallback(style, timeStyle()))
            return shared->stringFromDate(date);
        // Medium and full time styles have no shared formatter: use one made
        // like the shared ones.
        WFKDateFormatter formatter;
        formatter.setLocale(locale());
        formatter.setDateStyle(Style(style));
        formatter.setTimeStyle(timeStyle());
        return formatter.stringFromDate(date);
    }
    const QString word = capitalizedWords(localizedWord(key));
    const QString time = WFKDateFormatter::stringFromDate(date); // date style none: the time alone
    return time.isEmpty() ? word : word + QLatin1Char(' ') + time;
}

namespace {

WFKRelativeDateFormatter *makeRelative(WFKDateFormatter::Style timeStyle, quint64 relativeStyle)
{
    auto *formatter = new WFKRelativeDateFormatter;
    formatter->setTimeStyle(timeStyle);
    formatter->setRelativeDateStyle(relativeStyle);
    return formatter;
}

} // namespace

#define WFK_SHARED_RELATIVE_FORMATTER(name, timeStyle, relativeStyle)                             \
    WFKRelativeDateFormatter *WFKRelativeDateFormatter::name()                                    \
    {                                                                                             \
        static WFKRelativeDateFormatter *const formatter = [] {                                   \
            WFKRelativeDateFormatter *f = makeRelative(timeStyle, relativeStyle);                  \
            registerSharedFormatter(f);                                                           \
            return f;                                                                             \
        }();                                                                                      \
        return formatter;                                                                         \
    }

WFK_SHARED_RELATIVE_FORMATTER(noTimeAndRelativeShortDateFormatter, NoStyle, 1)
WFK_SHARED_RELATIVE_FORMATTER(noTimeAndRelativeMediumDateFormatter, NoStyle, 2)
WFK_SHARED_RELATIVE_FORMATTER(noTimeAndRelativeLongDateFormatter, NoStyle, 3)
WFK_SHARED_RELATIVE_FORMATTER(shortTimeAndRelativeShortDateFormatter, ShortStyle, 1)
WFK_SHARED_RELATIVE_FORMATTER(shortTimeAndRelativeMediumDateFormatter, ShortStyle, 2)
WFK_SHARED_RELATIVE_FORMATTER(shortTimeAndRelativeLongDateFormatter, ShortStyle, 3)
WFK_SHARED_RELATIVE_FORMATTER(longTimeAndRelativeShortDateFormatter, LongStyle, 1)
WFK_SHARED_RELATIVE_FORMATTER(longTimeAndRelativeMediumDateFormatter, LongStyle, 2)
WFK_SHARED_RELATIVE_FORMATTER(longTimeAndRelativeLongDateFormatter, LongStyle, 3)
