#include "WABDavLocalSide.h"

#include "WABDavCalendarSide.h"
#include "WABDavContactSide.h"
#include "WABDavContentMerge.h"
#include "WABDavSyncEngine.h"

#include "WBRKEventManager.h"
#include "WBRKTodoManager.h"

std::unique_ptr<WABDavLocalSide> WABDavLocalSide::make(WABDavCollection::Kind kind, const WABDavLocalStores &stores)
{
    switch (kind) {
    case WABDavCollection::Kind::Events:
        if (stores.events && stores.categories)
            return std::make_unique<WABDavCalendarSide>(stores.events, stores.categories);
        return nullptr;
    case WABDavCollection::Kind::Tasks:
        if (auto *tasks = qobject_cast<WBRKTodoManager *>(stores.tasks); tasks && stores.categories)
            return std::make_unique<WABDavCalendarSide>(tasks, stores.categories);
        return nullptr;
    case WABDavCollection::Kind::Contacts:
        if (stores.contacts)
            return std::make_unique<WABDavContactSide>(stores.contacts);
        return nullptr;
    }
    return nullptr;
}

QString WABDavLocalSide::uidOf(const QByteArray &body)
{
    return WABDavContentMerge::firstValue(body, "UID");
}

QByteArray WABDavLocalSide::withNewIdentity(const QByteArray &body, const QString &uid, const QString &titleSuffix)
{
    return WABDavContentMerge::withIdentity(body, uid, titleSuffix);
}
