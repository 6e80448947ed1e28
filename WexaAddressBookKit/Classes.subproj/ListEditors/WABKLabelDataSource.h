#pragma once

#include <QString>
#include <QStringList>

// The user's own labels per address-book property, offered by the label
// pop-ups of the list editors and recorded from their custom label sheet.
class WABKLabelDataSource
{
public:
    virtual ~WABKLabelDataSource() = default;
    // The recorded labels of the property (none: an empty list).
    virtual QStringList labelsForProperty(const QString &property) const = 0;
    // Records a label; recording one that is already there changes nothing.
    virtual void addLabel(const QString &label, const QString &property) = 0;
};
