#include "WABContactBrowserLogic.h"

namespace WABContactBrowser {

Page pageForSelectionCount(qsizetype count)
{
    if (count <= 0)
        return Page::None;
    return count == 1 ? Page::Details : Page::Multi;
}

DateAction dateActionForIndex(qint64 index)
{
    if (index < 0)
        return DateAction::RememberAsRecurringEvent;
    switch (index) {
    case kRememberItemIndex:
        return DateAction::RememberAsRecurringEvent;
    case kLargeTypeItemIndex:
        return DateAction::LargeType;
    case kCopyDateItemIndex:
        return DateAction::CopyDate;
    default:
        return DateAction::Nothing;
    }
}

QList<bool> categoryMenuStates(const QStringList &itemCategoryIds, const QSet<QString> &contactCategoryIds)
{
    QList<bool> states;
    states.reserve(itemCategoryIds.size());
    bool any = false;
    for (const QString &id : itemCategoryIds) {
        const bool on = !id.isEmpty() && contactCategoryIds.contains(id);
        any = any || on;
        states.append(on);
    }
    if (!any && !states.isEmpty())
        states.first() = true;
    return states;
}

QPoint placeWindow(CascadeState &state, const QRect &screen, const QSize &window)
{
    // The fit test counts the restart shift too, so no window lands past
    // the screen's right edge.
    const auto fits = [&] {
        return window.width() <= screen.width() - state.deltax - 30 * state.windowDeltaCount
               && window.height() <= screen.height() - state.deltay;
    };
    if (!fits()) {
        state.deltax = 100;
        state.deltay = 100;
        ++state.windowDeltaCount;
        // Each restart shifts the cascade right; wrap before it leaves the screen.
        if (!fits())
            state.windowDeltaCount = 0;
    }
    const QPoint origin(screen.x() + int(state.deltax) + 30 * state.windowDeltaCount,
                        screen.y() + int(state.deltay));
    state.deltax += 20;
    state.deltay += 20;
    return origin;
}

QString originImageOwnerClass(const QString &imageName)
{
    if (imageName == QLatin1String("All16RDV"))
        return QStringLiteral("WABRDVController");
    if (imageName == QLatin1String("yp16") || imageName == QLatin1String("wp16"))
        return QStringLiteral("WABPJController");
    return {};
}

QString originImageNameForMode(const QString &mode)
{
    if (mode == QLatin1String("local"))
        return QStringLiteral("smallAB");
    if (mode == QLatin1String("sharing"))
        return QStringLiteral("All16RDV");
    if (mode == QLatin1String("yp"))
        return QStringLiteral("yp16");
    if (mode == QLatin1String("wp"))
        return QStringLiteral("wp16");
    return {};
}

bool isPersonUniqueId(const QString &uniqueId)
{
    return uniqueId.endsWith(QLatin1String("ABPerson"));
}

QList<bool> templateMenuStates(const QStringList &allAttributes, const QStringList &contactAttributes)
{
    QList<bool> states;
    states.reserve(allAttributes.size());
    for (const QString &attribute : allAttributes)
        states << contactAttributes.contains(attribute);
    return states;
}

} // namespace WABContactBrowser
