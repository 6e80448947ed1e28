#include "WABRDVPreferenceController.h"

#include "WABRDVController.h"
#include "WABRDVDefaults.h"
#include "WABRDVStrings.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"

#include "platform/addressbook/ABGlobals.h"

#include <algorithm>

using namespace platform;

namespace {

WABSHPreferenceSettings rdvPaneSettings()
{
    namespace D = WABRDVDefaults;
    WABSHPreferenceSettings s;
    s.objectName = QStringLiteral("RDV_AddressBook");
    s.shareAllIndexKey = D::sharing.shareAllIndex;
    s.sharedCategoryIdsKey = D::sharedGroupIds;
    s.listOnly = true;
    // The exchange leaves out ids that name no group.
    s.keepsUnknownChosen = true;
    // A click on a group's row ticks or unticks it.
    s.rowClickToggles = true;
    s.nameRecords(QStringLiteral("contacts"), QStringLiteral("Contacts"));
    // Contacts are shared by group.
    s.shareOnly = rdvString("Share only the groups:");
    s.someActive = rdvString("Sharing some groups is active. Please stop sharing if you want to modify sharing settings.");
    return s;
}

} // namespace

WABRDVPreferenceController::WABRDVPreferenceController(WABRDVController *controller, QObject *parent)
    : WABSHPreferenceController(rdvPaneSettings(), controller, parent)
    , m_rdvController(controller)
{
}

void WABRDVPreferenceController::refreshLists()
{
    if (m_rdvController)
        reloadGroups(m_rdvController->observedAddressBook());
}

QString WABRDVPreferenceController::listedName(const WCKGroup &group)
{
    QString name = group.valueForProperty(kABGroupNameProperty).toString();
    QSet<QString> seen{group.uniqueId()};
    for (QList<WCKRecordPtr> parents = group.parentGroups(); !parents.isEmpty();) {
        const auto parent = std::dynamic_pointer_cast<WCKGroup>(parents.last());
        // A group among its own ancestors ends the walk.
        if (!parent || seen.contains(parent->uniqueId()))
            break;
        seen.insert(parent->uniqueId());
        name = QStringLiteral("%1 / %2").arg(parent->valueForProperty(kABGroupNameProperty).toString(), name);
        parents = parent->parentGroups();
    }
    return name;
}

void WABRDVPreferenceController::reloadGroups(const WCKAddressBook *store)
{
    QList<WCKGroupPtr> groups;
    if (store) {
        for (const WCKRecordPtr &record : store->groups())
            if (auto group = std::dynamic_pointer_cast<WCKGroup>(record); group && !group->isSmartGroup())
                groups.append(group);
    }
    std::sort(groups.begin(), groups.end(), [](const WCKGroupPtr &a, const WCKGroupPtr &b) { return a->compareGroupByName(*b) < 0; });
    QList<Category> rows;
    for (const WCKGroupPtr &group : std::as_const(groups))
        rows.append({group->uniqueId(), listedName(*group)});
    setCategories(rows, QString());
    if (const WCKPersonPtr me = store ? store->me() : nullptr)
        setOwnerName(WABSHPreferenceController::ownerName(*me));
}

QStringList WABRDVPreferenceController::sharedGroupIds() const
{
    const QSet<QString> ids = selectedCategoryIds();
    return QStringList(ids.cbegin(), ids.cend());
}
