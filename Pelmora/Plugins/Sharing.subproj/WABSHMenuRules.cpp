#include "WABSHMenuRules.h"

#include "WABSHCategoryController.h"
#include "WABSHPeerModel.h"
#include "WBRKCalendarElement.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QCoreApplication>

namespace {

QString toolkitString(const char *text)
{
    return QCoreApplication::translate("WTKStrings", text);
}

using namespace WABSHMenuRules;

// The last rule: editing commands follow the shown peer's permission.
ItemState editingRule(const Actions &actions, const QString &action, const BrowserState &state)
{
    const QSet<QString> editing{actions.complete, actions.newRecord, QStringLiteral("edit:"), QStringLiteral("quickEdit:"),
        QStringLiteral("delete:"), actions.changePriority};
    ItemState item;
    if (!action.isEmpty() && editing.contains(action))
        item.enabled = state.shownPeerIsEditable.value_or(false);
    return item;
}

ItemState markRule(const Actions &actions, const BrowserState &state, const QString &categoryId, bool anyQuickEdited)
{
    ItemState item;
    item.enabled = !categoryId.isEmpty() && state.shownCategoryIds.contains(categoryId) && !anyQuickEdited
        && (!actions.labelsNeedEditing || state.shownPeerIsEditable.value_or(false));
    return item;
}

} // namespace

ItemState WABSHMenuRules::validateMenuItem(const Actions &actions, const QString &action, const BrowserState &state,
    const QString &categoryId, int tag)
{
    if (action == QLatin1String("sendToPDActivated:"))
        return {false, false, {}};
    if (action == QLatin1String("print:") && state.listedCount == 0)
        return {false, false, {}};
    // A peer's records are not exported: the export sheet is not offered.
    if (action == QLatin1String("export:") || action == QLatin1String("exportAll:"))
        return {false, false, {}};
    // A paste makes new records at the peer: something to paste, and a
    // peer that takes it.
    if (action == QLatin1String("paste:"))
        return {state.clipboardHoldsRecords && state.shownPeerIsEditable.value_or(false), false, {}};
    // Showing all records, the browser has no period to bring to today.
    if (action == QLatin1String("todayActivated:") && state.calendarMode == CalendarMode::All)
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
    const bool mark = action == actions.mark;
    const bool complete = action == actions.complete;
    const bool priority = !actions.changePriority.isEmpty() && action == actions.changePriority;
    const QList<SelectedRecord> &selection = state.selection;
    if (selection.size() == 1) {
        const SelectedRecord &event = selection.first();
        const bool quickEdited = !state.quickEditedId.isEmpty() && state.quickEditedId == event.uniqueId;
        if (mark) {
            ItemState item = markRule(actions, state, categoryId, quickEdited);
            item.checked = event.categoryIds.contains(categoryId) && state.shownCategoryIds.contains(categoryId);
            return item;
        }
        if (complete && (quickEdited || event.isInvitation))
            return {false, false, {}};
        if (action == QLatin1String("quickEdit:"))
            return {state.detailsPaneDisplayed, false, {}};
        ItemState item = editingRule(actions, action, state);
        if (priority)
            item.checked = tag == event.priority;
        return item;
    }
    if (selection.size() > 1) {
        bool anyQuickEdited = false, anyInvitation = false;
        for (const SelectedRecord &event : selection) {
            anyQuickEdited |= !state.quickEditedId.isEmpty() && state.quickEditedId == event.uniqueId;
            anyInvitation |= event.isInvitation;
        }
        if (action == QLatin1String("quickEdit:"))
            return {false, false, {}};
        if (mark)
            return markRule(actions, state, categoryId, anyQuickEdited);
        if (complete && (anyQuickEdited || anyInvitation))
            return {false, false, {}};
        return editingRule(actions, action, state);
    }
    const QSet<QString> needSelection{actions.complete, QStringLiteral("edit:"), QStringLiteral("quickEdit:"), QStringLiteral("delete:"),
        QStringLiteral("openInSeparateWindow:"), actions.mark, QStringLiteral("export:"), actions.insertInLocal, QStringLiteral("cut:"),
        QStringLiteral("copy:"), actions.changePriority};
    if (!action.isEmpty() && needSelection.contains(action))
        return {false, false, {}};
    return editingRule(actions, action, state);
}

