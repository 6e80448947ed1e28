#pragma once

#include <QString>

// The user defaults of contact sharing.
namespace WABRDVDefaults {
inline const QString sharingStatusMask = QStringLiteral("WABRDVControllerSharingStatusMask");
// Older keys, read only when the status mask is absent.
inline const QString shareOwnAB = QStringLiteral("ShareOwnAB");
inline const QString scanSharedAB = QStringLiteral("ScanSharedAB");
inline const QString serverSharedName = QStringLiteral("ServerSharedName");
inline const QString firstSharing = QStringLiteral("WABRDVControllerFirstSharing");
inline const QString allowSharedAddressBookEditing = QStringLiteral("WABRDVControllerAllowSharedAddressBookEditing");
inline const QString requireSharingPassword = QStringLiteral("WABRDVControllerRequireSharingPassword");
// 0: the whole address book; 1: the chosen groups; anything else: nothing.
inline const QString shareAllIndex = QStringLiteral("ShareAllIndex");
// The unique ids of the chosen groups.
inline const QString sharedGroupIds = QStringLiteral("RDVSharedGroups");
inline const QString tableViewColumns = QStringLiteral("3.0_RDVContactTableViewColumns");
inline const QString tableViewColumnsSize = QStringLiteral("3.0_RDVContactTableViewColumnsSize");
inline const QString tableViewHighlightedColumn = QStringLiteral("3.0_RDVContactTableViewHighlightedColumn");
inline const QString tableViewOrder = QStringLiteral("RDVContactTableViewOrder");
// Peer id -> hexadecimal SHA-256 of the certificate its remembered password goes with.
inline const QString pinnedCertificates = QStringLiteral("WABRDVPinnedCertificates");
// The keychain service of the sharing passwords.
inline const QString keychainService = QStringLiteral("Pelmora Contacts Sharing");
} // namespace WABRDVDefaults
