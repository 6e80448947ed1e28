#pragma once

#include "WABContactRecordsTab.h"

class WABEventLocalController;
class WBRKEvent;
class WBRKEventManager;

// The Events tab of the contacts module: the events in which the selected
// contacts take part (themselves or through the source event), within a
// period. Its commands share the events pane's routines (deletion,
// editing, printing, export); events dropped on it get the shown contacts
// as attendees. Registered under the class name.
class WABEventForContactController : public WABContactRecordsTab
{
    Q_OBJECT

public:
    static inline const QString columnsKey = QStringLiteral("3.0_EventForContactTableViewColumns");
    static inline const QString columnsSizeKey = QStringLiteral("3.0_EventForContactTableViewColumnsSize");

    static WABEventForContactController *sharedInstance();
    // The event store is the events model's unless given.
    explicit WABEventForContactController(std::function<WBRKEventManager *()> store = {}, QObject *parent = nullptr);

    // Built on the first call; every call sorts the list as it was sorted
    // at the last quit.
    Q_INVOKABLE QWidget *displayView();
    Q_INVOKABLE void updateEventsWithContacts(const QStringList &contactIds) { updateWithContacts(contactIds); }
    // Keeps the sort order, the shown columns and their widths.
    Q_INVOKABLE void applicationIsTerminating();

    void addEventButtonEnabled(bool enabled) { addButtonEnabled(enabled); }
    // addEvent: (the add button; the main menu's New Event while the
    // contacts tab is in front): a new event in its own window, in edition,
    // from the next whole hour for an hour, the contacts selected in the
    // contact list its attendees.
    Q_INVOKABLE void addEvent(QObject *sender = nullptr)
    {
        Q_UNUSED(sender)
        addRecord();
    }
    void addEventWithContacts(const QStringList &contactIds);
    QMenu *categoryEventMenu() const { return categoryMenu(); }

    // The events pane whose routines the commands share (the module's
    // unless set; tests).
    void setEventsPane(std::function<WABEventLocalController *()> pane) { m_pane = std::move(pane); }

    QList<WBRKEvent *> arrangedEvents() const;
    QList<WBRKEvent *> selectedEvents() const;

    // A double click on the event the events pane quick edits does nothing.
    bool rowTakesDoubleClick(const QObject *record) const override;
    void removeSelected() override;
    void editSelected() override;
    void openSelected() override;
    std::unique_ptr<QMimeData> dragData(const QList<QObject *> &records) const override;
    bool validateDrop(const QMimeData *data, const QObject *dragSource) const override;
    int acceptDrop(const QMimeData *data) override;

protected:
    platform::ArrangedObjectsModel *makeRows(platform::ArrayController *records, QTableView *table) override;
    void arrangeColumns(QHeaderView *header) override;
    bool columnMayHide(const QString &identifier) const override;
    QStringList defaultColumnsFrom(const QStringList &identifiers) const override;
    void addRecordWithContacts(const QStringList &contactIds) override { addEventWithContacts(contactIds); }
    WABCalendarBrowser *moduleList() const override;
    QObject *calendarStore() const override;
    void saveStore() override;

private:
    WBRKEventManager *store() const;
    WABEventLocalController *pane() const;
    // The unique id of the event the events pane's details quick edit; empty
    // for none (or no pane made yet).
    QString quickEditedId() const;

    std::function<WBRKEventManager *()> m_store;
    std::function<WABEventLocalController *()> m_pane;
};
