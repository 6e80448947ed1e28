#include "WABHalvernMenuRules.h"

const WABSHMenuRules::Actions &WABHalvernMenuRules::actions()
{
    static const WABSHMenuRules::Actions eventActions{QStringLiteral("completeEvent:"),
        QStringLiteral("newEventMenuItemActivated:"), QStringLiteral("markEventWithLabelActivated:"),
        QStringLiteral("insertInLocalEvents:"), QString(), false};
    return eventActions;
}

WABHalvernMenuRules::ItemState WABHalvernMenuRules::validateMenuItem(const QString &action, const BrowserState &state, const QString &categoryId)
{
    WABSHMenuRules::BrowserState shared;
    shared.listedCount = state.listedEventCount;
    shared.calendarMode = state.calendarMode;
    for (const SelectedEvent &event : state.selection)
        shared.selection.append({event.uniqueId, event.isInvitation, event.categoryIds, -1});
    shared.quickEditedId = state.quickEditedEventId;
    shared.detailsPaneDisplayed = state.detailsPaneDisplayed;
    shared.shownPeerIsEditable = state.shownPeerIsEditable;
    shared.shownCategoryIds = state.shownCategoryIds;
    shared.clipboardHoldsRecords = state.clipboardHoldsEvents;
    return WABSHMenuRules::validateMenuItem(actions(), action, shared, categoryId);
}

QString WABHalvernMenuRules::statusLineText(int selectedCount, int listedCount, bool searchActive)
{
    static const WABSHMenuRules::StatusTexts texts{"HalvernStrings", QT_TRANSLATE_NOOP("HalvernStrings", "%1 event%2 of %3%4"),
        QT_TRANSLATE_NOOP("HalvernStrings", "%1 event%2%3"), QT_TRANSLATE_NOOP("HalvernStrings", "No event")};
    return WABSHMenuRules::statusLineText(texts, selectedCount, listedCount, searchActive);
}
