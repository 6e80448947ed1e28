#include "WABTaskPreferences.h"

#include "platform/foundation/UserDefaults.h"

std::pair<bool, bool> WABTaskPreferences::markingFlags(int tag)
{
    switch (tag) {
    case 0:
        return {true, false};
    case 1:
        return {false, true};
    case 2:
        return {true, true};
    default:
        return {false, false};
    }
}

int WABTaskPreferences::markingTag(bool stripped, bool lightened)
{
    if (stripped && lightened)
        return 2;
    if (stripped)
        return 0;
    if (lightened)
        return 1;
    return -1;
}

QString WABTaskPreferences::periodText(const QString &typed)
{
    QString digits;
    for (const QChar c : typed)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    return digits.isEmpty() ? QStringLiteral("1") : digits;
}

WABTaskPreferences WABTaskPreferences::load(const platform::UserDefaults &defaults, const WABTaskPreferences &current)
{
    WABTaskPreferences values = current;
    values.badge = defaults.boolForKey(badgeKey);
    values.colorWithLabel = defaults.boolForKey(colorWithLabelKey);
    values.deleteActivate = defaults.boolForKey(deleteActivateKey);
    values.deletePeriod = periodText(defaults.stringForKey(deletePeriodKey));
    if (defaults.objectForKey(overdueKey).isValid())
        values.overdueTag = int(defaults.integerForKey(overdueKey));
    values.statusMode = int(defaults.integerForKey(statusModeKey));
    values.singleFile = int(defaults.integerForKey(singleFileKey));
    values.warningDateRef = int(defaults.integerForKey(warningDateRefKey));
    const int completed =
        markingTag(defaults.boolForKey(completedStrippedKey), defaults.boolForKey(completedLightenedKey));
    if (completed >= 0)
        values.completedMarking = completed;
    values.completedStoredUnmarked = completed < 0;
    const int cancelled =
        markingTag(defaults.boolForKey(cancelledStrippedKey), defaults.boolForKey(cancelledLightenedKey));
    if (cancelled >= 0)
        values.cancelledMarking = cancelled;
    values.cancelledStoredUnmarked = cancelled < 0;
    return values;
}

void WABTaskPreferences::saveMarkings(platform::UserDefaults &defaults) const
{
    const auto [completedStripped, completedLightened] = markingFlags(completedMarking);
    defaults.setBool(completedStripped, completedStrippedKey);
    defaults.setBool(completedLightened, completedLightenedKey);
    const auto [cancelledStripped, cancelledLightened] = markingFlags(cancelledMarking);
    defaults.setBool(cancelledStripped, cancelledStrippedKey);
    defaults.setBool(cancelledLightened, cancelledLightenedKey);
}

bool WABTaskPreferences::save(platform::UserDefaults &defaults, bool *warningChanged) const
{
    defaults.setInteger(deleteActivate ? 1 : 0, deleteActivateKey);
    defaults.setObject(periodText(deletePeriod), deletePeriodKey);
    defaults.setInteger(overdueTag, overdueKey);
    defaults.setBool(badge, badgeKey);
    defaults.setBool(colorWithLabel, colorWithLabelKey);
    defaults.setInteger(singleFile, singleFileKey);

    const bool statusChanged = defaults.integerForKey(statusModeKey) != statusMode;
    const bool warning = defaults.integerForKey(warningDateRefKey) != warningDateRef;
    defaults.setInteger(statusMode, statusModeKey);
    defaults.setInteger(warningDateRef, warningDateRefKey);
    const bool changed = statusChanged || warning;
    if (warningChanged)
        *warningChanged = warning;
    defaults.synchronize();
    return changed;
}

WABTaskPreferences WABTaskPreferences::reset(const WABTaskPreferences &current)
{
    WABTaskPreferences values;
    values.statusMode = current.statusMode;
    values.singleFile = current.singleFile;
    return values;
}
