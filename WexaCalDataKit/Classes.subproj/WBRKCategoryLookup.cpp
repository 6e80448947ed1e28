#include "WBRKCategoryLookup.h"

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
