#pragma once

#include "WABSHDefaultKeys.h"

#include <QString>

// The user defaults of contact sharing.
namespace WABRDVDefaults {
inline const WABSHDefaultKeys sharing{
    .sharingStatusMask = QStringLiteral("WABRDVControllerSharingStatusMask"),
    .firstSharing = QStringLiteral("WABRDVControllerFirstSharing"),
    .allowEditing = QStringLiteral("WABRDVControllerAllowSharedAddressBookEditing"),
    .requirePassword = QStringLiteral("WABRDVControllerRequireSharingPassword"),
    .serverSharedName = QStringLiteral("ServerSharedName"),
    .shareAllIndex = QStringLiteral("ShareAllIndex"),
    .pinnedCertificates = QStringLiteral("WABRDVPinnedCertificates"),
    .keychainService = QStringLiteral("Pelmora Contacts Sharing"),
};
// Older keys, read only when the status mask is absent.
inline const QString shareOwnAB = QStringLiteral("ShareOwnAB");
inline const QString scanSharedAB = QStringLiteral("ScanSharedAB");
// The unique ids of the chosen groups.
inline const QString sharedGroupIds = QStringLiteral("RDVSharedGroups");
inline const QString tableViewColumns = QStringLiteral("3.0_RDVContactTableViewColumns");
inline const QString tableViewColumnsSize = QStringLiteral("3.0_RDVContactTableViewColumnsSize");
inline const QString tableViewHighlightedColumn = QStringLiteral("3.0_RDVContactTableViewHighlightedColumn");
inline const QString tableViewOrder = QStringLiteral("RDVContactTableViewOrder");
} // namespace WABRDVDefaults
