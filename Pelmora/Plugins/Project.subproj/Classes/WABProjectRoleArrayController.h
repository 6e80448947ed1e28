#pragma once

#include "platform/ui/ArrayController.h"

class WABProjectPersonRole;
namespace platform {
class PersistentStore;
}

// The contact roles of the project store's file, as the roles sheet lists
// them: fetches look only in that store (roles kept in memory never show) and
// a new role is named "New Role" and kept in the file.
class WABProjectRoleArrayController : public platform::ArrayController
{
    Q_OBJECT
public:
    explicit WABProjectRoleArrayController(QObject *parent = nullptr);

    // The store roles are fetched from and created in.
    void setPrimaryStore(platform::PersistentStore *store) { m_store = store; }
    platform::PersistentStore *primaryStore() const { return m_store; }

    // A new role in the context, not yet added to the content.
    WABProjectPersonRole *newObject();

    bool fetchWithRequest(const platform::FetchRequest &request, bool merge, platform::ObjectStoreError *error) override;

private:
    platform::PersistentStore *m_store = nullptr;
};
