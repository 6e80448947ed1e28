#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

// A date formatter with the CLDR date patterns and styles: it writes and reads
// dates by an explicit pattern ("yyyy-MM-dd") or by the locale's date and time
// styles. Safe to share between threads.
//
// The class functions answer the shared formatters of the library, each made
// on first use and kept for the life of the process. Every shared formatter
// follows the default time zone (WFKCalendar::setDefaultTimeZone).
class WFKDateFormatter
{
public:
    enum Style { NoStyle = 0, ShortStyle = 1, MediumStyle = 2, LongStyle = 3, FullStyle = 4 };

    // The current locale, the default time zone, no style and no pattern.
    WFKDateFormatter();
    virtual ~WFKDateFormatter();
    WFKDateFormatter(const WFKDateFormatter &) = delete;
    WFKDateFormatter &operator=(const WFKDateFormatter &) = delete;

    QLocale locale() const;
    void setLocale(const QLocale &locale);
    // Dates on the Gregorian calendar with Latin digits whatever the locale's
    // own calendar and digits, for the machine-readable fixed formats
    // ("yyyyMMdd" must not become a Buddhist-era year in a Thai locale).
    bool isFixedGregorian() const;
    void setFixedGregorian(bool fixed);
    QTimeZone timeZone() const;
    void setTimeZone(const QTimeZone &timeZone);
    Style dateStyle() const;
    void setDateStyle(Style style);
    Style timeStyle() const;
    void setTimeStyle(Style style);
    // The pattern in effect: the one set last, or the one the locale gives for
    // the styles set last.
    QString dateFormat() const;
    void setDateFormat(const QString &pattern);

    // The empty string for no date.
    virtual QString stringFromDate(const QDateTime &date) const;
    // An invalid date when the text does not match the pattern.
    QDateTime dateFromString(const QString &text) const;

    // The shared formatters.
    static WFKDateFormatter *dd_MM_yyyyDateFormatter();
    static WFKDateFormatter *MM_dd_yyyyDateFormatter();
    static WFKDateFormatter *yyyySLASHMMSLASHddDateFormatter();
    static WFKDateFormatter *ddSLASHMMSLASHyyyyDateFormatter();
    static WFKDateFormatter *MMSLASHddSLASHyyyyDateFormatter();
    static WFKDateFormatter *yyyy_MM_ddDateFormatter();
    static WFKDateFormatter *yyyyMMddHHmmDateFormatter();
    static WFKDateFormatter *HHmmDateFormatter();
    static WFKDateFormatter *yyyyMMddDateFormatter();
    static WFKDateFormatter *yyyyMMDateFormatter();
    static WFKDateFormatter *yyyyDateFormatter();
    static WFKDateFormatter *fullYearDateFormatter();
    // "EEE, d MMM yyyy HH:mm:ss Z" in en_US, for mail headers.
    static WFKDateFormatter *emailDateFormatter();
    static WFKDateFormatter *dayNumberDateFormatter();
    static WFKDateFormatter *fullDayDateFormatter();
    static WFKDateFormatter *fullMonthFullYearDateFormatter();
    static WFKDateFormatter *shortMonthFullYearDateFormatter();
    static WFKDateFormatter *fullMonthDateFormatter();
    static WFKDateFormatter *noTimeAndShortDateFormatter();
    static WFKDateFormatter *noTimeAndMediumDateFormatter();
    static WFKDateFormatter *noTimeAndLongDateFormatter();
    static WFKDateFormatter *noTimeAndVeryLongDateFormatter();
    static WFKDateFormatter *noTimeAndVeryLongDateWithoutYearFormatter();
    static WFKDateFormatter *shortTimeAndShortDateFormatter();
    static WFKDateFormatter *shortTimeAndMediumDateFormatter();
    static WFKDateFormatter *shortTimeAndLongDateFormatter();
    static WFKDateFormatter *shortTimeAndNoDateFormatter();
    static WFKDateFormatter *veryShortTimeAndNoDateFormatter();
    static WFKDateFormatter *shortTimeTZAndNoDateFormatter();
    static WFKDateFormatter *shortTimeWithoutAMPMAndNoDateFormatter();
    static WFKDateFormatter *longTimeAndNoDateFormatter();
    static WFKDateFormatter *longTimeAndShortDateFormatter();
    static WFKDateFormatter *longTimeAndMediumDateFormatter();
    static WFKDateFormatter *longTimeAndLongDateFormatter();

    // Gives every shared formatter made so far the current default time zone,
    // all of them: one left in the zone the user left would show its times
    // (and, near midnight, its days) in that zone beside the others.
    static void resetDateFormatterDefaultTimeZone();

protected:
    // Keeps a shared formatter in the list the time-zone reset walks; answers it.
    static WFKDateFormatter *registerSharedFormatter(WFKDateFormatter *formatter);

private:
    class Private;
    std::unique_ptr<Private> d;
};
