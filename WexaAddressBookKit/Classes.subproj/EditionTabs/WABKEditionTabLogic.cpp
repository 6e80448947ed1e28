#include "WABKEditionTabLogic.h"

#include "WABKDetailsLogic.h"
#include "WABKStrings.h"

#include "WCKGlobals.h"
#include "WCKRecord.h"

#include "platform/addressbook/ABMultiValue.h"

QString wabkEditionTabTitle(const WCKRecord &contact, const QString &format)
{
    QString name;
    const QString first = contact.valueForProperty(kWCKFirstNameProperty).toString();
    const QString last = contact.valueForProperty(kWCKLastNameProperty).toString();
    if (!first.isEmpty())
        name = first;
    if (!last.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + last;
    if (name.isEmpty())
        name = WABKLocalized(QStringLiteral("Somebody"));
    // The strings table's formats take the name at %@; the name is put in
    // once, as it is, whatever it holds.
    if (format.contains(QLatin1String("%@")))
        return QString(format).replace(QLatin1String("%@"), name);
    return format.arg(name);
}

QStringList wabkDroppedWebAddresses(const QList<QUrl> &urls)
{
    QStringList out;
    for (const QUrl &url : urls) {
        if (url.isEmpty() || url.isLocalFile() || url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) == 0)
            continue;
        const QString text = url.toString();
        if (!text.isEmpty())
            out.append(text);
    }
    return out;
}

int wabkCustomFieldNextRow(int row, int rowCount, WABKTextMovement movement)
{
    if (rowCount <= 0 || row < 0 || row >= rowCount)
        return -1;
    switch (movement) {
    case WABKTextMovement::Tab: return row + 1 < rowCount ? row + 1 : 0;
    case WABKTextMovement::Backtab: return row > 0 ? row - 1 : rowCount - 1;
    default: return -1;
    }
}

platform::ABMutableMultiValue wabkArrangedCustomFields(const platform::ABMultiValue &fields)
{
    // The order of the details view's custom-field rows, so that both views
    // list the same fields in the same order (names that compare the same
    // included).
    const int primary = fields.indexForIdentifier(fields.primaryIdentifier());
    platform::ABMutableMultiValue arranged;
    for (int i : WABKDetails::displayOrder(fields, WABKDetails::Ordering::ByLabel)) {
        const QString id = arranged.addValue(fields.valueAtIndex(i), fields.labelAtIndex(i));
        if (i == primary)
            arranged.setPrimaryIdentifier(id);
    }
    return arranged;
}

Qt::DayOfWeek wabkFirstDayOfWeek(qint64 firstDay)
{
    if (firstDay < 1 || firstDay > 6)
        return Qt::Sunday;
    return Qt::DayOfWeek(firstDay);
}
