#pragma once

// One tab of the contact edition panel, as any host of a tab sees it: the
// tab's root view (made on the first request and kept), its icon, loading
// from and saving into the contact being edited, a title made from the
// contact's name, emptying the fields and focusing the main field.
//
// The edition panel itself uses only contactItemView(), loadFromContact()
// and saveToContact(); the other operations serve other hosts (the
// enterprise-group editor embeds the web tab).

#include <QIcon>
#include <QString>

#include <optional>

class QAction;
class QWidget;
class WABKContactDocumentProtocol;
class WABKLabelDataSource;
class WCKPerson;

// A tab as a page of a tab widget: its identifier, its localized title and
// its root view (the tab's own, as contactItemView() gives it).
struct WABKContactTabViewItem
{
    QString identifier;
    QString label;
    QWidget *view = nullptr;
};

class WABKContactEditionProtocol
{
public:
    virtual ~WABKContactEditionProtocol() = default;

    // The tab's root view, created on the first call and kept by the tab
    // until the host reparents it.
    virtual QWidget *contactItemView() = 0;
    // The tab as a page for a host that shows tabs in a tab widget; none for
    // a tab that its host always shows itself (chat, note, web).
    virtual std::optional<WABKContactTabViewItem> contactTabViewItem() { return std::nullopt; }
    // The tab's icon (none: a null icon).
    virtual QIcon contactItemImage() const { return {}; }
    // Copies the contact's values into the tab's working copies.
    virtual void loadFromContact(const WCKPerson &contact) = 0;
    // Writes the tab's values into the contact.
    virtual void saveToContact(WCKPerson &contact) = 0;
    // A title for the tab made from the contact's name.
    virtual QString clientTitle() const { return {}; }
    // Empties the tab's fields.
    virtual void cleanInterface() {}
    // Gives the keyboard focus to the tab's main field.
    virtual void activateFirstResponder() {}

    // Optional: a tab that needs them overrides these. The host hands both
    // before loadFromContact(); neither is owned by the tab.
    virtual void setDocumentDelegate(WABKContactDocumentProtocol *delegate) { Q_UNUSED(delegate); }
    virtual void setLabelDataSource(WABKLabelDataSource *source) { Q_UNUSED(source); }

    // Tabs no longer give a tool bar item: kept for hosts written against the
    // older interface, it logs that it is deprecated and gives none.
    QAction *contactToolbarItem() const;
};
