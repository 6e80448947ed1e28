#include "WABToolbarSets.h"

#include "platform/foundation/LocalizedString.h"

#include <QSet>

namespace WABToolbarSets {

namespace {
struct Label
{
    const char *identifier;
    const char *key;
    const char *english;
};
const std::initializer_list<Label> &labels()
{
    static const std::initializer_list<Label> table{
        {modules, "ToolbarModules", "Modules"},       {bluetooth, "ToolbarBluetooth", "Bluetooth"},
        {sharing, "ToolbarSharing", "Sharing"},       {newItems, "ToolbarNew", "New"},
        {categories, "ToolbarCategories", "Categories"}, {sync, "ToolbarSync", "Sync"},
        {picker, "ToolbarDataPicker", "Data Picker"}, {emailTemplates, "ToolbarEmailManager", "Templates"},
        {sunslate, "ToolbarSunslate", "Day Board"},   {quickTask, "ToolbarQuickTask", "Quick Task"},
        {search, "ToolbarSearch", "Search"}};
    return table;
}
} // namespace

QString labelKey(const QString &identifier)
{
    for (const auto &entry : labels())
        if (identifier == QLatin1String(entry.identifier))
            return QLatin1String(entry.key);
    return {};
}

QString label(const QString &identifier)
{
    for (const auto &entry : labels()) {
        if (identifier != QLatin1String(entry.identifier))
            continue;
        const QString key = QLatin1String(entry.key);
        const QString text = platform::localizedString(key, QStringLiteral("NV4Strings"));
        return text == key ? QLatin1String(entry.english) : text;
    }
    return {};
}

namespace {
QStringList without(QStringList list, bool phoneLoaded, bool syncLoaded)
{
    if (!phoneLoaded)
        list.removeAll(QLatin1String(bluetooth));
    if (!syncLoaded)
        list.removeAll(QLatin1String(sync));
    return list;
}

QStringList list(std::initializer_list<const char *> names)
{
    QStringList result;
    for (const char *name : names)
        result.append(QLatin1String(name));
    return result;
}
} // namespace

QStringList madeItems(bool phoneLoaded, bool syncLoaded)
{
    return without(list({modules, bluetooth, sharing, newItems, categories, sync, picker, emailTemplates, sunslate,
                         quickTask, search}),
                   phoneLoaded, syncLoaded);
}

QStringList defaultIdentifiers(bool phoneLoaded, bool syncLoaded)
{
    return without(list({modules, space, newItems, space, categories, picker, emailTemplates, space, sunslate,
                         quickTask, space, sharing, sync, flexibleSpace, search}),
                   phoneLoaded, syncLoaded);
}

QStringList allowedIdentifiers(bool phoneLoaded, bool syncLoaded)
{
    return without(list({modules, bluetooth, sharing, newItems, sync, categories, picker, sunslate, quickTask,
                         emailTemplates, search, space, separator, flexibleSpace}),
                   phoneLoaded, syncLoaded);
}

int searchFieldWidth(int screenWidth, int ownWidth)
{
    return screenWidth <= 1024 ? 150 : ownWidth;
}

QSize clampedWindowSize(const QSize &proposed)
{
    return {qMax(proposed.width(), minimumWidth), qMax(proposed.height(), minimumHeight)};
}

QList<bool> fittingItems(const QList<int> &widths, const QList<bool> &kept, int available, int spacing,
                         int overflowWidth)
{
    Q_ASSERT(widths.size() == kept.size());
    QList<bool> shown(widths.size(), true);
    const auto needed = [&](int extra) {
        int total = extra;
        int count = extra > 0 ? 1 : 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            if (shown.at(i)) {
                total += widths.at(i);
                ++count;
            }
        }
        return total + spacing * qMax(0, count - 1);
    };
    if (needed(0) <= available)
        return shown;
    // The others first, from the end; then the kept ones, from the end.
    for (const bool keptPass : {false, true}) {
        for (qsizetype i = widths.size() - 1; i >= 0 && needed(overflowWidth) > available; --i) {
            if (shown.at(i) && kept.at(i) == keptPass)
                shown[i] = false;
        }
    }
    return shown;
}

LabelToggle toggleLabels(bool labelsShown)
{
    if (!labelsShown)
        return {true, 70, false};
    return {false, 56, true};
}

} // namespace WABToolbarSets
