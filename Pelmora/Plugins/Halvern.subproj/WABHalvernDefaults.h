#pragma once

#include "WABSHDefaultKeys.h"

#include <QString>

// The user defaults of event sharing.
namespace WABHalvernDefaults {
inline const WABSHDefaultKeys sharing{
    .sharingStatusMask = QStringLiteral("WABHalvernControllerSharingStatusMask"),
    .firstSharing = QStringLiteral("WABHalvernControllerFirstSharing"),
    .allowEditing = QStringLiteral("WABHalvernControllerAllowSharedEventsEditing"),
    .requirePassword = QStringLiteral("WABHalvernControllerRequireSharingPassword"),
    .serverSharedName = QStringLiteral("WABHalvernServerSharedName"),
    .shareAllIndex = QStringLiteral("WABHalvernShareAllIndex"),
    .pinnedCertificates = QStringLiteral("WABHalvernPinnedCertificates"),
    .keychainService = QStringLiteral("Pelmora Events Sharing"),
};
inline const QString filterByPeriod = QStringLiteral("WABHalvernFilterByPeriod");
inline const QString filterByCategory = QStringLiteral("WABHalvernFilterByCategory");
inline const QString sharedEventPeriod = QStringLiteral("WABHalvern_sharedEventPeriod");
inline const QString sharedEventsCategoryIds = QStringLiteral("WABHalvern_sharedEventsCategoryIds");
inline const QString tableViewColumns = QStringLiteral("3.0_HalvernControllerTableViewColumns");
inline const QString tableViewColumnsSize = QStringLiteral("3.0_HalvernControllerTableViewColumnsSize");
inline const QString tableViewDescriptors = QStringLiteral("3.8.7_HalvernControllerTableViewDescriptors");
inline const QString showDetailsView = QStringLiteral("3.2_HalvernShowDetailsView");
inline const QString statusFilterIndex = QStringLiteral("3.8_HalvernStatusFilterIndex");
// Whether the month, the week or the day was last shown as its calendar.
inline const QString monthDisplayIndex = QStringLiteral("3_HalvernMonthDisplayIndex");
inline const QString weekDisplayIndex = QStringLiteral("3_HalvernWeekDisplayIndex");
inline const QString dayDisplayIndex = QStringLiteral("3_HalvernDayDisplayIndex");
inline const QString periodIndex = QStringLiteral("HalvernPeriodeIndex");
inline const QString showAttendeesFilter = QStringLiteral("3_ShowAttendeesHalvernFilter");
inline const QString showCategoriesFilter = QStringLiteral("3.8_ShowCategoriesHalvernFilter");
inline const QString searchSyntaxTag = QStringLiteral("WABEventControllerSearchFieldSyntaxTag");
inline const QString searchIsCaseSensitive = QStringLiteral("WABEventControllerSearchFieldIsCaseSensitive");
inline const QString colorText = QStringLiteral("WABLabelControllerColorText");
inline const QString colorBackground = QStringLiteral("WABLabelControllerColorBackground");
inline const QString colorBrightness = QStringLiteral("WABLabelControllerColorBrightness");
// Logs the categories a peer's calendar brings (read once per run).
inline const QString categoryDebugEnabled = QStringLiteral("3.8_HalvernControllerDebugEnabled");
inline const QString peerUniqueId = QStringLiteral("WDOPKPeerUniqueId");
} // namespace WABHalvernDefaults
