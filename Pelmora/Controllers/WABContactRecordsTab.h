#pragma once

#include "WABArrayController.h"
#include "WABTableColumns.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButton.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QObject>
#include <QColor>
#include <QTableView>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QAction;
class QHeaderView;

class WABCalendarBrowser;
class WABExportDataSource;
class WABProjectStep;
class WBRKAttendee;
class WBRKCalendarElement;

namespace platform {
class ArrangedObjectsModel;
class ArrayController;
class ManagedObjectContext;
class PersistentStore;
struct ContextNotification;
} // namespace platform

// A tab under the contact list showing the records (tasks or events) in
// which the selected contacts take part, within a period (all, this month,
// this week, today): the period control, the table, the add, remove and
// actions buttons and the count of records shown. A burst of contact
// changes runs one fetch (deferred to the next pass of the event loop and
// replaced by each newer one); saves of the store fetch again only when
// they change attendees. 1 to 199 contacts show their records; none or 200
// and more show nothing. The saved column layout is applied when the view
// is built and stored at quit.
//
// The commands both kinds share live here: a new record for the selected
// contacts, the category and project submenus of the actions menu, printing
// and export (through the module list's routines), quick edit (a beep). A
// kind gives its texts, keys, columns, the fetch of its records, its list
// and store, and its own commands; the tab keeps no kind of record of its
// own.
class WABContactRecordsTab : public QObject
{
    Q_OBJECT

public:
    static inline const QString removeButtonKey = QStringLiteral("3.8_RemoveButtonEnabled");
    static inline constexpr int maximumContacts = 199;
    using Bounds = QPair<QDateTime, QDateTime>;

    struct Kind
    {
        QString periodKey;
        QString columnsKey;
        QString columnsSizeKey;
        QString stringsTable;
        QStringList columnIds;  // the identifiers the layout is saved under, model order
        QStringList columnKeys; // the attributes of the columns, model order
        QString doubleActionKey; // 0 or 2 edit, 1 open, anything else nothing
        const char *addToolTip;
        const char *removeToolTip;
        const char *actionsToolTip;
        const char *countNone; // "No task"
        const char *countOne;  // "1 task"
        const char *countMany; // "%d tasks"
        QString uriType;       // the drag type of the records' object URIs
        int categoryType;      // the category type of the records (4 tasks, 16 events)
        QString labelSelector; // the category submenu's command ("markTaskWithLabelActivated:")
        // The key of the "all" segment's label, in the gender of the
        // records' noun: "All_FEM" (tasks) or "All_MASC" (events).
        const char *allLabel = "All_FEM";
        // Whether the print window of the tab's records offers the saved
        // print templates (a contact's tasks do, a contact's events do not).
        bool printsWithTemplates = true;
        // Whether a save that touches attendees lists the records again
        // before it returns (a contact's events) rather than on the next
        // pass of the event loop (a contact's tasks).
        bool saveLoadsAtOnce = false;
        // Whether a dragged detached occurrence carries its URI (a
        // contact's tasks) or, like every occurrence, only its calendar
        // file (a contact's events).
        bool detachedDragUris = true;
    };
    // The store's context (saves are watched) and the records of the
    // contacts in the period.
    using ContextAccess = std::function<platform::ManagedObjectContext *()>;
    using Fetch = std::function<QList<QObject *>(const QStringList &contactIds, const std::optional<Bounds> &bounds)>;

    ~WABContactRecordsTab() override;

    QWidget *displayView();

    // The contacts by unique id.
    void updateWithContacts(const QStringList &contactIds);
    QStringList contacts() const { return m_contacts; }
    bool hasPendingFetch() const { return m_fetch.isActive(); }
    // Runs a pending fetch now.
    void fetchNow();

    int period() const;
    void filterSegmentedControlActivated(int segment);
    // 00:00:00 of the period's first day to 23:59:59 of its last, in the
    // default time zone; none for all (and any other value).
    static std::optional<Bounds> periodBounds(int period, const QDate &today);
    // Whether a save changes which records are shown: only a change of
    // attendees does; other changes reach the rows by themselves.
    static bool saveNeedsRefetch(const platform::ContextNotification &notification);
    // The predicate condition that a record, or the source (`sourceKey`) it
    // is an occurrence of, has one of the contacts among its attendees: its
    // two `%@` take the list of contact ids. Written with ANY, so that the
    // object store answers it in SQL with the ids bound, not by comparing
    // every attendee of every record in memory.
    static QString attendsCondition(const QString &sourceKey);

    void addButtonEnabled(bool enabled);
    QString columnKeyAt(int column) const;
    QString columnIdentifierAt(int column) const;
    QList<QObject *> arrangedRecords() const;
    QList<QObject *> selectedRecords() const;
    QString countLine(int rows) const;

    QTableView *tableView() const { return m_table; }

