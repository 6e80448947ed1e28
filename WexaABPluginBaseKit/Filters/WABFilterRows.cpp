#include "WABFilterRows.h"

WABFilterRowLook WABFilterRowLookFor(const WABFilterRow &row, int index, WABFilterKind kind,
                                     const QString &allImageName)
{
    WABFilterRowLook look;
    look.showFindButton = row.hasSearchPredicate;
    if (!row.selectable) {
        look.groupPattern = true;
        look.tabulationWidth = 0;
        look.topAligned = true;
        look.topOffset = index == 0 ? 5 : 10;
        look.bold = true;
        return look;
    }
    switch (row.order) {
    case 9:
        look.imageName = allImageName;
        break;
    case 4:
        look.imageName = kind == WABFilterKind::Tasks ? QStringLiteral("SmartFilterTask16.tiff")
                                                      : QStringLiteral("SmartFilterEvent16.tiff");
        break;
    case 0:
        if (row.reference == QLatin1String("p")) {
            look.imageName = QStringLiteral("Person16.tiff");
            look.showSecondAction = true;
        } else if (row.reference == QLatin1String("c")) {
            look.imageName = QStringLiteral("Company16.tiff");
            look.showSecondAction = true;
        } else {
            look.imageName = QStringLiteral("unknownPerson.tiff");
        }
        break;
    default:
        break;
    }
    return look;
}

int WABFilterRowHeight(bool selectable, int index)
{
    return selectable || index == 0 ? 20 : 24;
}
