#include "WABArrayController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ObjectSort.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <algorithm>
#include <vector>

WABArrayController::WABArrayController(QObject *parent) : platform::ArrayController(parent) {}

WABArrayController::~WABArrayController() { m_mainController = nullptr; }

void WABArrayController::setFetchPredicate(const platform::Predicate &predicate)
{
    m_shouldFetchImmediatly = false;
    platform::ArrayController::setFetchPredicate(predicate);
}

void WABArrayController::setFetchPredicate(const platform::Predicate &predicate, bool fetchImmediatly)
{
    m_shouldFetchImmediatly = fetchImmediatly;
    platform::ArrayController::setFetchPredicate(predicate);
}

bool WABArrayController::fetch()
{
    m_shouldBlockSetContent = true;
    if (!m_shouldFetchImmediatly) {
        // A deferred fetch that cannot be asked for would never release the
        // block, and every later content would be lost.
        if (platform::ArrayController::fetch())
            return true;
        m_shouldBlockSetContent = false;
        return false;
    }

    if (platform::ManagedObjectContext *context = managedObjectContext())
        context->processPendingChanges();
    platform::ObjectStoreError error;
    if (fetchWithRequest(defaultFetchRequest(), false, &error))
        return true;
    m_shouldBlockSetContent = false; // a context-less fetch fails before clearing it
    platform::AlertRequest alert;
    alert.style = platform::AlertRequest::Style::Critical;
    alert.messageText = error.message;
    alert.informativeText = error.description();
    platform::Alert::show(alert, nullptr);
    platform::log(QStringLiteral("%1,%2 error during fetch:%3\n%4")
                      .arg(QString::fromLatin1(metaObject()->className()), QStringLiteral("fetch:"),
                           error.message, error.description()));
    return false;
}

bool WABArrayController::fetchWithRequest(const platform::FetchRequest &request, bool merge,
                                          platform::ObjectStoreError *error)
{
    platform::FetchRequest limited = request;
    if (m_mainController) {
        if (const auto stores = m_mainController->affectedStores())
            limited.affectedStores = *stores;
        m_mainController->arrayControllerWillFetch(this, limited, merge);
    }
    // The fetched objects become the content, which is arranged in this
    // controller's own order: without a fetch limit (which the order would
    // decide) the store need not sort them first.
    if (limited.fetchLimit == 0 && !sortDescriptors().isEmpty())
        limited.sortDescriptors.clear();
    m_shouldBlockSetContent = false;
    return platform::ArrayController::fetchWithRequest(limited, merge, error);
}

void WABArrayController::setContent(const QVariantList &content)
{
    if (m_shouldBlockSetContent)
        return;
    platform::ArrayController::setContent(content);
    if (m_mainController)
        m_mainController->arrayControllerContentDidChange(this, content);
}

void WABArrayController::forgetContent()
{
    setManagedObjectContext(nullptr);
    m_shouldBlockSetContent = false;
    setContent({});
}

bool WABArrayController::tableViewAcceptDrop(QAbstractItemView *table, const QMimeData *info, int row,
                                             WABArrayMainController::DropOperation operation)
{
    return m_mainController && m_mainController->tableViewAcceptDrop(table, info, row, operation);
}

Qt::DropAction WABArrayController::tableViewValidateDrop(QAbstractItemView *table, const QMimeData *info, int row,
                                                         WABArrayMainController::DropOperation operation)
{
    return m_mainController ? m_mainController->tableViewValidateDrop(table, info, row, operation)
                            : Qt::IgnoreAction;
}

bool WABArrayController::tableViewWriteRowsWithIndexes(QAbstractItemView *table, const QList<int> &rows,
                                                       QMimeData *pasteboard)
{
    return m_mainController && m_mainController->tableViewWriteRowsWithIndexes(table, rows, pasteboard);
}

void WABArrayController::setKeyOrder(const QString &key, KeyOrder order)
{
    if (order)
        m_keyOrders.insert(key, std::move(order));
    else
        m_keyOrders.remove(key);
    rearrangeObjects();
}

QVariantList WABArrayController::sortObjects(const QVariantList &objects,
                                             const QList<platform::SortDescriptor> &descriptors) const
{
    const bool special = std::any_of(descriptors.begin(), descriptors.end(), [this](const auto &descriptor) {
        return m_keyOrders.contains(descriptor.key);
    });
    if (!special)
        return platform::ArrayController::sortObjects(objects, descriptors);
    // Each comparison is made once for the whole sort (it may read a store);
    // the other keys' values are read once per object.
    std::vector<platform::ObjectComparison> comparisons;
    comparisons.reserve(std::size_t(descriptors.size()));
    for (const platform::SortDescriptor &descriptor : descriptors) {
        const KeyOrder order = m_keyOrders.value(descriptor.key);
        comparisons.push_back(order ? order(descriptor.ascending) : ObjectComparison());
    }
    return platform::sortedArray(objects, descriptors, comparisons);
}
