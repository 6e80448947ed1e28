#pragma once

#include "WABTaskSourceRows.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// What the task and event source lists ask of the projects module and of
// the subscription plug-in, both found by class name ("WABProjectLocalModel",
// "WABSubscribeModel", "WABSubscribeManager"); nothing without them.
namespace WABSourceListProjects {

// The project resources of the records of `entity` ("Task" or "Event")
// with these unique ids, in active projects (box 0). The ids are bound
// values of the fetch, never text of the query.
QList<WABTaskSourceRows::ProjectResource> resourcesOf(const QString &entity, const QStringList &uniqueIds);

// Follows the saves of the project store: `changed` runs (in `receiver`'s
// thread) when a save inserts, changes or removes a resource of `entity`,
// or changes a project (renamed, completed, archived). `watched` keeps the
// context followed, so a second call for it does nothing.
void watch(QObject *receiver, QPointer<QObject> &watched, const QString &entity, std::function<void()> changed);

// "summary - description" of the project with that unique id; empty for none.
QString projectToolTip(const QString &projectId);

// The subscription plug-in's object for a subscription address (known by
// the address's last path component); null without the plug-in.
QObject *subscriptionFor(const QString &url);
// Its name; empty without the plug-in.
QString subscriptionName(const QString &url);
// What a subscription row shows of it: the plug-in's colour (from its
// hexadecimal "color" code; invalid without one) and whether it has a
// problem ("status" 3 or 4). Nothing without the plug-in or the subscription.
struct SubscriptionLook
{
    QColor color;
    bool problem = false;
};
std::optional<SubscriptionLook> subscriptionLook(const QString &url);
// Asks the plug-in's manager to refresh that subscription; false when
// there is no plug-in or no such subscription.
bool refreshSubscription(const QString &url);

} // namespace WABSourceListProjects
