#pragma once

#include "WABCategorySortDescriptor.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/ui/ArrayController.h"

// The array controller of the project filter list. Its rows are sorted by
// its own row descriptors; the category filters (order 2) are then gathered
// into one block, in the category store's order (then by name), at the
// place of the first of them.
class WABProjectFilterArrayController : public platform::ArrayController
{
    Q_OBJECT

public:
    explicit WABProjectFilterArrayController(QObject *parent = nullptr);
    ~WABProjectFilterArrayController() override;

    const WABCategorySortDescriptor &categorySortDescriptor() const { return m_categorySortDescriptor; }
    QList<platform::SortDescriptor> rowSortDescriptors() const { return m_rowSortDescriptors; }
    void setRowSortDescriptors(const QList<platform::SortDescriptor> &descriptors);

    // The rows in the list's order.
    QVariantList arrangeObjects(const QVariantList &objects) const;
    // Takes the rows and shows them arranged; rearrange() arranges them again.
    void setContent(const QVariantList &content) override;
    void rearrange();
    QVariantList rows() const { return m_rows; }

private:
    WABCategorySortDescriptor m_categorySortDescriptor;
    QList<platform::SortDescriptor> m_rowSortDescriptors;
    QVariantList m_rows;
};
