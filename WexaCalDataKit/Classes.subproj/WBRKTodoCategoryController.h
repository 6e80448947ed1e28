#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the task writer needs of a category: its name and its colour as a
// hexadecimal code ("#RRGGBB"); either may be empty.
struct WBRKTodoCategory
{
    QString name;
    QString colorCode;
};

// The category store of the program that owns a task store, as the task
// writer sees it: the category for a unique id, or nothing.
using WBRKTodoCategoryController = std::function<std::optional<WBRKTodoCategory>(const QString &uniqueId)>;
