#include "WTKDateUnitTransformers.h"

#include "WTKDateUnits.h"
#include "WTKLabelDateWidgetProtocol.h"

#include "WFKDateAdditions.h"

#include <QLineEdit>

#include <algorithm>

using namespace WTKDateUnits;
using Row = WTKLabelDateWidgetProtocol;

namespace {

// A date carried by the binding; an invalid one stands for none.
QDateTime dateOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QDateTime();
    return value.toDateTime();
}

} // namespace

WTKDateUnitTransformer::~WTKDateUnitTransformer() = default;

QDateTime WTKDateUnitTransformer::shownDate(const QVariant &value) const
{
    const QDateTime date = dateOf(value);
    return m_gmtNoonDays ? WFKDateAdditions::localDayFromGmtNoonDate(date) : date;
}

WFKCalendar WTKDateUnitTransformer::calendar() const
{
    return m_calendar ? *m_calendar : WFKDateAdditions::gregorian();
}

bool WTKDateUnitTransformer::rowHas(QLineEdit *(Row::*field)() const) const
{
    return m_row && (m_row->*field)();
}

QString WTKDateUnitTransformer::fieldText(QLineEdit *(Row::*field)() const) const
{
    QLineEdit *edit = m_row ? (m_row->*field)() : nullptr;
    return edit ? edit->text() : QString();
}

qint64 WTKDateUnitTransformer::fieldValue(QLineEdit *(Row::*field)() const) const
{
    return integerValue(fieldText(field));
}

namespace {

// A date field's value; an empty one takes that part of today's date.
qint64 dateFieldValue(const QString &text, const WFKCalendar &calendar, int WFKCalendar::Components::*part)
{
    if (!text.trimmed().isEmpty())
        return integerValue(text);
    return calendar.components(QDateTime::currentDateTime()).*part;
}

} // namespace

qint64 WTKDateUnitTransformer::rowYear() const
{
    return dateFieldValue(fieldText(&Row::yearTextField), calendar(), &WFKCalendar::Components::year);
}

qint64 WTKDateUnitTransformer::rowMonth() const
{
    return dateFieldValue(fieldText(&Row::monthTextField), calendar(), &WFKCalendar::Components::month);
}

qint64 WTKDateUnitTransformer::rowDay() const
{
    return dateFieldValue(fieldText(&Row::dayTextField), calendar(), &WFKCalendar::Components::day);
}

qint64 WTKDateUnitTransformer::rowHour() const
{
    const QString ampm = rowHas(&Row::AMPMTextField) ? fieldText(&Row::AMPMTextField) : QString();
    return hourOn24HourClock(fieldValue(&Row::hourTextField), ampm);
}

qint64 WTKDateUnitTransformer::rowHourForDate() const
{
    return rowHas(&Row::minuteTextField) ? rowHour() : 0;
}

qint64 WTKDateUnitTransformer::rowMinuteForDate() const
{
    return rowHas(&Row::minuteTextField) ? fieldValue(&Row::minuteTextField) : 0;
}

QDateTime WTKDateUnitTransformer::rebuild(qint64 year, qint64 month, qint64 day, qint64 hour,
                                          qint64 minute) const
{
    return dateWithRollover(calendar(), year, month, day, hour, minute, 0);
}

QDateTime WTKDateUnitTransformer::rebuildLimitedDay(qint64 year, qint64 month) const
{
    const int length = monthLength(month, year);
    if (m_row)
        m_row->setDayTextFieldMaxValue(length);
    const qint64 day = std::min<qint64>(rowDay(), length);
    const QDateTime date = rebuild(year, month, day, rowHourForDate(), rowMinuteForDate());
    tellDelegate(date);
    return date;
}

void WTKDateUnitTransformer::tellDelegate(const QDateTime &date) const
{
    if (m_row) {
        if (WTKDateReferenceRowViewDelegate *delegate = m_row->delegate())
            delegate->updateValue(date, m_row);
    }
}

// Day

QVariant DayValueTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime date = shownDate(value);
    if (!date.isValid())
        return QVariant();
    const auto c = calendar().components(date);
    const int length = monthLength(c.month, c.year);
    if (referenceRowView())
        referenceRowView()->setDayTextFieldMaxValue(length);
    return twoDigits(std::min(c.day, length));
}

QVariant DayValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    const QDateTime date = rebuild(rowYear(), rowMonth(), integerValue(value.toString()), rowHourForDate(),
                                   rowMinuteForDate());
    tellDelegate(date);
    return date;
}

// Month

QVariant MonthValueTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime date = shownDate(value);
    if (!date.isValid())
        return QVariant();
    return twoDigits(calendar().components(date).month);
}

QVariant MonthValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return rebuildLimitedDay(rowYear(), integerValue(value.toString()));
}

// Year

QVariant YearValueTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime date = shownDate(value);
    if (!date.isValid())
        return QVariant();
    return fourDigits(calendar().components(date).year);
}

QVariant YearValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return rebuildLimitedDay(integerValue(value.toString()), rowMonth());
}

// Hour

QVariant HourValueTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime date = shownDate(value);
    if (!date.isValid())
        return QVariant();
    qint64 hour = calendar().components(date).hour;
    if (rowHas(&Row::AMPMTextField)) {
        referenceRowView()->AMPMTextField()->setText(ampmOfHour(hour));
        hour = hourOn12HourClock(hour);
    }
    return twoDigits(hour);
}

QVariant HourValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    const QString ampm = rowHas(&Row::AMPMTextField) ? fieldText(&Row::AMPMTextField) : QString();
    return rebuild(rowYear(), rowMonth(), rowDay(), hourOn24HourClock(integerValue(value.toString()), ampm),
                   fieldValue(&Row::minuteTextField));
}

// Minute

QVariant MinuteValueTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime date = shownDate(value);
    if (!date.isValid())
        return QVariant();
    return twoDigits(calendar().components(date).minute);
}

QVariant MinuteValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return rebuild(rowYear(), rowMonth(), rowDay(), rowHour(), integerValue(value.toString()));
}

// AM/PM

QVariant AMPMValueTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime date = shownDate(value);
    if (!date.isValid())
        return QVariant();
    return ampmOfHour(calendar().components(date).hour);
}

QVariant AMPMValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return rebuild(rowYear(), rowMonth(), rowDay(),
                   hourOn24HourClock(fieldValue(&Row::hourTextField), value.toString()),
                   fieldValue(&Row::minuteTextField));
}
