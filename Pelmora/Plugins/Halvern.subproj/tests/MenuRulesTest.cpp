// The browser's menu validation and status line.

#include "WABHalvernMenuRules.h"

#include <gtest/gtest.h>

using namespace WABHalvernMenuRules;

TEST(HalvernMenuRulesTest, ItemsFollowTheSelectionTheCalendarAndThePeersPermission)
{
    const SelectedEvent plain{QStringLiteral("e1"), false, {QStringLiteral("work")}};
    const SelectedEvent invitation{QStringLiteral("e2"), true, {}};
    BrowserState editable;
    editable.listedEventCount = 3;
    editable.shownPeerIsEditable = true;
    editable.shownCategoryIds = {QStringLiteral("work"), QStringLiteral("home")};
    editable.detailsPaneDisplayed = true;

    const auto with = [&](auto change) {
        BrowserState s = editable;
        change(s);
        return s;
    };
    const BrowserState one = with([&](BrowserState &s) { s.selection = {plain}; });
    const BrowserState two = with([&](BrowserState &s) { s.selection = {plain, invitation}; });
    const BrowserState group = with([&](BrowserState &s) { s.selection = {plain}; s.shownPeerIsEditable.reset(); });
    const BrowserState readOnly = with([&](BrowserState &s) { s.selection = {plain}; s.shownPeerIsEditable = false; });
    const BrowserState quickEditing = with([&](BrowserState &s) { s.selection = {plain}; s.quickEditedEventId = QStringLiteral("e1"); });
    const BrowserState allMode = with([&](BrowserState &s) { s.calendarMode = CalendarMode::All; });
    const BrowserState empty = with([&](BrowserState &s) { s.listedEventCount = 0; });
    const BrowserState copied = with([&](BrowserState &s) { s.clipboardHoldsEvents = true; });
    const BrowserState copiedReadOnly = with([&](BrowserState &s) {
        s.clipboardHoldsEvents = true;
        s.shownPeerIsEditable = false;
    });
    const BrowserState copiedGroup = with([&](BrowserState &s) {
        s.clipboardHoldsEvents = true;
        s.shownPeerIsEditable.reset();
    });

    const struct
    {
        const char *name;
        const char *action;
        BrowserState state;
        QString category;
        bool enabled;
        bool checked;
    } cases[] = {
        {"send to device never", "sendToPDActivated:", one, {}, false, false},
        {"print with no rows", "print:", empty, {}, false, false},
        {"print with rows", "print:", one, {}, true, false},
        {"navigation while showing all", "nextMonth:", allMode, {}, false, false},
        {"edit one event of an editable peer", "edit:", one, {}, true, false},
        {"edit under the group node", "edit:", group, {}, false, false},
        {"delete at a read-only peer", "delete:", readOnly, {}, false, false},
        {"new event at a read-only peer", "newEventMenuItemActivated:", readOnly, {}, false, false},
        {"export with nothing selected", "export:", editable, {}, false, false},
        {"export of a selected event", "export:", one, {}, false, false},
        {"export of all events", "exportAll:", one, {}, false, false},
        {"today while showing all", "todayActivated:", allMode, {}, false, false},
        {"today while showing a month", "todayActivated:", one, {}, true, false},
        {"a period mode while showing all", "monthPeriodActivated:", allMode, {}, true, false},
        {"copy with nothing selected", "copy:", editable, {}, false, false},
        {"copy of a selected event", "copy:", one, {}, true, false},
        {"paste with no events on the clipboard", "paste:", one, {}, false, false},
        {"paste of copied events", "paste:", copied, {}, true, false},
        {"paste at a read-only peer", "paste:", copiedReadOnly, {}, false, false},
        {"paste under the group node", "paste:", copiedGroup, {}, false, false},
        {"complete with an invitation among two", "completeEvent:", two, {}, false, false},
        {"complete the one quick-edited", "completeEvent:", quickEditing, {}, false, false},
        {"quick edit of two", "quickEdit:", two, {}, false, false},
        {"mark with the event's category", "markEventWithLabelActivated:", one, QStringLiteral("work"), true, true},
        {"mark with another category", "markEventWithLabelActivated:", one, QStringLiteral("home"), true, false},
        {"mark with an unknown category", "markEventWithLabelActivated:", one, QStringLiteral("gone"), false, false},
        {"mark while quick-editing", "markEventWithLabelActivated:", quickEditing, QStringLiteral("work"), false, true},
        {"mark two events", "markEventWithLabelActivated:", two, QStringLiteral("work"), true, false},
    };
    for (const auto &c : cases) {
        const ItemState item = validateMenuItem(QLatin1String(c.action), c.state, c.category);
        EXPECT_EQ(item.enabled, c.enabled) << c.name;
        EXPECT_EQ(item.checked, c.checked) << c.name;
    }
}

TEST(HalvernMenuRulesTest, NavigationItemsAreRetitledByTheCalendarMode)
{
    const struct
    {
        CalendarMode mode;
        const char *action;
        const char *title;
    } cases[] = {
        {CalendarMode::Day, "nextMonth:", "Next Day"},
        {CalendarMode::Week, "previousMonth:", "Previous Week"},
        {CalendarMode::Month, "nextMonth:", "Next Month"},
        {CalendarMode::Day, "nextYear:", "Next Week"},
        {CalendarMode::Week, "previousYear:", "Previous Year"},
    };
    for (const auto &c : cases) {
        BrowserState state;
        state.calendarMode = c.mode;
        const ItemState item = validateMenuItem(QLatin1String(c.action), state);
        EXPECT_TRUE(item.enabled) << c.action;
        EXPECT_EQ(item.title, QLatin1String(c.title)) << c.action;
    }
}

TEST(HalvernMenuRulesTest, StatusLineCountsSelectedAndListedEvents)
{
    const struct
    {
        int selected, listed;
        bool search;
        const char *text;
    } cases[] = {
        {1, 5, false, "1 event of 5"},
        {2, 5, true, "2 events of 5 found"},
        {0, 1, false, "1 event"},
        {0, 7, true, "7 events found"},
        {0, 0, true, "No event"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusLineText(c.selected, c.listed, c.search), QLatin1String(c.text));
}
