#include "WABHalvernMenuRules.h"

#include <QCoreApplication>

namespace {

QString halvernString(const char *text)
{
    return QCoreApplication::translate("HalvernStrings", text);
}

QString toolkitString(const char *text)
{
    return QCoreApplication::translate("WTKStrings", text);
}

using namespace WABHalvernMenuRules;

// The last rule: editing commands follow the shown peer's permission.
ItemState editingRule(const QString &action, const BrowserState &state)
{
    static const QSet<QString> editing{QStringLiteral("completeEvent:"), QStringLiteral("newEventMenuItemActivated:"),
        QStringLiteral("edit:"), QStringLiteral("quickEdit:"), QStringLiteral("delete:")};
    ItemState item;
    if (editing.contains(action))
        item.enabled = state.shownPeerIsEditable.value_or(false);
    return item;
}

ItemState markRule(const BrowserState &state, const QString &categoryId, bool anyQuickEdited)
{
    ItemState item;
    item.enabled = !categoryId.isEmpty() && state.shownCategoryIds.contains(categoryId) && !anyQuickEdited;
    return item;
}

} // namespace

ItemState WABHalvernMenuRules::validateMenuItem(const QString &action, const BrowserState &state, const QString &categoryId)
{
    if (action == QLatin1String("sendToPDActivated:"))
        return {false, false, {}};
    if (action == QLatin1String("print:") && state.listedEventCount == 0)
        return {false, false, {}};
    const bool next = action == QLatin1String("nextMonth:"), previous = action == QLatin1String("previousMonth:");
    const bool nextYear = action == QLatin1String("nextYear:"), previousYear = action == QLatin1String("previousYear:");
    if (next || previous || nextYear || previousYear) {
        if (state.calendarMode == CalendarMode::All)
            return {false, false, {}};
        const CalendarMode mode = state.calendarMode;
        const char *title = nullptr;
        if (next)
            title = mode == CalendarMode::Day ? "Next Day" : mode == CalendarMode::Week ? "Next Week" : "Next Month";
        else if (previous)
            title = mode == CalendarMode::Day ? "Previous Day" : mode == CalendarMode::Week ? "Previous Week" : "Previous Month";
        else if (nextYear)
            title = mode == CalendarMode::Day ? "Next Week" : "Next Year";
        else
            title = mode == CalendarMode::Day ? "Previous Week" : "Previous Year";
        return {true, false, toolkitString(title)};
    }
    const bool mark = action == QLatin1String("markEventWithLabelActivated:");
    const bool complete = action == QLatin1String("completeEvent:");
    const QList<SelectedEvent> &selection = state.selection;
    if (selection.size() == 1) {
        const SelectedEvent &event = selection.first();
        const bool quickEdited = !state.quickEditedEventId.isEmpty() && state.quickEditedEventId == event.uniqueId;
        if (mark) {
            ItemState item = markRule(state, categoryId, quickEdited);
            item.checked = event.categoryIds.contains(categoryId) && state.shownCategoryIds.contains(categoryId);
            return item;
        }
        if (complete && (quickEdited || event.isInvitation))
            return {false, false, {}};
        if (action == QLatin1String("quickEdit:"))
            return {state.detailsPaneDisplayed, false, {}};
        return editingRule(action, state);
    }
    if (selection.size() > 1) {
        bool anyQuickEdited = false, anyInvitation = false;
        for (const SelectedEvent &event : selection) {
            anyQuickEdited |= !state.quickEditedEventId.isEmpty() && state.quickEditedEventId == event.uniqueId;
            anyInvitation |= event.isInvitation;
        }
        if (action == QLatin1String("quickEdit:"))
            return {false, false, {}};
        if (mark)
            return markRule(state, categoryId, anyQuickEdited);
        if (complete && (anyQuickEdited || anyInvitation))
            return {false, false, {}};
        return editingRule(action, state);
    }
    static const QSet<QString> needSelection{QStringLiteral("completeEvent:"), QStringLiteral("edit:"), QStringLiteral("quickEdit:"),
        QStringLiteral("delete:"), QStringLiteral("openInSeparateWindow:"), QStringLiteral("markEventWithLabelActivated:"),
        QStringLiteral("export:"), QStringLiteral("insertInLocalEvents:"), QStringLiteral("cut:")};
    if (needSelection.contains(action))
        return {false, false, {}};
    return editingRule(action, state);
}

QString WABHalvernMenuRules::statusLineText(int selectedCount, int listedCount, bool searchActive)
{
    const QString found = searchActive ? halvernString(" found") : QString();
    const auto plural = [](int n) { return n == 1 ? QString() : halvernString("s"); };
    if (selectedCount > 0)
        return halvernString("%1 event%2 of %3%4").arg(selectedCount).arg(plural(selectedCount)).arg(listedCount).arg(found);
    if (listedCount > 0)
        return halvernString("%1 event%2%3").arg(listedCount).arg(plural(listedCount), found);
    return halvernString("No event");
}
