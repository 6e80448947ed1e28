#pragma once

#include <QString>
#include <QVariant>

// Shows a list of postal addresses as the one-line form of its primary
// address; one way only.
class AddressValueTransformer
{
public:
    static QString transformedValueClass() { return QStringLiteral("QString"); }
    static bool allowsReverseTransformation() { return false; }
    // An address multi-value, or nothing ("No Address").
    QString transformedValue(const QVariant &value) const;
};
