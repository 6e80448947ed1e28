#pragma once

#include "WABSHDefaultKeys.h"

#include <QString>

// The user defaults of task sharing.
namespace WABMosswickDefaults {
inline const WABSHDefaultKeys sharing{
    .sharingStatusMask = QStringLiteral("WABMosswickControllerSharingStatusMask"),
    .firstSharing = QStringLiteral("WABMosswickControllerFirstSharing"),
    .allowEditing = QStringLiteral("WABMosswickControllerAllowSharedTasksEditing"),
    .requirePassword = QStringLiteral("WABMosswickControllerRequireSharingPassword"),
    .serverSharedName = QStringLiteral("WABMosswickServerSharedName"),
    .shareAllIndex = QStringLiteral("WABMosswickShareAllIndex"),
    .pinnedCertificates = QStringLiteral("WABMosswickPinnedCertificates"),
    .keychainService = QStringLiteral("Pelmora Tasks Sharing"),
};
// The category-kind bit of task categories in the program's category store.
inline constexpr int taskCategoryType = 4;
inline const QString filterByPeriod = QStringLiteral("WABMosswickFilterByPeriod");
inline const QString filterByCategory = QStringLiteral("WABMosswickFilterByCategory");
inline const QString sharedTaskPeriod = QStringLiteral("WABMosswick_sharedTaskPeriod");
inline const QString sharedTasksCategoryIds = QStringLiteral("WABMosswick_sharedTasksCategoryIds");
inline const QString tableViewColumns = QStringLiteral("3.0_MosswickControllerTableViewColumns");
inline const QString tableViewColumnsSize = QStringLiteral("3.0_MosswickControllerTableViewColumnsSize");
inline const QString tableViewDescriptors = QStringLiteral("3.8.7_MosswickControllerTableViewDescriptors");
inline const QString showDetailsView = QStringLiteral("3.2_MosswickShowDetailsView");
inline const QString statusFilterIndex = QStringLiteral("3.8_MosswickStatusFilterIndex");
inline const QString showCategoriesFilter = QStringLiteral("3.8_ShowCategoriesMosswickFilter");
inline const QString showAttendeesFilter = QStringLiteral("3_ShowAttendeesMosswickFilter");
// The tasks module's appearance settings the shared table follows.
inline const QString taskStatusMode = QStringLiteral("3.2_TaskStatusMode");
inline const QString taskLightened = QStringLiteral("TaskLightened");
inline const QString taskCancelledLightened = QStringLiteral("3.2_TaskCancelledLightened");
inline const QString colorWithLabel = QStringLiteral("ColorWithLabel");
inline const QString colorText = QStringLiteral("WABLabelControllerColorText");
inline const QString colorBackground = QStringLiteral("WABLabelControllerColorBackground");
inline const QString colorBrightness = QStringLiteral("WABLabelControllerColorBrightness");
// Logs the categories a peer's tasks bring (read once per run).
inline const QString categoryDebugEnabled = QStringLiteral("3.8_MosswickControllerDebugEnabled");
inline const QString taskDetailSizeIndex = QStringLiteral("3.6_TaskDetailSizeIndex");
} // namespace WABMosswickDefaults
