#pragma once

#include "platform/ui/ValueTransformer.h"

class WABCategoryController;

// Turns the unique id a record keeps into the category of the store (nil
// and unknown ids give "No Category"); with a type, a category that does not
// allow that kind of record shows as "No Category" too. The reversible form
// turns a chosen category back into its unique id.
//
// The store makes one of each (type 0 and each kind, both forms) and hands
// them out; the transformer reads the store it was made for.
class WABCategoryValueTransformer : public platform::ValueTransformer
{
public:
    WABCategoryValueTransformer(const WABCategoryController *store, qint16 type, bool reversible);

    qint16 type() const { return m_type; }

    // A QObject pointer to the WABCategory.
    QVariant transformedValue(const QVariant &uniqueId) const override;
    bool allowsReverseTransformation() const override { return m_reversible; }
    // The category's unique id.
    QVariant reverseTransformedValue(const QVariant &category) const override;

private:
    const WABCategoryController *m_store;
    qint16 m_type;
    bool m_reversible;
};
