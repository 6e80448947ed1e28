// The separated text of events and tasks: one table writer, and each kind's
// way of showing a value as a cell.

#include "WBRKElementCsv.h"

#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WBRKStrings.h"
#include "WBRKTodo.h"

#include "WCKPersonExport.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/ValueComparison.h"

#include <QSaveFile>

namespace {

// A value as the quoted cell of one kind.
using WBRKElementCsvCell = QString (*)(const QVariant &value, const QString &separator);

// An event's cell: a string as stored, a number as an integer, a date by the
// short date and time format, anything else empty; quoted and guarded as
// every separated-text export of contacts is.
QString eventCsvCell(const QVariant &value, const QString &separator)
{
    QString text;
    if (value.typeId() == QMetaType::QString)
        text = value.toString();
    else if (value.typeId() == QMetaType::QDateTime)
        text = WFKDateFormatter::shortTimeAndShortDateFormatter()->stringFromDate(value.toDateTime());
    else if (platform::isNumberValue(value))
        text = QString::number(value.toLongLong());
    return WCKPersonExport::csvField(text, separator);
}

// A task's cell: quoted when it holds the separator, a quote or a line
// break; a text beginning with = + - @ gets a leading apostrophe so a
// spreadsheet shows it instead of running it. Dates show their day.
QString taskCsvCell(const QVariant &value, const QString &separator)
{
    QString text;
    bool isText = false;
    switch (value.typeId()) {
    case QMetaType::QString:
        text = value.toString();
        isText = true;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        text = QString::number(value.toLongLong());
        break;
    case QMetaType::QDateTime:
        text = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(value.toDateTime());
        break;
    default:
        break;
    }
    if (isText && !text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    if (text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    return text;
}

template <class Element>
QByteArray csvTable(const QList<Element *> &elements, const QStringList &keys, const QString &separator,
    WBRKElementCsvCell cell)
{
    const auto line = [&](const auto &valueOf) {
        QStringList cells;
        for (const QString &key : keys)
            cells.append(cell(valueOf(key), separator));
        return cells.join(separator) + QStringLiteral("\r\n");
    };
    // The header's labels are texts like any other cell.
    QString text = line([](const QString &key) { return QVariant(WBRKLocalizedString(key)); });
    // Without columns there is nothing to write of an element.
    if (keys.isEmpty())
        return text.toUtf8();
    for (const Element *element : elements) {
        if (element)
            text += line([element](const QString &key) { return element->valueForKey(key); });
    }
    return text.toUtf8();
}

std::optional<WBRKElementCsv::WriteError> writeCsvFile(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WBRKElementCsv::WriteError::Open;
    if (file.write(bytes) != bytes.size() || !file.commit())
        return WBRKElementCsv::WriteError::Write;
    return std::nullopt;
}

} // namespace

namespace WBRKElementCsv {

QString failureText(WriteError error, const QString &path)
{
    const QString reason = error == WriteError::Open
        ? WBRKLocalizedString(QStringLiteral("The file cannot be made in its folder."))
        : WBRKLocalizedString(QStringLiteral("The text could not be written whole; the file is unchanged."));
    return WBRKFileNotSavedText(path, reason);
}

QByteArray write(const QList<WBRKEvent *> &events, const QStringList &keys, const QString &separator)
{
    return csvTable(events, keys, separator, &eventCsvCell);
}

QByteArray write(const QList<WBRKTodo *> &tasks, const QStringList &keys, const QString &separator)
{
    return csvTable(tasks, keys, separator, &taskCsvCell);
}

std::optional<WriteError> writeFile(
    const QList<WBRKEvent *> &events, const QStringList &keys, const QString &separator, const QString &path)
{
    return writeCsvFile(write(events, keys, separator), path);
}

std::optional<WriteError> writeFile(
    const QList<WBRKTodo *> &tasks, const QStringList &keys, const QString &separator, const QString &path)
{
    return writeCsvFile(write(tasks, keys, separator), path);
}

} // namespace WBRKElementCsv
