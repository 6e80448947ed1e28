#pragma once

#include <QString>
#include <QVariantMap>

class QObject;

// What the events pane asks of the program's shell and of the events
// module, which it reaches by their class names (they are made apart from
// the pane and may be absent, as in tests).
namespace WABEventShellLink {

// Whether the events module is the one shown (true without a shell).
bool eventsModuleShown();
// The event templates of the module; empty without it.
QVariantMap moduleEventTemplates();
// Empties the main window's search field and the search it made.
void resetSearch();
// While the events module shows `pane`, the main window's search field
// shows `search`.
void showSearch(const QObject *pane, const QString &search);

} // namespace WABEventShellLink
