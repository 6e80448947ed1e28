#pragma once

#include "WFKNode.h"

#include <QString>

#include <optional>

class QObject;
class QWidget;

// What the contacts module asks of a contact source (the local address
// book, and the sources plug-ins add). A source is a shared object found by
// the class name in its node's "Controller" entry; its routed actions
// (search, export, add contact, menus) are its invokable operations.
class WABContactSource
{
public:
    virtual ~WABContactSource() = default;

    // The node of the source in the sources outline (null: not listed).
    virtual WFKNodePtr pluginNode() const = 0;
    virtual QWidget *displayView() = 0;
    virtual QWidget *groupView() = 0;
    virtual QString searchTextFieldPlaceHolderString() const = 0;
    virtual bool isSearchable() const = 0;
    // The text last searched in the source; absent for sources that keep none.
    virtual std::optional<QString> lastResearch() const { return std::nullopt; }
    // Sent each time a node of the source is shown.
    virtual void multiPluginNeedsUpdate(const WFKNodePtr &) {}
    // The object that answers the group actions; null for none.
    virtual QObject *groupController() const { return nullptr; }
};

// The source of a shared object, or null when it is none.
inline WABContactSource *WABContactSourceOf(QObject *object)
{
    return dynamic_cast<WABContactSource *>(object);
}
