#pragma once

#include "WFKCalendar.h"

#include "platform/ui/ValueTransformer.h"

#include <optional>

class QLineEdit;
class WTKLabelDateWidgetProtocol;

// The transformers between a date and the text of one unit field (day, month,
// year, hour, minute, AM/PM) of a date or date-time row. Forward splits the
// date in the transformer's calendar; reverse rebuilds it in the same calendar
// from the edited text plus the row's other fields, read through the
// reference row. Without a calendar of their own they use the shared
// Gregorian calendar of the default time zone.
class WTKDateUnitTransformer : public platform::ValueTransformer
{
public:
    ~WTKDateUnitTransformer() override;

    bool allowsReverseTransformation() const override { return true; }

    // Not owned: the row outlives the binding.
    void setReferenceRowView(WTKLabelDateWidgetProtocol *row) { m_row = row; }
    WTKLabelDateWidgetProtocol *referenceRowView() const { return m_row; }
    void setCalendar(std::optional<WFKCalendar> calendar) { m_calendar = std::move(calendar); }
    WFKCalendar calendar() const;
    // Whether the bound values are days kept as 12:00 GMT (a task's dates):
    // each is then split as the day it stands for, in any zone. What is
    // typed is rebuilt as usual, at the start of the day in the calendar's
    // zone, which the owner stores as that day.
    void setGmtNoonDays(bool gmtNoonDays) { m_gmtNoonDays = gmtNoonDays; }

protected:
    WTKDateUnitTransformer() = default;

    // The date a bound value carries, as split into the fields; invalid
    // for none.
    QDateTime shownDate(const QVariant &value) const;

    // The row's field values; a missing row or field counts 0 (empty text).
    qint64 fieldValue(QLineEdit *(WTKLabelDateWidgetProtocol::*field)() const) const;
    QString fieldText(QLineEdit *(WTKLabelDateWidgetProtocol::*field)() const) const;
    bool rowHas(QLineEdit *(WTKLabelDateWidgetProtocol::*field)() const) const;
    // The row's year, month and day: a field left empty takes today's (in
    // the calendar), so a date typed in part is completed from today's
    // month and year rather than falling to the year 0.
    qint64 rowYear() const;
    qint64 rowMonth() const;
    qint64 rowDay() const;
    // The row's hour on the 24-hour clock (its AM/PM field read).
    qint64 rowHour() const;
    // Hour and minute of the row for a date rebuilt from its date fields: 0
    // and 0 when the row has no minute field (a plain date row).
    qint64 rowHourForDate() const;
    qint64 rowMinuteForDate() const;

    // Rebuilds with the day limited to the month's length, which also becomes
    // the day field's maximum; tells the row's delegate.
    QDateTime rebuildLimitedDay(qint64 year, qint64 month) const;
    QDateTime rebuild(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute) const;
    void tellDelegate(const QDateTime &date) const;

private:
    WTKLabelDateWidgetProtocol *m_row = nullptr;
    std::optional<WFKCalendar> m_calendar;
    bool m_gmtNoonDays = false;
};

class DayValueTransformer : public WTKDateUnitTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

class MonthValueTransformer : public WTKDateUnitTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

class YearValueTransformer : public WTKDateUnitTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

class HourValueTransformer : public WTKDateUnitTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

class MinuteValueTransformer : public WTKDateUnitTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};

class AMPMValueTransformer : public WTKDateUnitTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QVariant &value) const override;
};