    // The appearance preferences, sent by class name: a colour tints the
    // table's alternate rows (an invalid one stops the tint); the row-size
    // code "0", "1" or any other gives 11, 13 or 15 points on rows of 18, 20
    // or 24.
    Q_INVOKABLE void setColorForTableView(const QColor &color);
    Q_INVOKABLE void setRowSizeForTableView(const QString &sizeCode);
    QAbstractButton *addButton() const { return m_add; }
    QAbstractButton *removeButton() const { return m_remove; }
    WTKPopUpButton *actionsButton() const { return m_actions; }
    QLabel *foundTextField() const { return m_count; }
    WTKFilterSegmentedControl *filterSegmentedControl() const { return m_filter; }

    // Columns: the saved layout over the columns the table has: the saved
    // ones first, in their order (unknown identifiers skipped), a width
    // where one was saved at that index; the others are hidden.
    struct Column
    {
        QString identifier;
        int width = -1; // -1: as built
    };
    static QList<Column> restoredColumns(const QStringList &available, const QVariant &savedIds,
                                         const QVariant &savedWidths);
    QStringList visibleColumns() const;
    // Stores the columns' order and widths (it may come twice at quit).
    void saveColumns();
    // At quit: saves of the store no longer fetch the records again.
    void stopObservingSaves();

    // Column management (the header's corner pull-down): whether the user
    // may hide a column, and which of the given columns "Reset To Default"
    // shows; every column by default.
    virtual bool columnMayHide(const QString &identifier) const;
    virtual QStringList defaultColumnsFrom(const QStringList &identifiers) const { return identifiers; }

    // --- The commands both kinds share ---------------------------------------------
    // addTask: / addEvent: (the add button; the main menu's New Task and New
    // Event while the contacts tab is in front): a new record in its own
    // window, in edition, the contacts selected in the contact list its
    // attendees.
    void addRecord();
    // The contacts selected in the contact list ("selectedContactUniqueIds"
    // of the list found by the class name "WABAddressBookController"; the
    // shown contacts without one); tests set their own.
    void setSelectedContacts(std::function<QStringList()> selected) { m_selectedContacts = std::move(selected); }
    QStringList selectedContacts() const;
    // The primary e-mail of a contact by unique id (the contact store's
    // unless set).
    void setContactEmail(std::function<QString(const QString &)> lookup) { m_contactEmail = std::move(lookup); }
    // What a new record's window starts its attendees with: for each
    // contact a map of its unique id, name and primary address, required
    // and not yet answered (the values the card's attendee row shows and
    // the record stores as attendees when saved).
    QVariantList attendeeValues(const QStringList &contactIds) const;

    // The actions menu's category and project submenus, filled each time
    // they open (null before the tab is built).
    QMenu *categoryMenu() const { return m_categoryMenu; }
    QMenu *projectMenu() const { return m_projectMenu; }
    // The category ids ticked in the category submenu: those of the one
    // selected record (its source's for an occurrence); none for two or more.
    QSet<QString> checkedCategoryIds() const;
    // Each selected record (the source of an occurrence) takes the category
    // as its primary one; the store is saved, the category panel reloaded.
    void markSelectedWithCategory(const QString &categoryId);
    // Each selected record (the source of a generated occurrence) becomes a
    // resource of the step, and the project is saved.
    void addSelectedAsProjectResource(WABProjectStep *step);
    // print:, export: and exportAll: through the module list's routines:
    // the selected records printed; the selected records, or every record
    // of the store, exported.
    void print();
    void exportSelected();
    void exportAll();
    // The menu bar's commands while the tab's table has the focus: print:
    // and export: wait for a selected record, exportAll: takes every record;
    // none without the module list whose routines they use. delete: deletes
    // the selected records. Any other command is not the tab's.
    // The menu bar's Categories items of the tab's kind label the selected
    // records (ticked as in the category submenu); those of another kind
    // are not the tab's.
    bool validateMenuCommand(const QByteArray &selector) const;
    bool answersMenuCommand(const QByteArray &selector) const;
    void validateLabelItem(QAction *item) const;
    // The menu bar's item also brings the first selected row into sight.
    void markSelectedWithCategoryOfItem(const QObject *item);
    // The category type of the tab's records (tasks, events): what its
    // exports write.
    int recordsCategoryType() const { return m_kind.categoryType; }
    // The tab has no quick edit: a beep.
    void quickEdit();