BrowserState WABSHMenuRules::browserState(const ShownRecords &shown)
{
    BrowserState state;
    state.listedCount = shown.listedCount;
    state.calendarMode = calendarModeOf(shown.calendarMode);
    for (const WBRKCalendarElement *record : shown.selection) {
        SelectedRecord selected;
        selected.uniqueId = record->uniqueId();
        selected.isInvitation = record->isInvitation();
        // An occurrence answers with its series' categories.
        selected.categoryIds = record->categoryIds();
        if (const QString primary = record->primaryCategoryId(); !primary.isEmpty())
            selected.categoryIds.insert(primary);
        selected.priority = record->priority().toInt();
        state.selection << selected;
    }
    state.quickEditedId = shown.quickEditedId;
    state.clipboardHoldsRecords = shown.clipboardHoldsRecords;
    state.detailsPaneDisplayed = shown.detailsPaneDisplayed;
    if (shown.peer) {
        state.shownPeerIsEditable = shown.peerIsEditable;
        for (const WABSHCategoryController::Category &category : shown.peer->categoryController()->categories())
            state.shownCategoryIds.insert(category.uniqueId());
    }
    return state;
}

QString WABSHMenuRules::statusLineText(const StatusTexts &texts, int selectedCount, int listedCount, bool searchActive)
{
    const auto tr = [&texts](const char *text) { return QCoreApplication::translate(texts.context, text); };
    const QString found = searchActive ? tr(" found") : QString();
    const auto plural = [&tr](int n) { return n == 1 ? QString() : tr("s"); };
    if (selectedCount > 0)
        return tr(texts.someOfAll).arg(selectedCount).arg(plural(selectedCount)).arg(listedCount).arg(found);
    if (listedCount > 0)
        return tr(texts.all).arg(listedCount).arg(plural(listedCount), found);
    return tr(texts.none);
}

bool WABSHMenuRules::validateMenuItem(QAction *item, const Actions &actions, const BrowserState &state)
{
    if (!item)
        return false;
    return validateMenuItem(item, QString::fromLatin1(platform::ResponderChain::selectorOfAction(item)), actions, state);
}

bool WABSHMenuRules::validateMenuItem(QAction *item, const QString &action, const Actions &actions,
                                      const BrowserState &state)
{
    if (!item)
        return false;
    const QVariant tag = item->property("tag").isValid() ? item->property("tag") : item->data();
    const ItemState answer
        = validateMenuItem(actions, action, state, categoryIdOfItem(item), tag.canConvert<int>() ? tag.toInt() : -1);
    if (!answer.title.isEmpty())
        item->setText(answer.title);
    if (item->isCheckable())
        item->setChecked(answer.checked);
    return answer.enabled;
}

QString WABSHMenuRules::categoryIdOfItem(const QAction *item)
{
    if (!item)
        return {};
    const QVariant data = item->data();
    if (data.canConvert<QObject *>() && data.value<QObject *>())
        return platform::valueForKey(data, QStringLiteral("uniqueId")).toString();
    return data.typeId() == QMetaType::QString ? data.toString() : QString();
}

CalendarMode WABSHMenuRules::calendarModeOf(const QString &activateMode)
{
    if (activateMode == kWTKEnhancedCalendarDayMode)
        return CalendarMode::Day;
    if (activateMode == kWTKEnhancedCalendarWeekMode)
        return CalendarMode::Week;
    if (activateMode == kWTKEnhancedCalendarMonthMode)
        return CalendarMode::Month;
    return CalendarMode::All;
}
