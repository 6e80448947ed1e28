#pragma once

#include "WABArrayController.h"
#include "WABCategorySortDescriptor.h"
#include "WABFilterRows.h"

// The array controller of a task or event filter list. Rows are sorted by
// "order" descending, "reference" descending and "name"; the category rows
// (order 2) are then gathered into one block, in the category store's order
// for tasks (type 4) or events (type 16), ties by name, where the first of
// them would have stood.
class WABFilterArrayController : public WABArrayController
{
    Q_OBJECT

public:
    explicit WABFilterArrayController(WABFilterKind kind, QObject *parent = nullptr);
    ~WABFilterArrayController() override;

    const WABCategorySortDescriptor &categorySortDescriptor() const { return m_categorySortDescriptor; }

    // The rows in the list's order.
    QVariantList arrangeObjects(const QVariantList &objects) const;
    // Takes the rows arranged.
    void setContent(const QVariantList &content) override;
    // Arranges the rows again (a category was moved or renamed).
    void rearrange();

private:
    WABCategorySortDescriptor m_categorySortDescriptor;
};

// The kinds the task and event filter panes make.
class WABTaskFilterArrayController : public WABFilterArrayController
{
    Q_OBJECT

public:
    explicit WABTaskFilterArrayController(QObject *parent = nullptr)
        : WABFilterArrayController(WABFilterKind::Tasks, parent)
    {
    }
};

class WABEventFilterArrayController : public WABFilterArrayController
{
    Q_OBJECT

public:
    explicit WABEventFilterArrayController(QObject *parent = nullptr)
        : WABFilterArrayController(WABFilterKind::Events, parent)
    {
    }
};
