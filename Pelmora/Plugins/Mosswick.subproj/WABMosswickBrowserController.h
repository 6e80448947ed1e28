#pragma once

#include "WABTaskBasicController.h"

#include "WABMosswickRows.h"

#include "WABSHMenuRules.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class WABMosswickFilterController;
class WABMosswickModel;
class WABMosswickTableModel;
class WABMosswickDetailsViewController;
class WABMosswickWindowController;
class QAction;
class QMenu;
class QAbstractButton;
class WBRKTodo;
class WBRKTodoGroup;

// The browser of one peer's shared tasks, the task browser base fed by the
// peer's in-memory store: the table of seventeen columns, the five status
// segments, the status line, the search and the filter pane. It is
// read-only until the peer's tasks arrived, and stays read-only when the
// peer does not allow editing.
class WABMosswickBrowserController : public WABTaskBasicController
{
    Q_OBJECT

public:
    explicit WABMosswickBrowserController(QObject *parent = nullptr);
    ~WABMosswickBrowserController() override;

    WABMosswickFilterController *mosswickFilterController() const;
    WABMosswickTableModel *tableModel() const { return m_tableModel; }
    WABMosswickDetailsViewController *detailsController() const { return m_details.get(); }
    WABMosswickModel *taskModel() const { return m_model; }
    // The peer's tasks of the last drag out of the table, kept until the
    // next one (those still there).
    QVariantList draggedTasks() const;
    bool isEditable() const { return m_editable; }

    // Shows a peer's tasks. `tasksArrived`: its store holds the tasks it
    // sent; `editable`: it allows changes.
    void showPeer(WABMosswickModel *model, bool tasksArrived, bool editable);
    // How long after the last change of the selection the remove and
    // import buttons follow it.
    static constexpr int selectionDelayMs = 200;

    QList<WBRKTodo *> arrangedTasks() const;
    QList<WBRKTodo *> selectedTasks() const;
    // The colour of a task's shared category; invalid for none.
    QColor labelColor(const WBRKTodo *task) const;
    // What the table knows of a task of the shown peer.
    WABMosswickRows::TaskState taskState(const WBRKTodo *task) const;
    // The unique id of the task the details pane quick-edits; empty for none.
    QString quickEditedTaskId() const;

    // Gives the details pane its width ("3.6_TaskDetailSizeIndex"), the
    // table the rest, and locks the splitter between them.
    void applyDetailsWidth();
    int detailsPaneWidth() const;

    // The text under the table: "1 task of 5 found", "No task" ...
    QString statusLine() const;
    // The identifiers of the table's shown columns, in display order.
    QStringList shownColumns() const;
    // The title of the box around the table, after the period shown.
    QString boxTitle() const;

    QString searchTextFieldPlaceHolderString() const override;
    bool isSearchable() const override { return true; }
    // The search text of the selected group.
    QString lastResearch() const override;

    // Where changes go: each changed task to the peer that owns it, and a
    // change set of new texts, changed texts and deleted unique ids to the
    // shown peer (false when it could not be sent).
    struct Publishing
    {
        std::function<void(const QList<WBRKTodo *> &tasks)> changed;
        std::function<bool(const QStringList &inserted, const QStringList &modified, const QStringList &deleted)> send;
        // The card windows of the shown peer.
        std::function<WABMosswickWindowController *()> windows;
        // Pastes tasks (iCalendar texts) into the shown peer's tasks and
        // sends them; false when that peer allows no editing.
        std::function<bool(const QStringList &texts)> paste;
        // Opens an empty card for a new task of the shown peer, with that
        // status (none when 0).
        std::function<void(int status)> newTaskWindow;
    };
    void setPublishing(Publishing publishing) { m_publishing = std::move(publishing); }

    // In-place edits and commands; each answers whether it changed or sent
    // something. Nothing changes for a peer that does not allow editing.
    // A status set through the row's check box.
    bool setStatusOfTask(WBRKTodo *task, int status);
    bool setPriorityOfTask(WBRKTodo *task, int priority);
    // A type chosen for a row's task: sent to the owner, except for a task
    // the details pane quick-edits, of a peer that allows no editing, or a
    // generated occurrence (remade from its source), which keep their type.
    bool setTypeOfTask(WBRKTodo *task, const QString &type);
    // Before a repeating task takes a priority: asks, and on OK gives it to
    // its occurrences; answers whether the task may take it.
    bool givePriorityToOccurrences(WBRKTodo *task, int priority);
    // The source of an occurrence whose title button was pressed, in a card
    // in view mode.
    void showParentTask(WBRKTodo *source);
    // When a card edits the task, brings that card forward and answers true.
    bool bringEditingCardForward(WBRKTodo *task);
    // Completion of the selected tasks (the menu command, Return, Space):
    // invitations and generated occurrences beep and stay as they are.
    int completeSelectedTasks();
    // Asks first, then sends the deletion of the selected tasks to their
    // owner (an occurrence goes as an excluded date of its series). Refused
    // while one of them is being edited.
    bool removeSelectedTasks();
    // Opens the selected tasks in their cards, in view mode.
    void openSelectedTasks();
    // Opens the selected tasks in their cards for editing (in view mode
    // when the peer allows no editing): an invitation is refused, an
    // occurrence asks whether the occurrence (then detached) or its source
    // is edited. Answers how many cards opened.
    int editSelectedTasks();
    // The pasteboard type of copied tasks (a property list of their
    // iCalendar texts), which the local task list pastes too.
    static inline const QString icsPasteboardType = QStringLiteral("WABInternalTaskIcsRepresentationPboardType");
    // Copies the selected tasks to the clipboard, as text and as iCalendar
    // texts, after asking when occurrences are among them; false when
    // nothing was copied.
    bool copySelectedTasks();
    // Pastes copied tasks into the shown peer's tasks (beeps for a peer
    // that allows no editing); false when nothing was pasted.
    bool pasteTasks();
    // The clipboard holds copied tasks (of the type above).
    static bool clipboardHoldsTasks();
    // Hands the selected tasks to the local task list (by the name
    // "WABTaskLocalController") as new local tasks; answers how many
    // texts were handed over.
    int insertSelectedTasksInLocalTasks();
    // What the menus are validated against: the listed and selected tasks,
    // the calendar's mode, the quick edit and the shown peer.
    WABSHMenuRules::BrowserState menuState() const;
    // The application's menu items while the browser is shown (through the
    // responder chain): enabled, ticked and retitled by the menu rules.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // The category panel does not change shared tasks: the table offers it
    // nothing.
    Q_INVOKABLE bool responderIsCompatibleWithCategoryPanelProtocol(QObject *responder) const;
    // The label menu: one item per category of the shown peer, sending
    // "markTaskWithLabelActivated:" with the category's id as data.
    void fillLabelMenu(QMenu *menu) const;
    // The table's double click on a task of a peer that allows editing:
    // edit, open or quick edit by "TaskDoubleActionIndex".
    void tableViewDoubleActivated(WBRKTodo *clicked);

