#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class WABProjectLocalModel;
class WABProjectPersonRole;
class WABProjectRoleArrayController;
namespace platform {
class ManagedObjectContext;
}

// One use of the roles sheet. The roles are edited in a scratch context of
// the project store, so the sheet's Cancel drops only what was done in the
// sheet, never other unsaved changes of the store's own context; OK saves
// the scratch context and the store's context takes the saved roles in.
class WABProjectRolesSession : public QObject
{
    Q_OBJECT
public:
    explicit WABProjectRolesSession(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectRolesSession() override;

    bool isUsable() const { return m_context != nullptr; }
    // The sheet's table: the roles of the store's file, sorted by name.
    WABProjectRoleArrayController *rolesController() const { return m_roles.get(); }
    QList<WABProjectPersonRole *> roles() const;

    // A role named "New Role", added to the table.
    WABProjectPersonRole *addRole();
    // The default roles of a new store that the table lacks by name; the
    // number added.
    int addDefaultRoles();
    static QStringList defaultRoleNames();
    // A role's name may not be empty.
    static bool isValidName(const QString &name) { return !name.isEmpty(); }
    // False (and nothing renamed) for an empty name.
    bool renameRole(WABProjectPersonRole *role, const QString &name);

    // OK: saves the roles; false when the save failed (the sheet stays).
    bool commit();
    // Cancel: forgets the sheet's changes.
    void discard();

private:
    WABProjectLocalModel *m_model;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    std::unique_ptr<WABProjectRoleArrayController> m_roles;
};
