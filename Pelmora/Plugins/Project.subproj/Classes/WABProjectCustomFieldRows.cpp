#include "WABProjectCustomFieldRows.h"
#include "platform/foundation/Collation.h"

#include <QCollator>

#include <algorithm>

namespace WABProjectCustomFieldRows {

namespace {

QCollator caseless()
{
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

QVariantList sorted(QVariantList rows)
{
    const QCollator collator = caseless();
    std::stable_sort(rows.begin(), rows.end(), [&collator](const QVariant &a, const QVariant &b) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        const int byLabel = collator.compare(left.value(QStringLiteral("label")).toString(),
                                             right.value(QStringLiteral("label")).toString());
        if (byLabel != 0)
            return byLabel < 0;
        return collator.compare(left.value(QStringLiteral("value")).toString(),
                                right.value(QStringLiteral("value")).toString())
            < 0;
    });
    return rows;
}

QStringList menuLabels(const QList<QStringList> &sources)
{
    QStringList labels;
    for (const QStringList &source : sources)
        for (const QString &label : source)
            if (!label.isEmpty() && !labels.contains(label))
                labels.append(label);
    std::sort(labels.begin(), labels.end(), caseless());
    return labels;
}

QStringList labelsOf(const QVariantList &rows, const QString &key)
{
    QStringList labels;
    for (const QVariant &row : rows)
        labels.append(row.toMap().value(key).toString());
    return labels;
}

int nextEditRow(int row, int rowCount, bool backwards)
{
    if (rowCount <= 0)
        return -1;
    return backwards ? (row <= 0 ? rowCount - 1 : row - 1) : (row + 1 >= rowCount ? 0 : row + 1);
}

} // namespace WABProjectCustomFieldRows
