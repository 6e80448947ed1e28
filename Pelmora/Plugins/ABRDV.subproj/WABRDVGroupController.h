#pragma once

#include "WCKPerson.h"

#include <QObject>

class QAction;
class QMenu;
class WABRDVController;

// The commands of a peer's groups outline: its bar's actions pop-up (also
// the outline's context menu) and the contacts module's group commands
// while a peer is shown. They mail to, export and print the contacts of
// the entry selected in the outline; a peer's groups are not made, renamed
// or removed here, so the group commands stay off.
class WABRDVGroupController : public QObject
{
    Q_OBJECT

public:
    explicit WABRDVGroupController(WABRDVController *controller);

    // The actions menu: "Send Mail" (without template, then the program's
    // mail templates), "Export Group...", "Print...", and the group
    // commands, each validated when the menu opens.
    void fillActionsMenu(QMenu *menu);

    // The contacts of the selected entry (all of the peer's for "All
    // Contacts", a category's or a group's members); none without one.
    QList<WCKPersonPtr> contactsOfSelectedEntry() const;
    // The selected entry's name (the export's file name).
    QString selectedEntryName() const;

    // The export sheet of the selected entry: vCard, tab- or
    // comma-separated text of the entry's contacts, its search cleared.
    Q_INVOKABLE void exportGroup(QObject *sender);
    // Mail to the selected entry's contacts, as the browser's mail command
    // does; false when nothing was sent (the submenu's own item, nobody).
    Q_INVOKABLE bool sendMailTo(QObject *sender);
    // The browser's print command (the selected or shown contacts).
    Q_INVOKABLE QObject *print(QObject *sender);
    // A peer's groups are the owner's: these do nothing.
    Q_INVOKABLE void addGroup(QObject *) {}
    Q_INVOKABLE void editGroup(QObject *) {}
    Q_INVOKABLE void removeGroup(QObject *) {}

    // Availability by action name ("exportGroup:", ...).
    bool validateAction(const QString &action);
    Q_INVOKABLE bool validateMenuItem(QAction *item);

private:
    WABRDVController *m_controller;
};
