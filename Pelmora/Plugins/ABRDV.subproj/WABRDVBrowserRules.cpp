#include "WABRDVBrowserRules.h"

#include "WABListAppearance.h"
#include "WABListDisplay.h"
#include "WABRDVStrings.h"

#include <QCoreApplication>

int WABRDVBrowserRules::detailsPaneWidth(const QVariant &sizeIndex)
{
    return WABDetailsPaneWidth(sizeIndex);
}

WABRDVBrowserRules::RowMetrics WABRDVBrowserRules::rowMetrics(const QString &fontSizeIndex)
{
    const WABListRowSize size = WABListRowSize::forSetting(fontSizeIndex);
    return {size.pointSize, size.rowHeight};
}

QList<WCKPersonPtr> WABRDVBrowserRules::sortedMembers(const QList<WCKPersonPtr> &sorted, QSet<QString> members)
{
    QList<WCKPersonPtr> found;
    for (const WCKPersonPtr &person : sorted) {
        if (members.isEmpty())
            break;
        if (members.remove(person->uniqueId()))
            found.append(person);
    }
    return found;
}

QString WABRDVBrowserRules::selectionStatusLine(qsizetype displayed, qsizetype selected, const QString &search)
{
    const QString found = QStringLiteral("%1 %2").arg(displayed).arg(rdvString("contact(s) found"));
    QString chosen;
    if (selected == 1)
        chosen = rdvString("1 contact selected");
    else if (selected > 1)
        chosen = search.isEmpty() ? rdvString("%1 contacts selected").arg(selected)
                                  : QStringLiteral("%1 %2").arg(selected).arg(rdvString("contacts selected"));
    if (search.isEmpty())
        return chosen;
    return chosen.isEmpty() ? found : found + QStringLiteral(" - ") + chosen;
}

WABRDVBrowserRules::DoubleAction WABRDVBrowserRules::doubleAction(const QVariant &index)
{
    bool ok = false;
    const int value = index.isValid() ? index.toInt(&ok) : -1;
    if (!ok)
        return DoubleAction::None;
    switch (value) {
    case 0:
        return DoubleAction::Edit;
    case 1:
        return DoubleAction::Open;
    case 2:
        return DoubleAction::QuickEdit;
    default:
        return DoubleAction::None;
    }
}
