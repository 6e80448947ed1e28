#pragma once

#include "WABSHMenuRules.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The decisions of the shared-events browser's menus and status line, as
// plain functions of what the browser shows.
namespace WABHalvernMenuRules {

using CalendarMode = WABSHMenuRules::CalendarMode;

struct SelectedEvent
{
    QString uniqueId;
    bool isInvitation = false;
    // Of the event, or of its recurring source for an occurrence.
    QSet<QString> categoryIds;
};

struct BrowserState
{
    int listedEventCount = 0;
    CalendarMode calendarMode = CalendarMode::Month;
    QList<SelectedEvent> selection;
    // The event the details pane edits in place, if any.
    QString quickEditedEventId;
    bool detailsPaneDisplayed = false;
    // Whether the peer of the shown node lets its events be edited; nothing
    // when no single connected peer is shown (the group node).
    std::optional<bool> shownPeerIsEditable;
    // The categories of the shown peer.
    QSet<QString> shownCategoryIds;
    // The clipboard holds events to paste.
    bool clipboardHoldsEvents = false;
};

using ItemState = WABSHMenuRules::ItemState;

// The events' names of the shared actions.
const WABSHMenuRules::Actions &actions();

// The state of a menu item by its action ("edit:", "nextMonth:", ...);
// categoryId is the category a "markEventWithLabelActivated:" item stands for.
ItemState validateMenuItem(const QString &action, const BrowserState &state, const QString &categoryId = QString());

// "%d event%@ of %d%@", "%d event%@%@" or "No event".
QString statusLineText(int selectedCount, int listedCount, bool searchActive);

} // namespace WABHalvernMenuRules
