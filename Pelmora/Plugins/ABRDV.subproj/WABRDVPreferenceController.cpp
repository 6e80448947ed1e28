#include "WABRDVPreferenceController.h"

#include "WABRDVController.h"
#include "WABRDVDefaults.h"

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
    s.stringsContext = QStringLiteral("RDVStrings");
    s.keychainService = D::keychainService;
    s.shareAllIndexKey = D::shareAllIndex;
    s.sharedCategoryIdsKey = D::sharedGroupIds;
    s.serverSharedNameKey = D::serverSharedName;
    s.allowEditingKey = D::allowSharedAddressBookEditing;
    s.requirePasswordKey = D::requireSharingPassword;
    s.listOnly = true;
    s.tabTitle = QT_TRANSLATE_NOOP("RDVStrings", "Contacts");
    s.defaultName = QT_TRANSLATE_NOOP("RDVStrings", "%1's Contacts");
    s.allowEditing = QT_TRANSLATE_NOOP("RDVStrings", "Allow connected people to edit my shared contacts");
    s.notActive = QT_TRANSLATE_NOOP("RDVStrings", "Contacts Sharing is not active.");
    s.lookShared = QT_TRANSLATE_NOOP("RDVStrings", "Look for shared contacts");
    s.shareAll = QT_TRANSLATE_NOOP("RDVStrings", "Share all contacts");
    s.shareOnly = QT_TRANSLATE_NOOP("RDVStrings", "Share only the groups:");
    s.groupTitle = QT_TRANSLATE_NOOP("RDVStrings", "Shared contacts");
    s.allActive = QT_TRANSLATE_NOOP("RDVStrings", "Sharing all contacts is active. Please stop sharing if you want to modify sharing settings.");
    s.someActive = QT_TRANSLATE_NOOP("RDVStrings", "Sharing some groups is active. Please stop sharing if you want to modify sharing settings.");
    s.startSharing = QT_TRANSLATE_NOOP("RDVStrings", "Start Contacts Sharing");
    s.stopSharing = QT_TRANSLATE_NOOP("RDVStrings", "Stop Contacts Sharing");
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
        rows.append({group->uniqueId(), group->valueForProperty(kABGroupNameProperty).toString()});
    setCategories(rows, QString());
    if (const WCKPersonPtr me = store ? store->me() : nullptr)
        setOwnerName(WABRDVController::ownerName(*me));
}

QStringList WABRDVPreferenceController::sharedGroupIds() const
{
    const QSet<QString> ids = selectedCategoryIds();
    return QStringList(ids.cbegin(), ids.cend());
}
