#pragma once

#include "WFKDateFormatter.h"

#include <atomic>

// Writes a date as the capitalized word for today, tomorrow or yesterday
// (followed by the time when the time style asks for one) when it falls on
// one of those days in the default time zone, and as an ordinary date in the
// relative date style otherwise.
class WFKRelativeDateFormatter : public WFKDateFormatter
{
public:
    WFKRelativeDateFormatter();
    ~WFKRelativeDateFormatter() override;

    // The date style used when no word applies: 1 short, 2 medium, 3 long
    // (0, the initial value, writes nothing for such dates).
    quint64 relativeDateStyle() const;
    void setRelativeDateStyle(quint64 style);

    QString stringFromDate(const QDateTime &date) const override;
    // The same, seen from `now` in place of the current moment.
    QString stringFromDate(const QDateTime &date, const QDateTime &now) const;

    // The word for a date seen from `now` (both read in the default time
    // zone): "today", "tomorrow", "yesterday" or the empty string.
    static QString relativeDayKey(const QDateTime &date, const QDateTime &now);

    static WFKRelativeDateFormatter *noTimeAndRelativeShortDateFormatter();
    static WFKRelativeDateFormatter *noTimeAndRelativeMediumDateFormatter();
    static WFKRelativeDateFormatter *noTimeAndRelativeLongDateFormatter();
    static WFKRelativeDateFormatter *shortTimeAndRelativeShortDateFormatter();
    static WFKRelativeDateFormatter *shortTimeAndRelativeMediumDateFormatter();
    static WFKRelativeDateFormatter *shortTimeAndRelativeLongDateFormatter();
    static WFKRelativeDateFormatter *longTimeAndRelativeShortDateFormatter();
    static WFKRelativeDateFormatter *longTimeAndRelativeMediumDateFormatter();
    static WFKRelativeDateFormatter *longTimeAndRelativeLongDateFormatter();

private:
    std::atomic<quint64> m_relativeDateStyle{0};
};
