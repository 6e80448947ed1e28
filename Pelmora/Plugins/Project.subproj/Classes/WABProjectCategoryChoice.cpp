#include "WABProjectCategoryChoice.h"

namespace WABProjectCategoryChoice {

bool isNone(const QString &uniqueId)
{
    return uniqueId.isEmpty() || uniqueId == QLatin1String("0");
}

Choice pick(Choice choice, const QString &uniqueId)
{
    if (isNone(uniqueId))
        return {};
    if (!choice.chosen.contains(uniqueId)) {
        choice.chosen.append(uniqueId);
        choice.chosen.sort();
    }
    choice.primary = uniqueId;
    return choice;
}

Choice setSelected(Choice choice, const QString &uniqueId, bool on)
{
    if (on) {
        if (isNone(uniqueId))
            return {};
        if (choice.chosen.isEmpty())
            choice.primary = uniqueId;
        if (!choice.chosen.contains(uniqueId)) {
            choice.chosen.append(uniqueId);
            choice.chosen.sort();
        }
        return choice;
    }
    if (isNone(uniqueId))
        return choice;
    choice.chosen.removeAll(uniqueId);
    if (choice.primary == uniqueId || choice.chosen.isEmpty())
        choice.primary = choice.chosen.value(0);
    return choice;
}

} // namespace WABProjectCategoryChoice
