#include "WABHalvernColumns.h"

#include "WBRKCalendarConstants.h"
#include "WBRKStrings.h"
#include "WABHalvernStrings.h"

#include <QCoreApplication>
#include <QHash>

namespace WABHalvernColumns {

const QList<Column> &all()
{
    static const QList<Column> columns = [] {
        // The property columns are titled by the calendar data's strings,
        // by their property name.
        const auto property = [](const QString &identifier) { return WBRKLocalizedString(identifier); };
        return QList<Column>{
            {QStringLiteral("allDay"), halvernText("All Day Flag"), 20, 20, 20, false},
            {kWBRKAlarmsProperty, property(kWBRKAlarmsProperty), 20, 20, 20, true},
            {QStringLiteral("hasNote"), halvernText("Has Comments"), 20, 20, 20, true},
            {kWBRKRecurrenceProperty, property(kWBRKRecurrenceProperty), 20, 20, 20, true},
            {kWBRKAttendeesProperty, property(kWBRKAttendeesProperty), 30, 30, 50, true},
            {kWBRKSummaryProperty, property(kWBRKSummaryProperty), 90, 0, 800, true},
            {kWBRKDTStartProperty, property(kWBRKDTStartProperty), 70, 0, 250, true},
            {kWBRKDTEndProperty, property(kWBRKDTEndProperty), 70, 0, 250, true},
            {QStringLiteral("duration"), halvernText("Duration"), 50, 70, 90, false},
            {kWBRKLocationProperty, property(kWBRKLocationProperty), 70, 0, 200, true},
            {kWBRKURLProperty, property(kWBRKURLProperty), 70, 0, 200, true},
            {kWBRKTypeProperty, property(kWBRKTypeProperty), 70, 0, 180, true},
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

QString headerImageName(const QString &identifier)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("allDay"), QStringLiteral("flagged_header.tiff")},
        {kWBRKAlarmsProperty, QStringLiteral("reminder_header.tiff")},
        {QStringLiteral("hasNote"), QStringLiteral("hasnote_header.tiff")},
        {kWBRKRecurrenceProperty, QStringLiteral("recurrence_header.tiff")},
        {kWBRKAttendeesProperty, QStringLiteral("person_header.tiff")},
    };
    return names.value(identifier);
}

QStringList resetToDefaults(const QStringList &shown)
{
    const QStringList dropped{QStringLiteral("hasNote"), QStringLiteral("attachments"), kWBRKAttendeesProperty,
                              kWBRKTypeProperty, kWBRKURLProperty};
    return WABTableColumns::without(shown, dropped);
}

namespace {

const QStringList &unstoredSortKeys()
{
    static const QStringList keys{QStringLiteral("showAttendees.@count"), QStringLiteral("duration")};
    return keys;
}

} // namespace

std::optional<platform::SortDescriptor> sortDescriptorForColumn(const QString &identifier)
{
    if (identifier == kWBRKAttendeesProperty)
        return platform::SortDescriptor(QStringLiteral("showAttendees.@count"));
    static const QStringList byOwnValue{QStringLiteral("allDay"), kWBRKRecurrenceProperty, kWBRKSummaryProperty,
                                        kWBRKDTStartProperty, kWBRKDTEndProperty, QStringLiteral("duration"),
                                        kWBRKLocationProperty, kWBRKURLProperty};
    if (byOwnValue.contains(identifier))
        return platform::SortDescriptor(identifier);
    return std::nullopt;
}

QString columnSortedBy(const QList<platform::SortDescriptor> &descriptors)
{
    if (descriptors.isEmpty())
        return {};
    for (const Column &column : all()) {
        const std::optional<platform::SortDescriptor> descriptor = sortDescriptorForColumn(column.identifier);
        if (descriptor && descriptor->key == descriptors.first().key)
            return column.identifier;
    }
    return {};
}

QList<platform::SortDescriptor> defaultSortDescriptors()
{
    return {platform::SortDescriptor(kWBRKSummaryProperty, true, platform::SortDescriptor::CaseInsensitive),
            platform::SortDescriptor(kWBRKUIDProperty, true)};
}

QVariant storedSortDescriptors(const QList<platform::SortDescriptor> &descriptors)
{
    return WABTableColumns::storedSortDescriptors(descriptors, unstoredSortKeys());
}

QList<platform::SortDescriptor> sortDescriptors(const QVariant &stored)
{
    if (!stored.isValid())
        return defaultSortDescriptors();
    return WABTableColumns::sortDescriptors(stored, unstoredSortKeys());
}

} // namespace WABHalvernColumns
