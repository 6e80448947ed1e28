#pragma once

#include <QString>

#include <utility>

namespace platform {
class UserDefaults;
}

// The values of the Tasks preference pane and how they are stored: loaded
// into the pane, saved when the preferences window closes, reset to the
// defaults (also at the module's first start).
struct WABTaskPreferences
{
    static inline const QString badgeKey = QStringLiteral("TaskBadge");
    static inline const QString colorWithLabelKey = QStringLiteral("ColorWithLabel");
    static inline const QString deleteActivateKey = QStringLiteral("TaskDeleteActivate");
    static inline const QString deletePeriodKey = QStringLiteral("TaskDeletePeriod");
    static inline const QString overdueKey = QStringLiteral("3.8_TaskOverDueActionPopupTag");
    static inline const QString warningDateRefKey = QStringLiteral("WarningDateRef");
    static inline const QString statusModeKey = QStringLiteral("3.2_TaskStatusMode");
    static inline const QString singleFileKey = QStringLiteral("DesktopSingleVCalFile");
    static inline const QString completedStrippedKey = QStringLiteral("TaskStripped");
    static inline const QString completedLightenedKey = QStringLiteral("TaskLightened");
    static inline const QString cancelledStrippedKey = QStringLiteral("3.2_TaskCancelledStripped");
    static inline const QString cancelledLightenedKey = QStringLiteral("3.2_TaskCancelledLightened");
    // The overdue choice a reset selects: leave overdue tasks alone.
    static constexpr int registeredOverdueTag = 2;

    bool badge = true;
    bool colorWithLabel = true;
    bool deleteActivate = false;
    QString deletePeriod = QStringLiteral("7");
    int overdueTag = registeredOverdueTag;
    int completedMarking = 0; // 0 struck, 1 lightened, 2 both, other none
    int cancelledMarking = 2;
    // Loaded as neither struck through nor lightened: the pop-up stays on
    // its item, the example shows no marking.
    bool completedStoredUnmarked = false;
    bool cancelledStoredUnmarked = false;
    int warningDateRef = 0;
    int statusMode = 0;
    int singleFile = 0;

    // The two booleans of a marking tag, and back (-1: neither is set).
    static std::pair<bool, bool> markingFlags(int tag);
    static int markingTag(bool stripped, bool lightened);
    // The period field keeps digits only; an empty text stands for "1".
    static QString periodText(const QString &typed);

    // The stored values; a marking stored as neither keeps `current`'s.
    static WABTaskPreferences load(const platform::UserDefaults &defaults, const WABTaskPreferences &current);
    static WABTaskPreferences load(const platform::UserDefaults &defaults) { return load(defaults, WABTaskPreferences()); }
    // Stores the two booleans of each marking (the marking pop-ups and a
    // reset do; a save leaves them as the pop-ups stored them).
    void saveMarkings(platform::UserDefaults &defaults) const;
    // Stores every value but the markings; answers whether the status mode or the warning
    // date changed (the lists then reload entirely), `warningChanged` tells
    // the second alone.
    bool save(platform::UserDefaults &defaults, bool *warningChanged = nullptr) const;
    // The defaults: status mode and file choice are kept from `current`.
    static WABTaskPreferences reset(const WABTaskPreferences &current);
};
