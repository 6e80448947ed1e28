#include "WABTaskMenuValidation.h"

#include "WABCalendarNavigationTitles.h"

#include <algorithm>

namespace WABTaskMenuValidation {

namespace {

ItemState projectMenuRule(const MenuItem &item, const ListState &state)
{
    ItemState result;
    if (item.inProjectMenu)
        result.enabled = std::none_of(state.selection.begin(), state.selection.end(),
                                      [](const SelectedTask &task) { return task.isSubscribed; });
    return result;
}

} // namespace

bool needsSelection(const QString &action)
{
    static const QSet<QString> onSelection{
        QStringLiteral("completeTask:"), QStringLiteral("edit:"), QStringLiteral("quickEdit:"),
        QStringLiteral("delete:"), QStringLiteral("cut:"), QStringLiteral("copy:"), QStringLiteral("duplicate:"),
        QStringLiteral("openInSeparateWindow:"), QStringLiteral("markTaskWithLabelActivated:"),
        QStringLiteral("sendToPDActivated:"), QStringLiteral("export:"), QStringLiteral("changePriority:")};
    return onSelection.contains(action);
}

ItemState validateMenuItem(const MenuItem &item, const ListState &state)
{
    const QString &action = item.action;
    if (action == QLatin1String("sendToPDActivated:"))
        return {false, false, {}};
    const WABCalendarPeriod period = state.calendarMode == CalendarMode::Day    ? WABCalendarPeriod::Day
                                     : state.calendarMode == CalendarMode::Week ? WABCalendarPeriod::Week
                                                                                : WABCalendarPeriod::Month;
    if (WABCalendarNavigationTitleKey(action, period)) {
        if (state.calendarMode == CalendarMode::All)
            return {false, false, {}};
        return {true, false, WABCalendarNavigationTitle(action, period)};
    }

    const QList<SelectedTask> &selection = state.selection;
    if (selection.isEmpty())
        return {!needsSelection(action) && !item.inProjectMenu, false, {}};

    const bool mark = action == QLatin1String("markTaskWithLabelActivated:");
    const bool complete = action == QLatin1String("completeTask:");
    auto quickEdited = [&state](const SelectedTask &task) {
        return !state.quickEditedTaskId.isEmpty() && task.uniqueId == state.quickEditedTaskId;
    };
    const bool anyQuickEdited = std::any_of(selection.begin(), selection.end(), quickEdited);

    if (selection.size() > 1) {
        if (action == QLatin1String("quickEdit:"))
            return {false, false, {}};
        if (mark)
            return {!selection.last().isSubscribed && !anyQuickEdited, false, {}};
        if (complete) {
            const bool anyInvitation = std::any_of(selection.begin(), selection.end(),
                                                   [](const SelectedTask &task) { return task.isInvitation; });
            return {!anyQuickEdited && !anyInvitation, false, {}};
        }
        // A priority item loses its check mark while several are selected.
        return projectMenuRule(item, state);
    }

    const SelectedTask &task = selection.first();
    if (mark)
        return {!task.isSubscribed && !quickEdited(task), task.categoryIds.contains(item.categoryId), {}};
    if (complete)
        return {!quickEdited(task) && !task.isInvitation, false, {}};
    if (action == QLatin1String("quickEdit:"))
        return {state.detailsPaneDisplayed, false, {}};
    if (action == QLatin1String("changePriority:"))
        return {true, item.tag == task.priority, {}};
    return projectMenuRule(item, state);
}

} // namespace WABTaskMenuValidation