    // The month view changes tasks exactly when the peer allows editing.
    bool mayChangeInCalendar(QObject *) override { return m_editable; }
    // A title typed over a task of the month view, and a task dragged to
    // another day there (its start and due move by as many days as its
    // first day did): sent to the owner. A generated occurrence asks
    // whether only it (then detached) or its whole series changes.
    void didEndEditing(QObject *item, const QString &newTitle) override;
    void moveItem(QObject *item, int tag) override;
    bool retitleTask(WBRKTodo *task, const QString &title);
    bool moveTaskToDay(WBRKTodo *task, const QDate &day);

    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;
    // Return and Space in the table complete the selected tasks (not while
    // the details pane edits one of them).
    bool returnKeyPressedForTableView(WTKTableView *) override
    {
        completeFromKeys();
        return true;
    }
    bool spaceKeyPressedForTableView(WTKTableView *) override
    {
        completeFromKeys();
        return true;
    }

public Q_SLOTS:
    void applicationIsStarting() override;
    // Writes the shown columns and their widths.
    void applicationIsTerminating() override;
    // The shown columns and their widths, for the next start.
    void storeColumns();
    void searchActivated(QObject *sender);
    void search(const QString &text);
    void statusSegmentControlActivated(QObject *sender) override;
    void applyStatusFilter(int segment);
    // What a change of the selection does once it rests: the remove and
    // import buttons follow the add button while tasks are selected.
    void delayedTableViewSelectionDidChange() { updateButtons(); }
    void addTaskButtonActivated(QObject *sender) override;
    void removeTaskButtonActivated(QObject *) override { removeSelectedTasks(); }
    void delete_(QObject *) override { removeSelectedTasks(); }
    void completeTask(QObject *) override { completeSelectedTasks(); }
    // The sender's data (a category id) becomes the primary category of the
    // selected tasks (of an occurrence's series), which are published; the
    // owner decides whether it takes the change.
    void markTaskWithLabelActivated(QObject *sender) override;
    // The sender's tag (or data) becomes the priority of the selected tasks
    // (of an occurrence's series), when the peer allows editing.
    void changePriority(QObject *sender);
    void edit(QObject *) override { editSelectedTasks(); }
    void copy(QObject *) override { copySelectedTasks(); }
    void paste(QObject *) override { pasteTasks(); }
    void insertInLocalTasks(QObject *) { insertSelectedTasksInLocalTasks(); }
    // The bar's import button: the selected tasks become local tasks.
    QAbstractButton *insertInLocalTasksButton() const { return m_insertInLocalTasksButton; }
    void openInSeparateWindow(QObject *) override { openSelectedTasks(); }

protected:
    QList<std::pair<QString, int>> statusSegments() const override;
    // The box around the list is titled with boxTitle().
    void viewModeDidChange() override;

protected:
    void addCustomButtons() override;
    // The actions button's pull-down (also the list's context menu).
    void installActionsMenu();
    QString showDetailsViewKey() const override { return QStringLiteral("3.2_MosswickShowDetailsView"); }
    QString detailSizeIndexKey() const override { return QStringLiteral("3.6_TaskDetailSizeIndex"); }

private:
    void completeFromKeys();
    // A change of a task of a peer that allows editing, published; for a
    // generated occurrence, after asking, of its detached copy or of its
    // series. False when nothing changed.
    bool changeTask(WBRKTodo *task, const std::function<void(WBRKTodo *)> &apply);
    bool changeOccurrence(WBRKTodo *occurrence, const std::function<void(WBRKTodo *)> &apply);
    void publish(const QList<WBRKTodo *> &tasks);
    void applySelectedGroup();
    void showSelectionInDetails();
    void updateButtons();
    void updateStatusLine();
    void arrangeColumns();

    QPointer<WABMosswickModel> m_model;
    bool m_editable = false;
    bool m_tasksArrived = false;
    WABMosswickTableModel *m_tableModel = nullptr;
    QList<QPointer<WBRKTodo>> m_draggedTasks;
    QAbstractButton *m_insertInLocalTasksButton = nullptr; // owned by the bar
    // Restarted by every change of the selection; the buttons follow when
    // it fires.
    QTimer m_selectionTimer;
    std::unique_ptr<WABMosswickDetailsViewController> m_details;
    Publishing m_publishing;
    QString m_appliedFilter;
    bool m_filterApplied = false;
};
