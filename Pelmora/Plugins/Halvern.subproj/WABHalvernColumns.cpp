#include "WABHalvernColumns.h"

#include "WBRKCalendarConstants.h"
#include "WABHalvernStrings.h"

#include <QCoreApplication>

namespace WABHalvernColumns {

const QList<Column> &all()
{
    static const QList<Column> columns = [] {
        return QList<Column>{
            {QStringLiteral("allDay"), halvernText("All Day Flag"), 20, 20, 20, false},
            {kWBRKAlarmsProperty, halvernText("Alarms"), 20, 20, 20, true},
            {QStringLiteral("hasNote"), halvernText("Has Comments"), 20, 20, 20, true},
            {kWBRKRecurrenceProperty, halvernText("Repeat"), 20, 20, 20, true},
            {kWBRKAttendeesProperty, halvernText("Attendees"), 30, 30, 50, true},
            {kWBRKSummaryProperty, halvernText("Title"), 90, 0, 800, true},
            {kWBRKDTStartProperty, halvernText("Start"), 70, 0, 250, true},
            {kWBRKDTEndProperty, halvernText("End"), 70, 0, 250, true},
            {QStringLiteral("duration"), halvernText("Duration"), 50, 70, 90, false},
            {kWBRKLocationProperty, halvernText("Location"), 70, 0, 200, true},
            {kWBRKURLProperty, halvernText("URL"), 70, 0, 200, true},
            {kWBRKTypeProperty, halvernText("Type"), 70, 0, 180, true},
        };
    }();
    return columns;
}

const Column *column(const QString &identifier)
{
    return WABTableColumns::find(all(), identifier);
}

QStringList defaultIdentifiers()
{
    return {QStringLiteral("allDay"), kWBRKAlarmsProperty, kWBRKRecurrenceProperty, kWBRKSummaryProperty,
            kWBRKDTStartProperty, kWBRKDTEndProperty, kWBRKLocationProperty};
}

QList<Shown> arrange(const QVariant &storedIdentifiers, const QVariant &storedWidths)
{
    return WABTableColumns::arrange(all(), defaultIdentifiers(), storedIdentifiers, storedWidths);
}

QStringList resetToDefaults(const QStringList &shown)
{
    const QStringList dropped{QStringLiteral("hasNote"), QStringLiteral("attachments"), kWBRKAttendeesProperty,
                              kWBRKTypeProperty, kWBRKURLProperty};
    return WABTableColumns::without(shown, dropped);
}

} // namespace WABHalvernColumns
