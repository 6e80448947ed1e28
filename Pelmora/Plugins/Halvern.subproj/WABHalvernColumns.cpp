#include "WABHalvernColumns.h"

#include "WBRKCalendarConstants.h"

#include <QCoreApplication>

namespace WABHalvernColumns {

namespace {

QString halvernText(const char *text)
{
    return QCoreApplication::translate("HalvernStrings", text);
}


} // namespace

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
    for (const Column &c : all())
        if (c.identifier == identifier)
            return &c;
    return nullptr;
}

QStringList defaultIdentifiers()
{
    return {QStringLiteral("allDay"), kWBRKAlarmsProperty, kWBRKRecurrenceProperty, kWBRKSummaryProperty,
            kWBRKDTStartProperty, kWBRKDTEndProperty, kWBRKLocationProperty};
}

QList<Shown> arrange(const QVariant &storedIdentifiers, const QVariant &storedWidths)
{
    const bool stored = storedIdentifiers.typeId() == QMetaType::QVariantList
        || storedIdentifiers.typeId() == QMetaType::QStringList;
    const QStringList identifiers = stored ? storedIdentifiers.toStringList() : defaultIdentifiers();
    const QVariantList widths = storedWidths.toList();
    QList<Shown> shown;
    QStringList seen;
    for (int index = 0; index < identifiers.size(); ++index) {
        const Column *c = column(identifiers.at(index));
        if (!c || seen.contains(c->identifier))
            continue;
        seen << c->identifier;
        Shown entry{c->identifier, std::nullopt};
        bool ok = false;
        const double width = index < widths.size() ? widths.at(index).toDouble(&ok) : 0.0;
        if (ok && width > 0)
            entry.width = qBound(c->minWidth, int(width), c->maxWidth);
        shown << entry;
    }
    return shown;
}

QStringList resetToDefaults(const QStringList &shown)
{
    const QStringList dropped{QStringLiteral("hasNote"), QStringLiteral("attachments"), kWBRKAttendeesProperty,
                              kWBRKTypeProperty, kWBRKURLProperty};
    QStringList kept;
    for (const QString &identifier : shown)
        if (!dropped.contains(identifier))
            kept << identifier;
    return kept;
}

} // namespace WABHalvernColumns
