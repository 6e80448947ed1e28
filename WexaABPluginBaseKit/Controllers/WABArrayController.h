#pragma once

#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/ArrayController.h"

#include <QHash>
#include <QList>
#include <QVariantList>

#include <functional>
#include <optional>

class QAbstractItemView;
class QMimeData;

namespace platform {
class PersistentStore;
}

class WABArrayController;

// What the browser or filter controller that owns a WABArrayController
// answers. A callback left at its default counts as not answered: fetches
// then run on every store, and the drag-and-drop calls refuse.
class WABArrayMainController
{
public:
    enum class DropOperation { On, Above };

    virtual ~WABArrayMainController() = default;

    // The stores every fetch is limited to; nothing: no limit.
    virtual std::optional<QList<platform::PersistentStore *>> affectedStores() const { return std::nullopt; }
    // Last chance to change a fetch request before it runs.
    virtual void arrayControllerWillFetch(WABArrayController *controller, platform::FetchRequest &request,
                                          bool merge)
    {
        Q_UNUSED(controller) Q_UNUSED(request) Q_UNUSED(merge)
    }
    // After every accepted change of content.
    virtual void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content)
    {
        Q_UNUSED(controller) Q_UNUSED(content)
    }

    // The table's drag-and-drop data-source calls.
    virtual bool tableViewAcceptDrop(QAbstractItemView *table, const QMimeData *info, int row,
                                     DropOperation operation)
    {
        Q_UNUSED(table) Q_UNUSED(info) Q_UNUSED(row) Q_UNUSED(operation)
        return false;
    }
    virtual Qt::DropAction tableViewValidateDrop(QAbstractItemView *table, const QMimeData *info, int row,
                                                 DropOperation operation)
    {
        Q_UNUSED(table) Q_UNUSED(info) Q_UNUSED(row) Q_UNUSED(operation)
        return Qt::IgnoreAction;
    }
    virtual bool tableViewWriteRowsWithIndexes(QAbstractItemView *table, const QList<int> &rows,
                                               QMimeData *pasteboard)
    {
        Q_UNUSED(table) Q_UNUSED(rows) Q_UNUSED(pasteboard)
        return false;
    }
};

// The array controller behind the browsers' record lists. Every fetch is
// limited to the stores its main controller names, a fetch can run at once
// instead of on the next event-loop pass, and while a fetch is on its way
// content handed in is dropped, so a stale array cannot replace the result.
class WABArrayController : public platform::ArrayController
{
    Q_OBJECT

public:
    explicit WABArrayController(QObject *parent = nullptr);
    ~WABArrayController() override;

    // Not owned; the owner clears it before it goes.
    WABArrayMainController *mainController() const { return m_mainController; }
    void setMainController(WABArrayMainController *controller) { m_mainController = controller; }

    // Clears the immediate flag, then sets the predicate.
    void setFetchPredicate(const platform::Predicate &predicate) override;
    // Every later fetch() runs at once while the flag stays set.
    void setFetchPredicate(const platform::Predicate &predicate, bool fetchImmediatly);
    bool shouldFetchImmediatly() const { return m_shouldFetchImmediatly; }
    bool shouldBlockSetContent() const { return m_shouldBlockSetContent; }

    bool fetch() override;
    bool fetchWithRequest(const platform::FetchRequest &request, bool merge,
                          platform::ObjectStoreError *error) override;
    void setContent(const QVariantList &content) override;
    // Lets go of the content and of the context it came from (the store is
    // going): the content becomes empty at once, even while a fetch is on
    // its way, and that fetch finds no context.
    void forgetContent();

    bool tableViewAcceptDrop(QAbstractItemView *table, const QMimeData *info, int row,
                             WABArrayMainController::DropOperation operation);
    Qt::DropAction tableViewValidateDrop(QAbstractItemView *table, const QMimeData *info, int row,
                                         WABArrayMainController::DropOperation operation);
    bool tableViewWriteRowsWithIndexes(QAbstractItemView *table, const QList<int> &rows, QMimeData *pasteboard);

    // Keys whose order is not that of their values (dates close enough to
    // count as equal, categories in the user's order): a sort descriptor on
    // such a key compares the objects themselves with the comparison made
    // for the sort, in the descriptor's direction (<0, 0, >0).
    using ObjectComparison = std::function<int(const QVariant &a, const QVariant &b)>;
    using KeyOrder = std::function<ObjectComparison(bool ascending)>;
    void setKeyOrder(const QString &key, KeyOrder order);

protected:
    QVariantList sortObjects(const QVariantList &objects,
                             const QList<platform::SortDescriptor> &descriptors) const override;

private:
    QHash<QString, KeyOrder> m_keyOrders;
    bool m_shouldBlockSetContent = false;
    bool m_shouldFetchImmediatly = false;
    WABArrayMainController *m_mainController = nullptr;
};

// Named kinds for the task, event and project browsers.
class WABTaskArrayController : public WABArrayController
{
    Q_OBJECT
public:
    using WABArrayController::WABArrayController;
};

class WABEventArrayController : public WABTaskArrayController
{
    Q_OBJECT
public:
    using WABTaskArrayController::WABTaskArrayController;
};

class WABProjectArrayController : public WABArrayController
{
    Q_OBJECT
public:
    using WABArrayController::WABArrayController;
};
