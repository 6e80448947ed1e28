#include "WABFilterRows.h"

#include <algorithm>
#include <numeric>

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

QList<int> WABArrangeFilterRows(const QList<WABFilterRow> &rows,
                                const std::function<bool(const WABFilterRow &, const WABFilterRow &)> &categoryLess)
{
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const WABFilterRow &left = rows.at(a);
        const WABFilterRow &right = rows.at(b);
        if (left.order != right.order)
            return left.order > right.order;
        if (left.reference != right.reference)
            return left.reference > right.reference;
        return left.name < right.name;
    });

    QList<int> categories;
    qsizetype firstCategory = -1;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (rows.at(order.at(i)).order == 2) {
            if (firstCategory < 0)
                firstCategory = i;
            categories << order.at(i);
        }
    }
    if (categories.isEmpty())
        return order;
    order.removeIf([&](int index) { return rows.at(index).order == 2; });
    std::stable_sort(categories.begin(), categories.end(), [&](int a, int b) {
        if (categoryLess(rows.at(a), rows.at(b)))
            return true;
        if (categoryLess(rows.at(b), rows.at(a)))
            return false;
        return rows.at(a).name < rows.at(b).name;
    });
    for (qsizetype i = 0; i < categories.size(); ++i)
        order.insert(firstCategory + i, categories.at(i));
    return order;
}
