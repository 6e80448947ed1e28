// The shared date formatters of WFKDateFormatter.

#include "WFKDateFormatter.h"

#include "WFKStringAdditions.h"

namespace {

WFKDateFormatter *withPattern(const QString &pattern)
{
    auto *formatter = new WFKDateFormatter;
    formatter->setDateFormat(pattern);
    return formatter;
}

// A numeric fixed format: Gregorian dates with Latin digits in any locale.
WFKDateFormatter *fixedPattern(const QString &pattern)
{
    WFKDateFormatter *formatter = withPattern(pattern);
    formatter->setFixedGregorian(true);
    return formatter;
}

WFKDateFormatter *withStyles(WFKDateFormatter::Style dateStyle, WFKDateFormatter::Style timeStyle)
{
    auto *formatter = new WFKDateFormatter;
    formatter->setDateStyle(dateStyle);
    formatter->setTimeStyle(timeStyle);
    return formatter;
}

// A styled formatter whose locale pattern is then edited.
template <typename Edit>
WFKDateFormatter *withEditedStyles(WFKDateFormatter::Style dateStyle, WFKDateFormatter::Style timeStyle,
                                   Edit edit)
{
    WFKDateFormatter *formatter = withStyles(dateStyle, timeStyle);
    QString pattern = formatter->dateFormat();
    edit(pattern);
    formatter->setDateFormat(pattern);
    return formatter;
}

} // namespace

// Formatters live for the whole process; function-local statics make each
// exactly once, whichever thread asks first.
#define WFK_SHARED_FORMATTER(name, make)                                                     \
    WFKDateFormatter *WFKDateFormatter::name()                                               \
    {                                                                                        \
        static WFKDateFormatter *const formatter = registerSharedFormatter(make);             \
        return formatter;                                                                    \
    }

WFK_SHARED_FORMATTER(dd_MM_yyyyDateFormatter, fixedPattern(QStringLiteral("dd-MM-yyyy")))
WFK_SHARED_FORMATTER(MM_dd_yyyyDateFormatter, fixedPattern(QStringLiteral("MM-dd-yyyy")))
WFK_SHARED_FORMATTER(yyyySLASHMMSLASHddDateFormatter, fixedPattern(QStringLiteral("yyyy/MM/dd")))
WFK_SHARED_FORMATTER(ddSLASHMMSLASHyyyyDateFormatter, fixedPattern(QStringLiteral("dd/MM/yyyy")))
WFK_SHARED_FORMATTER(MMSLASHddSLASHyyyyDateFormatter, fixedPattern(QStringLiteral("MM/dd/yyyy")))
WFK_SHARED_FORMATTER(yyyy_MM_ddDateFormatter, fixedPattern(QStringLiteral("yyyy-MM-dd")))
WFK_SHARED_FORMATTER(yyyyMMddHHmmDateFormatter, fixedPattern(QStringLiteral("yyyyMMddHHmm")))
WFK_SHARED_FORMATTER(HHmmDateFormatter, fixedPattern(QStringLiteral("HH:mm")))
WFK_SHARED_FORMATTER(yyyyMMddDateFormatter, fixedPattern(QStringLiteral("yyyyMMdd")))
WFK_SHARED_FORMATTER(yyyyMMDateFormatter, fixedPattern(QStringLiteral("yyyyMM")))
WFK_SHARED_FORMATTER(yyyyDateFormatter, fixedPattern(QStringLiteral("yyyy")))
WFK_SHARED_FORMATTER(dayNumberDateFormatter, fixedPattern(QStringLiteral("dd")))
WFK_SHARED_FORMATTER(fullDayDateFormatter, withPattern(QStringLiteral("EEEE")))
WFK_SHARED_FORMATTER(fullMonthFullYearDateFormatter, withPattern(QStringLiteral("MMMM yyyy")))
WFK_SHARED_FORMATTER(shortMonthFullYearDateFormatter, withPattern(QStringLiteral("MMM yyyy")))
WFK_SHARED_FORMATTER(fullMonthDateFormatter, withPattern(QStringLiteral("MMMM")))

WFK_SHARED_FORMATTER(noTimeAndShortDateFormatter, withStyles(ShortStyle, NoStyle))
WFK_SHARED_FORMATTER(noTimeAndMediumDateFormatter, withStyles(MediumStyle, NoStyle))
WFK_SHARED_FORMATTER(noTimeAndLongDateFormatter, withStyles(LongStyle, NoStyle))
WFK_SHARED_FORMATTER(noTimeAndVeryLongDateFormatter, withStyles(FullStyle, NoStyle))
WFK_SHARED_FORMATTER(shortTimeAndShortDateFormatter, withStyles(ShortStyle, ShortStyle))
WFK_SHARED_FORMATTER(shortTimeAndMediumDateFormatter, withStyles(MediumStyle, ShortStyle))
WFK_SHARED_FORMATTER(shortTimeAndLongDateFormatter, withStyles(LongStyle, ShortStyle))
WFK_SHARED_FORMATTER(shortTimeAndNoDateFormatter, withStyles(NoStyle, ShortStyle))
WFK_SHARED_FORMATTER(longTimeAndNoDateFormatter, withStyles(NoStyle, LongStyle))
WFK_SHARED_FORMATTER(longTimeAndShortDateFormatter, withStyles(ShortStyle, LongStyle))
WFK_SHARED_FORMATTER(longTimeAndMediumDateFormatter, withStyles(MediumStyle, LongStyle))
WFK_SHARED_FORMATTER(longTimeAndLongDateFormatter, withStyles(LongStyle, LongStyle))

WFK_SHARED_FORMATTER(noTimeAndVeryLongDateWithoutYearFormatter,
                     withEditedStyles(FullStyle, NoStyle, [](QString &pattern) {
                         WFKStringAdditions::replaceString(pattern, QStringLiteral(", y"), QString());
                         WFKStringAdditions::replaceString(pattern, QStringLiteral(" y"), QString());
                     }))
WFK_SHARED_FORMATTER(veryShortTimeAndNoDateFormatter,
                     withEditedStyles(NoStyle, ShortStyle, [](QString &pattern) {
                         WFKStringAdditions::replaceString(pattern, QStringLiteral(":mm"), QString());
                     }))
WFK_SHARED_FORMATTER(shortTimeTZAndNoDateFormatter,
                     withEditedStyles(NoStyle, ShortStyle, [](QString &pattern) {
                         pattern.append(QStringLiteral("(zzz)"));
                     }))
WFK_SHARED_FORMATTER(shortTimeWithoutAMPMAndNoDateFormatter,
                     withEditedStyles(NoStyle, ShortStyle, [](QString &pattern) {
                         // Recent locale data puts a narrow no-break space before
                         // the AM/PM marker; it counts as the space here.
                         for (const QString &marker : {QStringLiteral(" a"), QStringLiteral("\u202fa")}) {
                             if (pattern.endsWith(marker))
                                 WFKStringAdditions::replaceString(pattern, marker, QString());
                         }
                     }))

WFKDateFormatter *WFKDateFormatter::fullYearDateFormatter()
{
    return yyyyDateFormatter();
}

WFKDateFormatter *WFKDateFormatter::emailDateFormatter()
{
    static WFKDateFormatter *const formatter = [] {
        auto *f = new WFKDateFormatter;
        f->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        f->setDateFormat(QStringLiteral("EEE, d MMM yyyy HH:mm:ss Z"));
        return registerSharedFormatter(f);
    }();
    return formatter;
}
