#pragma once

#include <QColor>
#include <QString>

// The category store as the calendar views see it: the colour of a category
// by its unique id. The application's category controller (and those of the
// sharing plug-ins) answer it; an invalid colour is "no colour".
class WCLKCategoryController
{
public:
    virtual ~WCLKCategoryController() = default;
    virtual QColor colorForCategoryId(const QString &uniqueId) const = 0;
    // The category's name; empty when the id names no category (printed
    // legends leave such events out).
    virtual QString nameForCategoryId(const QString &uniqueId) const
    {
        Q_UNUSED(uniqueId);
        return {};
    }
    // The store's "No Category" category, which stands for an id the store
    // does not know where a category must be shown: its name and colour
    // (empty and invalid without one).
    virtual QString noneCategoryName() const { return {}; }
    virtual QColor noneCategoryColor() const { return {}; }
    // That category's own unique id (empty without one).
    virtual QString noneCategoryId() const { return {}; }
};
