#include "WBRKPriorityScale.h"

#include "WBRKStrings.h"

namespace WBRKPriorityScale {

namespace {

struct Level {
    int priority;
    int stars;
    const char *label;
};

// Lowest first: the order in which labels are compared.
constexpr Level levels[] = {
    {9, 1, "Lowest Priority"}, {7, 2, "Low Priority"},     {5, 3, "Normal Priority"},
    {3, 4, "High Priority"},   {1, 5, "Highest Priority"},
};

} // namespace

int number2stars(int priority)
{
    for (const Level &level : levels) {
        if (level.priority == priority)
            return level.stars;
    }
    return 0;
}

int stars2number(int stars)
{
    for (const Level &level : levels) {
        if (level.stars == stars)
            return level.priority;
    }
    return 0;
}

QString number2priority(int priority)
{
    for (const Level &level : levels) {
        if (level.priority == priority)
            return WBRKLocalizedString(QString::fromUtf8(level.label));
    }
    return WBRKLocalizedString(QStringLiteral("None"));
}

int priority2number(const QString &label)
{
    for (const Level &level : levels) {
        if (label == WBRKLocalizedString(QString::fromUtf8(level.label)))
            return level.priority;
    }
    return 0;
}

} // namespace WBRKPriorityScale
