#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the task and event writers need of a category: its name and its
// colour as a hexadecimal code ("#RRGGBB"); either may be empty.
struct WBRKCategoryInfo
{
    QString name;
    QString colorCode;
};

// The category store of the program that owns a task or event store, as the
// writers see it: the category for a unique id, or nothing.
using WBRKCategoryLookup = std::function<std::optional<WBRKCategoryInfo>(const QString &uniqueId)>;

// The X-CATEGORYID value of a category id: "id", "id<![name]!>#RRGGBB",
// "id<![name]!>" or "id#RRGGBB" from what the lookup found; nothing for a
// category with neither name nor colour.
std::optional<QString> wbrkCategoryIdText(const QString &id, const std::optional<WBRKCategoryInfo> &category);
