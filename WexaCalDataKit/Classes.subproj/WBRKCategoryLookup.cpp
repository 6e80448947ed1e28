#include "WBRKCategoryLookup.h"

#include "WFKColorAdditions.h"

WBRKCategoryInfo WBRKCategoryInfo::fromNameAndColor(const QString &name, const QColor &color)
{
    return {name, color.isValid() ? WFKColorAdditions::hexadecimalCode(color) : QString()};
}

std::optional<QString> wbrkCategoryIdText(const QString &id, const std::optional<WBRKCategoryInfo> &category)
{
    if (!category)
        return id;
    const bool hasName = !category->name.isEmpty();
    const bool hasColor = !category->colorCode.isEmpty();
    if (hasName)
        return id + QStringLiteral("<![") + category->name + QStringLiteral("]!>") + category->colorCode;
    if (hasColor)
        return id + category->colorCode;
    return std::nullopt;
}
