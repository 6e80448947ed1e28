#pragma once

#include "platform/foundation/Predicate.h"

#include <QList>
#include <QString>

class WBRKCalendarElement;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
} // namespace platform

// The rows of the invitation lists, fetched from a store's context: the
// events or tasks of `entity` that match, from the given stores, newest
// stamp first. A failed fetch lists nothing and is logged; with an `origin`
// (the list's class and operation) it is also shown to the user.
namespace WABInvitationFetch {

struct Origin
{
    QString className;
    QString operation;
};

QList<WBRKCalendarElement *> newestFirst(platform::ManagedObjectContext *context, const QString &entity,
                                         const platform::Predicate &predicate,
                                         const QList<platform::PersistentStore *> &stores, const Origin &origin = {});

} // namespace WABInvitationFetch
