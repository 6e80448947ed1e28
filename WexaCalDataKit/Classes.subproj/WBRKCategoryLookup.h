#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// What the task and event writers need of a category: its name and its
// colour as a hexadecimal code ("#RRGGBB"); either may be empty.
struct WBRKCategoryInfo
{
    QString name;
    QString colorCode;

    // A category's name and colour as the writers want them: the colour as
    // its hexadecimal code (components truncated, as every stored code is),
    // an invalid colour as no colour.
    static WBRKCategoryInfo fromNameAndColor(const QString &name, const QColor &color);
};

// The category store of the program that owns a task or event store, as the
// writers see it: the category for a unique id, or nothing.
using WBRKCategoryLookup = std::function<std::optional<WBRKCategoryInfo>(const QString &uniqueId)>;

// The X-CATEGORYID value of a category id: "id", "id<![name]!>#RRGGBB",
// "id<![name]!>" or "id#RRGGBB" from what the lookup found; nothing for a
// category with neither name nor colour.
std::optional<QString> wbrkCategoryIdText(const QString &id, const std::optional<WBRKCategoryInfo> &category);
