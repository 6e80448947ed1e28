#include "WABProjectRolesSession.h"

#include "WABProjectLocalModel.h"
#include "WABProjectRoleArrayController.h"

#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectPersonRole.h"

#include "WCKGlobals.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QSet>

using namespace platform;

WABProjectRolesSession::WABProjectRolesSession(WABProjectLocalModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    WABProjectLocalManager *store = model ? model->projectManager() : nullptr;
    if (!store)
        return;
    m_context = std::make_unique<ManagedObjectContext>(store->persistentStoreCoordinator());
    m_roles = std::make_unique<WABProjectRoleArrayController>();
    m_roles->setManagedObjectContext(m_context.get());
    m_roles->setPrimaryStore(store->primaryStore());
    m_roles->setSortDescriptors({SortDescriptor(QStringLiteral("summary"), true, SortDescriptor::LocalizedCaseInsensitive)});
    ObjectStoreError error;
    if (!m_roles->fetchWithRequest(m_roles->defaultFetchRequest(), false, &error))
        log(QStringLiteral("WABProjectRolesSession - error during fetch:%1").arg(error.message));
    // The store's own context takes in what this one saves.
    connect(m_context.get(), &ManagedObjectContext::didSave, store->managedObjectContext(),
            &ManagedObjectContext::mergeChangesFromContextDidSaveNotification);
}

WABProjectRolesSession::~WABProjectRolesSession() = default;

QList<WABProjectPersonRole *> WABProjectRolesSession::roles() const
{
    QList<WABProjectPersonRole *> list;
    if (!m_roles)
        return list;
    for (const QVariant &value : m_roles->arrangedObjects()) {
        if (auto *role = qobject_cast<WABProjectPersonRole *>(value.value<QObject *>()))
            list.append(role);
    }
    return list;
}

WABProjectPersonRole *WABProjectRolesSession::addRole()
{
    WABProjectPersonRole *role = m_roles ? m_roles->newObject() : nullptr;
    if (role)
        m_roles->addObject(QVariant::fromValue(static_cast<QObject *>(role)));
    return role;
}

QStringList WABProjectRolesSession::defaultRoleNames()
{
    QStringList names;
    for (const QString &label : {kWCKAdministrationRoleLabel, kWCKCompetitorRoleLabel, kWCKCreativeRoleLabel,
                                 kWCKEngineeringRoleLabel, kWCKExecutiveRoleLabel, kWCKITRoleLabel,
                                 kWCKMarketingRoleLabel, kWCKParticipantRoleLabel, kWCKProductionRoleLabel,
                                 kWCKSalesRoleLabel, kWCKVendorRoleLabel})
        names.append(localizedString(label, QStringLiteral("WCKStrings")));
    return names;
}

int WABProjectRolesSession::addDefaultRoles()
{
    if (!m_roles)
        return 0;
    QSet<QString> present;
    for (WABProjectPersonRole *role : roles())
        present.insert(role->summary());
    int added = 0;
    for (const QString &name : defaultRoleNames()) {
        if (present.contains(name))
            continue;
        if (WABProjectPersonRole *role = addRole()) {
            role->setSummary(name);
            present.insert(name);
            ++added;
        }
    }
    return added;
}

bool WABProjectRolesSession::renameRole(WABProjectPersonRole *role, const QString &name)
{
    if (!role || !isValidName(name))
        return false;
    role->setSummary(name);
    return true;
}

bool WABProjectRolesSession::commit()
{
    if (!m_context)
        return false;
    ObjectStoreError error;
    if (!m_context->save(&error)) {
        // Told to the user; the sheet stays open with what was typed.
        log(QStringLiteral("%1 - an error occured during save:%2\n%3")
                .arg(QStringLiteral("WABProjectRolesSession::commit"), error.message, error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
        return false;
    }
    return true;
}

void WABProjectRolesSession::discard()
{
    if (m_context)
        m_context->rollback();
}
