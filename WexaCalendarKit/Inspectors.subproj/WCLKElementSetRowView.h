#pragma once

#include "WTKSetRowView.h"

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

protected:
    void setElements(const QVariantList &elements);
    void buildRollOverRows() override;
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

private:
    bool m_readOnly = false;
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
