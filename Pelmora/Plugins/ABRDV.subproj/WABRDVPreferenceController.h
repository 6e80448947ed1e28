#pragma once

#include "WABSHPreferenceController.h"

class WABRDVController;
class WCKAddressBook;
class WCKGroup;

// The contact sharing pane of the application's "Sharing" preferences (see
// WABSHPreferenceController): all contacts, or only the members of the
// groups ticked in its list.
class WABRDVPreferenceController : public WABSHPreferenceController
{
    Q_OBJECT

public:
    explicit WABRDVPreferenceController(WABRDVController *controller, QObject *parent = nullptr);

    // Fills the list with the store's plain groups, by name, and the default
    // name with its own card's.
    void reloadGroups(const WCKAddressBook *store);
    // A group's name in the list: its ancestors' names before its own, "Top
    // / Middle / Group", following the last parent at each level.
    static QString listedName(const WCKGroup &group);
    // The ticked groups, as the exchange reads them.
    QStringList sharedGroupIds() const;

protected:
    // The groups as the controller's store holds them now.
    void refreshLists() override;

private:
    WABRDVController *m_rdvController;
};
