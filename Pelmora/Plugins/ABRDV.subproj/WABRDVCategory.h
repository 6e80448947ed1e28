#pragma once

#include <QColor>
#include <QString>

#include <memory>

// A category of a peer's shared contacts, as it travels: id, name, colour.
// The one of id "0" stands for "No Category".
struct WABRDVCategory
{
    QString uniqueId;
    QString name;
    QColor color;

    bool isNoneCategory() const { return uniqueId == QLatin1String("0"); }
    // The name shown: "No Category" when it has none of its own.
    QString displayName() const;
    // "No Category" first, then names in the user's language, case ignored.
    int compare(const WABRDVCategory &other) const;
};

using WABRDVCategoryPtr = std::shared_ptr<const WABRDVCategory>;
