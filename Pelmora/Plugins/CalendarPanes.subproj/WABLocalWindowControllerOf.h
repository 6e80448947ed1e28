#pragma once

#include <QList>
#include <QPointer>
#include <QVariantMap>

class WABCalendarDetailsViewController;

// The windows of the user's own events or tasks, over the kind's registry
// (`Base`, a WABKeynoteWindowRegistryOf). Every open and edit that names no
// store or document delegate gets the module's store and its pane; a record
// quick-edited in the pane's details is protected first: an occurrence is
// refused with an alert, any other record has its quick edit finished so its
// changes reach the window.
//
// The kind gives (`Kind`): its Pane, Record, Manager and KeyNote types;
// sharedPane() (the module's pane), store(pane), details(pane),
// detachedOccurrences(source);
// quickEditTitle() and quickEditText() (the alert); show(card) (the card
// takes the local kind's look); and two traits of its own: whether an edit
// with options forces the edition mode (editOptionsForceEdition), and whether
// a list opens through the registry, bringing open windows forward without
// asking the pane (listsBringForward; otherwise each record is opened as one).
//
// The members are defined in WABLocalWindowControllerOf_impl.h and
// instantiated once, in the kind's file.
template<typename Base, typename Kind>
class WABLocalWindowControllerOf : public Base
{
public:
    using Pane = typename Kind::Pane;
    using Record = typename Kind::Record;
    using Manager = typename Kind::Manager;
    using KeyNote = typename Kind::KeyNote;

    explicit WABLocalWindowControllerOf(QObject *parent = nullptr);

    // The pane the windows report to (the shared one unless set; tests).
    void setLocal(Pane *pane) { m_pane = pane; }
    Pane *local() const;

    // Whether a window may open on the record now (the details pane's quick
    // edit); false after the alert.
    bool mayOpen(Record *record) const;

    // Closes without saving the windows of the source's occurrences, the
    // detached (Kind::detachedOccurrences) and the generated ones, before
    // they are made again.
    void forceClosingOccurrenceWindowsOf(Record *source);

protected:
    KeyNote *openLocal(Record *record, Manager *manager, QObject *documentDelegate);
    // A new record for none; `isEdited` opens the window marked as changed.
    KeyNote *editLocal(Record *record, bool isEdited, Manager *manager, const QVariantList &contacts);
    // The options of the base with the module's store and pane filled in.
    KeyNote *editLocalWithOptions(Record *record, QVariantMap options);
    void openLocals(const QList<Record *> &records, Manager *manager);
    void editLocals(const QList<Record *> &records, Manager *manager);
    // Source records only: a detached occurrence, with a unique id of its
    // own, opens nothing.
    void openLocalWithId(const QString &uniqueId);
    void editLocalWithId(const QString &uniqueId);
    // A record as an object: the entry of the reminders and the links.
    void openLocalObject(QObject *record);

private:
    KeyNote *shown(KeyNote *card) const;
    Manager *localStore(Manager *manager) const;
    QObject *localDelegate(QObject *delegate) const;
    Record *sourceWithId(const QString &uniqueId) const;

    QPointer<Pane> m_pane;
};
