#pragma once

// Which commands of the main menu and the context menus are enabled while
// the directory lookup source is shown, by the command's action name.

#include <QByteArray>

namespace WABPJMenuRules {

// The result table: by the number of selected results, and for one
// selected result whether it has a phone and an e-mail address.
bool resultCommandEnabled(const QByteArray &action, int selectedCount, bool hasPhone, bool hasEmail);

struct HistoryState
{
    bool rowSelected = false;
    bool fixedOrSearching = false; // the search form entry, the separator, or a running search
    bool canSearch = true;
    bool hasResults = false;
};
// The history list's group commands.
bool historyCommandEnabled(const QByteArray &action, const HistoryState &state);
// Whether the history list rules the command (every action its rules name).
bool isHistoryCommand(const QByteArray &action);

} // namespace WABPJMenuRules
