#pragma once

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QPointer>
#include <QRunnable>
#include <QVariantList>

#include <functional>
#include <memory>

class QThread;
class WFKFetchingOperation;

namespace platform {
class ManagedObjectContext;
class PersistentStoreCoordinator;
} // namespace platform

// Receives the outcome of a WFKFetchingOperation on the thread that set it as
// delegate. Exactly one of the two final callbacks arrives per run; a context
// factory that makes no context fails the run with a null error.
class WFKFetchingOperationDelegate
{
public:
    virtual ~WFKFetchingOperationDelegate() = default;
    // The results: object IDs (as QVariant of platform::ManagedObjectID) for
    // an object fetch, otherwise what the fetch answered (IDs, a count).
    virtual void fetchingOperationDidReturnObjectIDs(WFKFetchingOperation *operation, const QVariantList &results,
                                                     const platform::FetchRequest &request, void *context) = 0;
    // error may be null.
    virtual void fetchingOperationDidFailToFetch(WFKFetchingOperation *operation, const platform::FetchRequest &request,
                                                 const platform::ObjectStoreError *error, void *context) = 0;
    // Optional: called before the fetch, with the worker waiting, so the
    // delegate may set up the private context.
    virtual void fetchingOperationWillUseContext(WFKFetchingOperation *operation, platform::ManagedObjectContext *moc,
                                                 const platform::FetchRequest &request, void *context)
    {
        Q_UNUSED(operation);
        Q_UNUSED(moc);
        Q_UNUSED(request);
        Q_UNUSED(context);
    }
};

// Runs one fetch on a worker (QThreadPool) with a private context over the
// store's shared coordinator and hands back object IDs on the delegate's
// thread, which must run its event loop; the worker waits for each callback.
class WFKFetchingOperation : public QRunnable
{
public:
    // Makes the private context (a subclass of the caller's choice).
    using ContextFactory = std::function<std::unique_ptr<platform::ManagedObjectContext>(
        std::shared_ptr<platform::PersistentStoreCoordinator>)>;

    // A missing factory or coordinator is a programming error: logged as
    // "Invalid parameter not satisfying: ..."; such an operation does nothing.
    WFKFetchingOperation(std::shared_ptr<platform::PersistentStoreCoordinator> sharedPSC, ContextFactory MOCClass,
                         const platform::FetchRequest &fetchRequest, WFKFetchingOperationDelegate *delegate,
                         void *context);
    ~WFKFetchingOperation() override;

    // Also makes the calling thread the delegate thread.
    void setDelegate(WFKFetchingOperationDelegate *delegate);
    WFKFetchingOperationDelegate *delegate() const;
    // The thread the callbacks are delivered on; it must run its event loop.
    QThread *delegateThread() const;
    void setDelegateThread(QThread *thread);
    const ContextFactory &MOCClass() const;
    void setMOCClass(ContextFactory MOCClass);
    const std::shared_ptr<platform::PersistentStoreCoordinator> &sharedPSC() const;
    void setSharedPSC(std::shared_ptr<platform::PersistentStoreCoordinator> sharedPSC);
    const platform::FetchRequest &fetchRequest() const;
    void setFetchRequest(const platform::FetchRequest &fetchRequest);
    // The private context: made when the operation runs, kept until the
    // operation is destroyed.
    platform::ManagedObjectContext *threadedMoc() const;
    void setThreadedMoc(std::unique_ptr<platform::ManagedObjectContext> threadedMoc);
    // Whether the operation has a context factory and a coordinator to run with.
    bool isValid() const;

    void run() override;

private:
    void onDelegateThread(const std::function<void()> &call);

    struct Private;
    std::unique_ptr<Private> d;
};
