#pragma once

#include "CWCLKEventCalendarDailyDataSource.h"

#include <QDate>
#include <QLocale>

// A week from a Monday, today on the given column, working day 9 to 18.
class WeekDataSource : public CWCLKEventCalendarDailyDataSource
{
public:
    QDate first{2026, 12, 7};
    int days = 7;
    int today = 2;
    int related = 2;
    int step = 15;

    int numberOfDays() const override { return days; }
    QString title() const override { return QStringLiteral("December 2026"); }
    QString yearOfDays() const override { return QString::number(first.year()); }
    QString dayTitle(int column, int length) const override
    {
        const QDate d = first.addDays(column);
        const QLocale c(QLocale::English);
        switch (length) {
        case 0: return c.toString(d, QStringLiteral("dddd d MMMM"));
        case 1: return c.toString(d, QStringLiteral("dddd d"));
        case 2: return c.toString(d, QStringLiteral("ddd d MMM"));
        case 3: return c.toString(d, QStringLiteral("ddd d"));
        case 4: return c.toString(d, QStringLiteral("ddd d")).left(5);
        default: return QString::number(d.day());
        }
    }
    int dayAsInt(int column) const override
    {
        const QDate d = first.addDays(column);
        return d.year() * 10000 + d.month() * 100 + d.day();
    }
    int indexOfToday() const override { return today; }
    int indexOfRelatedDay() const override { return related; }
    int startHour() const override { return 9; }
    int endHour() const override { return 18; }
    int minutesOffset() const override { return step; }
};
