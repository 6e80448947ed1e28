#pragma once

#include <QString>

// The user defaults of task sharing.
namespace WABMosswickDefaults {
inline const QString sharingStatusMask = QStringLiteral("WABMosswickControllerSharingStatusMask");
inline const QString firstSharing = QStringLiteral("WABMosswickControllerFirstSharing");
inline const QString allowSharedTasksEditing = QStringLiteral("WABMosswickControllerAllowSharedTasksEditing");
inline const QString requireSharingPassword = QStringLiteral("WABMosswickControllerRequireSharingPassword");
inline const QString serverSharedName = QStringLiteral("WABMosswickServerSharedName");
inline const QString shareAllIndex = QStringLiteral("WABMosswickShareAllIndex");
inline const QString filterByPeriod = QStringLiteral("WABMosswickFilterByPeriod");
inline const QString filterByCategory = QStringLiteral("WABMosswickFilterByCategory");
inline const QString sharedTaskPeriod = QStringLiteral("WABMosswick_sharedTaskPeriod");
inline const QString sharedTasksCategoryIds = QStringLiteral("WABMosswick_sharedTasksCategoryIds");
inline const QString tableViewColumns = QStringLiteral("3.0_MosswickControllerTableViewColumns");
inline const QString tableViewColumnsSize = QStringLiteral("3.0_MosswickControllerTableViewColumnsSize");
inline const QString tableViewDescriptors = QStringLiteral("3.8.7_MosswickControllerTableViewDescriptors");
inline const QString showDetailsView = QStringLiteral("3.2_MosswickShowDetailsView");
// Peer id -> hexadecimal SHA-256 of the certificate its remembered password goes with.
inline const QString pinnedCertificates = QStringLiteral("WABMosswickPinnedCertificates");
// The keychain service of the sharing passwords.
inline const QString keychainService = QStringLiteral("Pelmora Tasks Sharing");
} // namespace WABMosswickDefaults
