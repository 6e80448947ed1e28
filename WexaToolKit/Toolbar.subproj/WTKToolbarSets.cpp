#include "WTKToolbarSets.h"

#include <QSet>

namespace WTKToolbarSets {

bool isSpacer(const QString &identifier)
{
    return identifier == QLatin1String(space) || identifier == QLatin1String(flexibleSpace)
        || identifier == QLatin1String(separator);
}

QStringList sanitizedConfiguration(const QStringList &stored, const QStringList &allowed)
{
    QStringList result;
    QSet<QString> seen;
    bool hasItem = false;
    for (const QString &identifier : stored) {
        if (!allowed.contains(identifier))
            continue;
        if (!isSpacer(identifier)) {
            if (seen.contains(identifier))
                continue;
            seen.insert(identifier);
            hasItem = true;
        }
        result.append(identifier);
    }
    return hasItem ? result : QStringList();
}

QList<PaletteRow> paletteRows(const QStringList &current, const QStringList &allowed)
{
    QList<PaletteRow> rows;
    for (const QString &identifier : current)
        rows.append({identifier, true});
    for (const QString &identifier : allowed)
        if (isSpacer(identifier) || !current.contains(identifier))
            rows.append({identifier, false});
    return rows;
}

QStringList chosenIdentifiers(const QList<PaletteRow> &rows)
{
    QStringList chosen;
    for (const PaletteRow &row : rows)
        if (row.chosen)
            chosen.append(row.identifier);
    return chosen;
}

} // namespace WTKToolbarSets