    // --- The kind's commands (the table's keys, menus and drags) ---------------------
    virtual void removeSelected() {}
    // Whether a double click on the row of the record runs the double
    // action (the kind's setting); every row does unless the kind says.
    virtual bool rowTakesDoubleClick(const QObject *record) const
    {
        Q_UNUSED(record)
        return true;
    }
    virtual void editSelected() {}
    virtual void openSelected() {}
    virtual void completeSelected() {}
    // Dragging rows out: refused from the cells that keep their clicks.
    virtual bool columnStartsDrag(const QString &key) const;
    virtual std::unique_ptr<QMimeData> dragData(const QList<QObject *> &records) const;
    // Dropping records in: refused from this table itself or with no
    // contact shown.
    virtual bool validateDrop(const QMimeData *data, const QObject *dragSource) const;
    virtual int acceptDrop(const QMimeData *data);

protected:
    WABContactRecordsTab(Kind kind, QObject *parent = nullptr);
    const Kind &kind() const { return m_kind; }
    WABArrayController *records() const { return m_records.get(); }
    QString text(const char *key) const;
    // The kind's rows and their look.
    virtual platform::ArrangedObjectsModel *makeRows(platform::ArrayController *records, QTableView *table) = 0;
    // The columns' sizes once the rows are set: each keeps its width and the
    // last one shown is sized to fit what is left, unless the kind says
    // otherwise.
    virtual void arrangeColumns(QHeaderView *header);
    // Each column at its first width, the flag columns (one width) fixed,
    // the last column shown sized to fit.
    void arrangeColumnsOf(QHeaderView *header, const QList<WABTableColumns::Column> &columns) const;
    // The kind's items of the actions menu, after edit: and
    // openInSeparateWindow: (the others are the tab's).
    virtual void addKindActions(QMenu *menu) { Q_UNUSED(menu) }
    // Whether an item of the actions menu is enabled for the number of
    // selected records, as the menu opens: only with a selection, but for
    // export:, exportAll: and the project submenu.
    virtual bool validateMenuItem(const QAction *item, int selected) const;
    // A new record in its own window with these contacts as attendees.
    virtual void addRecordWithContacts(const QStringList &contactIds) { Q_UNUSED(contactIds) }
    // The module list whose print and export routines the tab uses, and
    // the store its records come from.
    virtual WABCalendarBrowser *moduleList() const { return nullptr; }
    virtual QObject *calendarStore() const { return nullptr; }
    // Saves the store after the tab changed records.
    virtual void saveStore() {}
    // Saves `store`: through the module's model when it is the model's own
    // store (`modelStore`), by itself otherwise.
    template <class Model, class Store>
    static void saveThroughModel(Model *model, Store *modelStore, Store *store)
    {
        if (model && store && modelStore == store)
            model->saveDataSource();
        else if (store)
            store->saveToArchive();
    }
    void setStoreAccess(ContextAccess context, Fetch fetch);
    // The same from the kind's store (a manager, null while there is none)
    // and the kind's query of the records of contacts within bounds.
    template <class Store, class Record>
    void setStoreAccess(std::function<Store *()> store,
                        QList<Record *> (*query)(Store *, const QStringList &, const std::optional<Bounds> &))
    {
        setStoreAccess(
            [store]() -> platform::ManagedObjectContext * {
                Store *records = store();
                return records ? records->managedObjectContext() : nullptr;
            },
            [store, query](const QStringList &ids, const std::optional<Bounds> &bounds) {
                const QList<Record *> found = query(store(), ids, bounds);
                return QList<QObject *>(found.cbegin(), found.cend());
            });
    }
    // After a deletion: the rows go, the records of the contacts selected
    // in the contact list are fetched again at once.
    void clearRecords();
    void refetch();
    // The object URIs of the records that are not generated occurrences,
    // under the kind's type.
    std::unique_ptr<QMimeData> uriDragData(const QList<QObject *> &records) const;
    // A drag of events or tasks: their URIs (as the kind says of detached
    // occurrences), their iCalendar files written in the private temporary
    // folder (a file that could not be written is left off), and the mark
    // of the list they come from under the pasteboard type `uidType`
    // ("WABUIDTask", "WABUIDEvent").
    std::unique_ptr<QMimeData> calendarDragData(const QList<QObject *> &records, bool oneFilePerRecord,
                                                const QString &one, const QString &all, const QString &uidType,
                                                const QByteArray &mark) const;
    // Each dropped record (by the kind's URI type) gets every shown contact
    // as an attendee, unless one of them already attends it (a beep, the
    // record unchanged). An occurrence, generated or detached, is left to
    // its series. Answers how many records changed; nothing is saved.
    int addShownContactsAsAttendees(const QMimeData *data, platform::ManagedObjectContext *context,
                                    platform::PersistentStore *store,
                                    const std::function<void(WBRKAttendee *, WBRKCalendarElement *)> &attach);
    QString contactEmail(const QString &contactId) const;

private:
    void scheduleFetch();
    void load();
    void storeSaved(const platform::ContextNotification &notification);
    void selectionChanged();
    void applySavedColumns();
    void fillActionsMenu(QMenu *menu);
    void exportRecords(int exportType);
    QList<WBRKCalendarElement *> selectedElements() const;

    Kind m_kind;
    ContextAccess m_context;
    Fetch m_fetchRecords;
    QStringList m_contacts;
    QTimer m_fetch;
    std::unique_ptr<WABArrayController> m_records;
    QPointer<QWidget> m_view;
    QPointer<QTableView> m_table;
    QPointer<WTKFilterSegmentedControl> m_filter;
    QPointer<QAbstractButton> m_add;
    QPointer<QAbstractButton> m_remove;
    QPointer<WTKPopUpButton> m_actions;
    QPointer<QLabel> m_count;
    QMetaObject::Connection m_saved;
    std::function<QStringList()> m_selectedContacts;
    std::function<QString(const QString &)> m_contactEmail;
    QPointer<QMenu> m_categoryMenu;
    QPointer<QMenu> m_projectMenu;
    std::unique_ptr<WABExportDataSource> m_exportSource;
};
