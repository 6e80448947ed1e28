#include "WFKFetchingOperation.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QThread>

using namespace platform;

struct WFKFetchingOperation::Private
{
    std::shared_ptr<PersistentStoreCoordinator> sharedPSC;
    ContextFactory MOCClass;
    FetchRequest fetchRequest;
    WFKFetchingOperationDelegate *delegate = nullptr;
    QPointer<QThread> delegateThread;
    // Lives on the delegate thread; callbacks are queued to it.
    std::unique_ptr<QObject> trampoline;
    std::unique_ptr<ManagedObjectContext> threadedMoc;
    void *context = nullptr;
};

WFKFetchingOperation::WFKFetchingOperation(std::shared_ptr<PersistentStoreCoordinator> sharedPSC, ContextFactory MOCClass,
                                           const FetchRequest &fetchRequest, WFKFetchingOperationDelegate *delegate,
                                           void *context)
    : d(std::make_unique<Private>())
{
    setAutoDelete(false);
    if (!MOCClass || !sharedPSC) {
        platform::log(QStringLiteral("Invalid parameter not satisfying: %1")
                          .arg(QStringLiteral("MOCClass!=Nil && sharedPSC != nil && fetchRequest != nil")));
    }
    d->sharedPSC = std::move(sharedPSC);
    d->MOCClass = std::move(MOCClass);
    d->fetchRequest = fetchRequest;
    d->context = context;
    setDelegate(delegate);
}

WFKFetchingOperation::~WFKFetchingOperation() = default;

void WFKFetchingOperation::setDelegate(WFKFetchingOperationDelegate *delegate)
{
    d->delegate = delegate;
    setDelegateThread(QThread::currentThread());
}

void WFKFetchingOperation::setDelegateThread(QThread *thread)
{
    d->delegateThread = thread;
    // The callbacks are queued to an object of the delegate thread.
    d->trampoline = std::make_unique<QObject>();
    if (thread && thread != QThread::currentThread())
        d->trampoline->moveToThread(thread);
}

const WFKFetchingOperation::ContextFactory &WFKFetchingOperation::MOCClass() const
{
    return d->MOCClass;
}

void WFKFetchingOperation::setMOCClass(ContextFactory MOCClass)
{
    d->MOCClass = std::move(MOCClass);
}

void WFKFetchingOperation::setSharedPSC(std::shared_ptr<PersistentStoreCoordinator> sharedPSC)
{
    d->sharedPSC = std::move(sharedPSC);
}

void WFKFetchingOperation::setFetchRequest(const FetchRequest &fetchRequest)
{
    d->fetchRequest = fetchRequest;
}

void WFKFetchingOperation::setThreadedMoc(std::unique_ptr<ManagedObjectContext> threadedMoc)
{
    d->threadedMoc = std::move(threadedMoc);
}

WFKFetchingOperationDelegate *WFKFetchingOperation::delegate() const
{
    return d->delegate;
}

QThread *WFKFetchingOperation::delegateThread() const
{
    return d->delegateThread;
}

const std::shared_ptr<PersistentStoreCoordinator> &WFKFetchingOperation::sharedPSC() const
{
    return d->sharedPSC;
}

const FetchRequest &WFKFetchingOperation::fetchRequest() const
{
    return d->fetchRequest;
}

ManagedObjectContext *WFKFetchingOperation::threadedMoc() const
{
    return d->threadedMoc.get();
}

bool WFKFetchingOperation::isValid() const
{
    return d->MOCClass && d->sharedPSC;
}

void WFKFetchingOperation::onDelegateThread(const std::function<void()> &call)
{
    if (!d->delegate || !d->delegateThread)
        return;
    if (QThread::currentThread() == d->delegateThread)
        call();
    else
        QMetaObject::invokeMethod(d->trampoline.get(), call, Qt::BlockingQueuedConnection);
}

void WFKFetchingOperation::run()
{
    if (!isValid())
        return;
    d->threadedMoc = d->MOCClass(d->sharedPSC);
    if (!d->threadedMoc) {
        // No context to fetch in: the delegate still hears how the run
        // ended, so a caller waiting for the outcome is not left waiting.
        onDelegateThread([&] { d->delegate->fetchingOperationDidFailToFetch(this, d->fetchRequest, nullptr, d->context); });
        return;
    }
    ManagedObjectContext *moc = d->threadedMoc.get();
    onDelegateThread([&] { d->delegate->fetchingOperationWillUseContext(this, moc, d->fetchRequest, d->context); });

    ObjectStoreError error;
    QVariantList results;
    bool ok = true;
    if (d->fetchRequest.resultType == FetchResultType::ManagedObjects) {
        const QList<ManagedObject *> objects = moc->executeFetchRequest(d->fetchRequest, &error);
        ok = !error.isError() && moc->obtainPermanentIDsForObjects(objects, &error);
        if (ok) {
            for (ManagedObject *object : objects)
                results.append(QVariant::fromValue(object->objectID()));
        }
    } else {
        results = moc->executeFetchRequestResults(d->fetchRequest, &error);
        ok = !error.isError();
    }
    if (ok) {
        onDelegateThread([&] { d->delegate->fetchingOperationDidReturnObjectIDs(this, results, d->fetchRequest, d->context); });
    } else {
        onDelegateThread([&] { d->delegate->fetchingOperationDidFailToFetch(this, d->fetchRequest, &error, d->context); });
    }
}
