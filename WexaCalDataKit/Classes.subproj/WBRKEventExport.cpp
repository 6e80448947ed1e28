// Events written as comma- or tab-separated text.

#include "WBRKEvent.h"

#include "WBRKStrings.h"

#include "WCKPersonExport.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/ValueComparison.h"

#include <QSaveFile>

namespace {

// A string as stored, a number as an integer, a date by the short date and
// time format; anything else gives an empty cell.
QString cellText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::QDateTime)
        return WFKDateFormatter::shortTimeAndShortDateFormatter()->stringFromDate(value.toDateTime());
    if (platform::isNumberValue(value))
        return QString::number(value.toLongLong());
    return {};
}

} // namespace

QString WBRKEvent::csvStringWithEvents(
    const QList<WBRKEvent *> &events, const QStringList &keys, const QString &separator)
{
    // Quoting and the formula guard are those of every separated-text export.
    const auto line = [&separator](const QStringList &cells) {
        QStringList fields;
        for (const QString &cell : cells)
            fields.append(WCKPersonExport::csvField(cell, separator));
        return fields.join(separator) + QStringLiteral("\r\n");
    };
    QStringList header;
    for (const QString &key : keys)
        header.append(WBRKLocalizedString(key));
    QString text = line(header);
    // Without columns there is nothing to write of an event: the header's
    // line end is the whole file.
    if (keys.isEmpty())
        return text;
    for (const WBRKEvent *event : events) {
        if (!event)
            continue;
        QStringList cells;
        for (const QString &key : keys)
            cells.append(cellText(event->valueForKey(key)));
        text += line(cells);
    }
    return text;
}

bool WBRKEvent::csvExportEvents(
    const QList<WBRKEvent *> &events, const QStringList &keys, const QString &separator, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = csvStringWithEvents(events, keys, separator).toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}
