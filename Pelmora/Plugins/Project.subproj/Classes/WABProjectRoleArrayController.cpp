#include "WABProjectRoleArrayController.h"

#include "WABProjectLabels.h"
#include "WABProjectPersonRole.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"

WABProjectRoleArrayController::WABProjectRoleArrayController(QObject *parent)
    : platform::ArrayController(parent)
{
    setEntityName(QStringLiteral("ContactRole"));
}

WABProjectPersonRole *WABProjectRoleArrayController::newObject()
{
    platform::ManagedObjectContext *context = managedObjectContext();
    auto *role = context ? context->insertNewObject<WABProjectPersonRole>(QStringLiteral("ContactRole")) : nullptr;
    if (!role)
        return nullptr;
    if (m_store)
        context->assignObjectToPersistentStore(role, m_store);
    role->setSummary(WABProjectLocalizedString(QStringLiteral("New Role")));
    return role;
}

bool WABProjectRoleArrayController::fetchWithRequest(const platform::FetchRequest &request, bool merge,
                                                     platform::ObjectStoreError *error)
{
    platform::FetchRequest restricted = request;
    if (m_store)
        restricted.affectedStores = {m_store};
    return platform::ArrayController::fetchWithRequest(restricted, merge, error);
}
