#pragma once

#include "WTKSetRowView.h"

#include <optional>

class QMenu;
class WTKLabelAndMarkerRowView;
class WTKSectionEnhancedRowView;

// The core of the attendee and alarm rows: a set row bound to a list of the
// shown element's objects (attendees, alarms), arranged by the adapter, with
// one labelled entry per object. The arranged objects are the row's
// oldMultivalues; a change of the bound list rebuilds the entries.
class WCLKElementSetRowView : public WTKSetRowView
{
    Q_OBJECT
public:
    explicit WCLKElementSetRowView(const QRect &frame, QWidget *parent = nullptr);

    // Binds the adapter's binding name (bindingName()) to the list at the
    // key path of the container; other names go to the set row.
    void bind(const QString &binding, const QVariant &container, const QString &keyPath);
    // Unbinding removes the entries.
    void unbind(const QString &binding);

    virtual QString bindingName() const = 0;
    // The text of an entry's label and value.
    virtual QString entryLabel(const QVariant &element) const = 0;
    virtual QString entryValue(const QVariant &element) const = 0;
    // The objects in the order of their entries; as bound by default.
    virtual QVariantList arranged(const QVariantList &elements) const { return elements; }

    // In edit mode, entries are added to and removed from the bound list
    // (the card's working copy); false outside edit mode, when the row may
    // not change or nothing is bound.
    bool addElement(const QVariant &element);
    // The entry at that index of the arranged order.
    bool removeElementAt(int index);
    virtual bool mayChange() const { return m_edited; }
    void setEdited(bool flag) override;

protected:
    void setElements(const QVariantList &elements);
    void buildRollOverRows() override;
    // Called for each entry row made, with its index in the arranged order.
    virtual void entryRowMade(WTKLabelAndMarkerRowView *, int) {}
    // Puts a changed copy of the entry at that index in place of the entry
    // in the bound list; false outside edit mode or for a bad index.
    bool replaceElementAt(int index, const QVariant &element);

private:
    QVariant m_boundContainer;
    QString m_boundKeyPath;
    bool m_edited = false;
};

// A typed attendee: "Name <address>" or a bare address. Nothing unless the
// address is one mailbox (local part, "@", a dotted domain) and the name has
// no control characters or angle brackets.
struct WCLKTypedAttendee
{
    QString name;
    QString email;
    static std::optional<WCLKTypedAttendee> parse(const QString &text);
};

// The attendee row of the inspectors: binding "attendees"; each entry shows
// the participation status and the attendee's name and address.
class WCLKAttendeesSetRowView : public WCLKElementSetRowView
{
    Q_OBJECT
    Q_PROPERTY(QVariantList attendees READ oldMultivalues WRITE setElements)
public:
    using WCLKElementSetRowView::WCLKElementSetRowView;

    void setReadOnly(bool flag) { m_readOnly = flag; }
    bool isReadOnly() const { return m_readOnly; }
    // The choices of the entries' role and participation-status menus.
    void setRoleArrayController(QObject *controller) { m_roles = controller; }
    QObject *roleArrayController() const { return m_roles; }
    void setPartStatusArrayController(QObject *controller) { m_partStatuses = controller; }
    QObject *partStatusArrayController() const { return m_partStatuses; }

    QString bindingName() const override { return QStringLiteral("attendees"); }
    QString entryLabel(const QVariant &attendee) const override;
    QString entryValue(const QVariant &attendee) const override;
    bool mayChange() const override { return WCLKElementSetRowView::mayChange() && !m_readOnly; }
    // Adds the typed attendee, required and not yet answered; false for a
    // text that is no address.
    bool addAttendee(const QString &typed);

    // The menu of an entry (also its row's context menu): the roles, then
    // the participation statuses, the attendee's own checked, then "Send
    // Mail". In edit mode a role or status replaces the entry in the edited
    // list by a copy holding the choice; the user's own entry (the
    // delegate's meAsAttendee) sends its status to myStatusChosen in any
    // mode, the delegate answering the invitation. Null for a bad index;
    // the caller owns the menu.
    QMenu *entryMenu(int index, QWidget *parent = nullptr);
    // The attendee the user is, as the delegate answers it; none by default.
    void setMeAttendee(const QVariant &attendee) { m_me = attendee; }
    // Whether each other attendee's menu offers "Send Invitation" (outside
    // edit mode): the inspector sets it while an invitation or an update is
    // due.
    void setInvitesEach(bool flag) { m_invitesEach = flag; }
    bool invitesEach() const { return m_invitesEach; }
    // The entry's value with a key set, as the row puts it in the edited
    // list: a map of the entry's values (an object's role, status, name,
    // address and reply request) with the key changed.
    static QVariantMap changedAttendee(const QVariant &attendee, const QString &key, const QVariant &value);

Q_SIGNALS:
    void myStatusChosen(int status);
    void sendMailRequested(const QString &address);
    void sendInvitationRequested(const QVariant &attendee);

public:
    // The section's add button: asks for an address.
    void createRowViewFromRowView(WTKSectionEnhancedRowView *section) override;

private:
    void entryRowMade(WTKLabelAndMarkerRowView *row, int index) override;
    QVariantList choices(QObject *controller, bool roles) const;

    bool m_readOnly = false;
    bool m_invitesEach = false;
    QVariant m_me;
    QPointer<QObject> m_roles;
    QPointer<QObject> m_partStatuses;
};

// The alarm row of the event inspector: binding "alarms"; each entry shows
// the alarm's mode and its trigger.
class WCLKAlarmsSetRowView : public WCLKElementSetRowView
{
    Q_OBJECT
    Q_PROPERTY(QVariantList alarms READ oldMultivalues WRITE setElements)
public:
    using WCLKElementSetRowView::WCLKElementSetRowView;

    QString bindingName() const override { return QStringLiteral("alarms"); }
    QString entryLabel(const QVariant &alarm) const override;
    QString entryValue(const QVariant &alarm) const override;
    // Adds a message alarm 15 minutes before, stamped now.
    bool addAlarm();

    // The section's add button.
    void createRowViewFromRowView(WTKSectionEnhancedRowView *) override { addAlarm(); }
};

// The alarm row of the task inspector: the alarms newest first by their
// "modificationDate".
class WCLKAlarmsTaskSetRowView : public WCLKAlarmsSetRowView
{
    Q_OBJECT
public:
    using WCLKAlarmsSetRowView::WCLKAlarmsSetRowView;

    QVariantList arranged(const QVariantList &alarms) const override;
};
