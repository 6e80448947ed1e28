#include "WABSourceListProjects.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/HexColor.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QUrl>

#include <algorithm>

namespace WABSourceListProjects {

namespace {

WABProjectLocalManager *projectManager()
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    return model ? model->projectManager() : nullptr;
}

} // namespace

QList<WABTaskSourceRows::ProjectResource> resourcesOf(const QString &entity, const QStringList &uniqueIds)
{
    QList<WABTaskSourceRows::ProjectResource> resources;
    WABProjectLocalManager *manager = projectManager();
    if (!manager || uniqueIds.isEmpty())
        return resources;
    for (platform::ManagedObject *object : manager->findResourcesWithUniqueIds(entity, uniqueIds)) {
        const auto *resource = qobject_cast<WABProjectResource *>(object);
        const WABProjectStep *step = resource ? resource->step() : nullptr;
        const WABProject *project = step ? step->project() : nullptr;
        if (!project || project->boxIndex() != 0)
            continue;
        resources << WABTaskSourceRows::ProjectResource{resource->uniqueId(), project->uniqueId(), project->summary(),
                                                        project->status()};
    }
    return resources;
}

void watch(QObject *receiver, QPointer<QObject> &watched, const QString &entity, std::function<void()> changed)
{
    WABProjectLocalManager *manager = projectManager();
    platform::ManagedObjectContext *context = manager ? manager->managedObjectContext() : nullptr;
    if (!context || context == watched)
        return;
    watched = context;
    QObject::connect(context, &platform::ManagedObjectContext::didSave, receiver,
                     [entity, changed = std::move(changed)](const platform::ContextNotification &notification) {
                         const auto has = [](const QList<platform::ManagedObjectID> &ids, const QString &name) {
                             return std::any_of(ids.begin(), ids.end(), [&name](const platform::ManagedObjectID &id) {
                                 return id.entityName() == name;
                             });
                         };
                         if (has(notification.insertedObjectIDs, entity) || has(notification.updatedObjectIDs, entity)
                             || has(notification.deletedObjectIDs, entity)
                             || has(notification.updatedObjectIDs, QStringLiteral("Project")))
                             changed();
                     });
}

QString projectToolTip(const QString &projectId)
{
    WABProjectLocalManager *manager = projectManager();
    const WABProject *project = manager && !projectId.isEmpty() ? manager->findProjectWithUniqueId(projectId) : nullptr;
    if (!project)
        return {};
    return QStringLiteral("%1 - %2").arg(project->summary(), project->textualDescription());
}

QObject *subscriptionFor(const QString &url)
{
    QObject *subscriptions = platform::ClassRegistry::sharedInstance(QStringLiteral("WABSubscribeModel"));
    QObject *subscription = nullptr;
    if (!subscriptions || url.isEmpty()
        || !QMetaObject::invokeMethod(subscriptions, "subscribeObjectForUniqueId", Qt::DirectConnection,
                                      Q_RETURN_ARG(QObject *, subscription), Q_ARG(QString, QUrl(url).fileName())))
        return nullptr;
    return subscription;
}

QString subscriptionName(const QString &url)
{
    QObject *subscription = subscriptionFor(url);
    return subscription ? subscription->property("name").toString() : QString();
}

std::optional<SubscriptionLook> subscriptionLook(const QString &url)
{
    const QObject *subscription = subscriptionFor(url);
    if (!subscription)
        return std::nullopt;
    const int status = subscription->property("status").toInt();
    return SubscriptionLook{platform::colorWithHexadecimalCode(subscription->property("color").toString()),
                            status == 3 || status == 4};
}

bool refreshSubscription(const QString &url)
{
    QObject *manager = platform::ClassRegistry::sharedInstance(QStringLiteral("WABSubscribeManager"));
    QObject *subscription = manager ? subscriptionFor(url) : nullptr;
    if (!subscription)
        return false;
    return QMetaObject::invokeMethod(manager, "refreshSubscribe", Qt::DirectConnection, Q_ARG(QObject *, subscription));
}

} // namespace WABSourceListProjects
