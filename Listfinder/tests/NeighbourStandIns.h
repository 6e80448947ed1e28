#pragma once

// Stand-ins for the program's controllers the plug-in calls by name: a
// contact list whose last drag is set by the test, and a sources outline
// that records the nodes it is asked to select.

#include "WCKPerson.h"
#include "WFKNode.h"

#include <QObject>

class StandInContactList : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QList<WCKPersonPtr> draggedContacts() const { return dragged; }
    Q_INVOKABLE void addContact(QObject *sender)
    {
        Q_UNUSED(sender);
        ++newContacts;
    }
    QList<WCKPersonPtr> dragged;
    int newContacts = 0;
};

class StandInSources : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void selectPluginNode(const WFKNodePtr &node) { selected.append(node); }
    Q_INVOKABLE void reloadContactPluginNode(const WFKNodePtr &node) { reloaded.append(node); }
    QList<WFKNodePtr> selected;
    QList<WFKNodePtr> reloaded;
};

// The phone controller as the program has it (it takes the record as a
// variant and shows no numbers itself) and the contacts module's big-type
// window, recording what they are handed.
class StandInPhone : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void dial(const QVariant &person) { dialled.append(person.value<WCKPersonPtr>()); }
    QList<WCKPersonPtr> dialled;
};

class StandInContactsModule : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void displayText(const QString &text) { shown.append(text); }
    QStringList shown;
};
