#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

// Registration of the program's preference panes with the preferences
// window: once, in a fixed order, the first time the window is needed. A pane
// is found by class name; an absent one is skipped.
namespace WABPreferencePanes {

struct Entry
{
    const char *className;
    // false: the pane is only set up (the sharing plug-ins' panes, which put
    // their tabs into the Sharing pane themselves).
    bool added;
    bool defaultToolbarItem;
};

// The 25 panes in registration order.
const QList<Entry> &table();
// The categories of the overview page, in order.
QStringList categoryOrder();
// The image of the window's Show All item: the program's icon.
QImage mainIconImage();

bool isRegistered();
// Registers the panes when not done yet; answers the class names added to
// the window, in order (empty when they were registered before).
QStringList setupWindowPreferences();
// Registers if needed and shows the window on its default page.
void startWindowPreferences();
// Registers if needed and shows the window on pane; a tab index of 0 or more
// is then sent to the pane (displayPreferencesTab).
void openPrefWithClient(QObject *pane, int tab = -1);
// Sets the "ask when a communication task is completed" switch of the
// Actions pane, once the panes are registered.
void setFlagForDialogTaskTypeCompleted(bool flag);

// Forgets the registration (tests).
void resetForTests();

} // namespace WABPreferencePanes
