#pragma once

#include "WABProjectLocalModel.h"

#include "WABProjectDetailsViewController.h"
#include "WABProjectProcess.h"

#include <QPointer>

#include <functional>
#include <memory>

class WABProject;
class WABProjectProcess;
class WTKDetailsPopUpButton;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
class PersistentStoreCoordinator;
struct ObjectStoreError;
}

// The details pane of the projects tab. Quick edit works on a copy of the
// shown project in a private in-memory store; when it ends, the values that
// changed are written into the project (its process, steps and resources are
// left as they are unless another process was chosen) and the store is saved. A start date moved onto or past
// the due date takes the due date along by the project's former period.
// Archived and trashed projects are not edited here.
class WABProjectLocalDetailsViewController : public WABProjectDetailsViewController
{
    Q_OBJECT

public:
    explicit WABProjectLocalDetailsViewController(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectLocalDetailsViewController() override;

    int boxIndex() const { return m_boxIndex; }
    // The box the list shows. In the archive and the trash a shown project's
    // priority, status and category cannot be changed and the Edit button is
    // disabled.
    void setBoxIndex(int box);
    void selectionDidChange(const QList<WABProject *> &selected) override;
    // Asked before quick edit starts (the list refuses while the project's
    // card is editing it).
    void setShouldEdit(std::function<bool(WABProject *)> shouldEdit) { m_shouldEdit = std::move(shouldEdit); }

    // The list's status rules (the completion date, the question about open
    // steps, the save): what a status chosen in the pop-up outside quick
    // edit goes to (with the shown project), and what a status changed by a
    // quick edit is applied with when the edit ends.
    void setStatusChosen(std::function<void(WABProject *project, int status)> chosen)
    {
        m_statusChosen = std::move(chosen);
    }
    void setStatusApplier(std::function<void(int status, WABProject *project)> apply)
    {
        m_applyStatus = std::move(apply);
    }
    // While quick-editing the chosen status is one of the copy's values;
    // otherwise it goes to the status rules.
    void statusPopUpActivated(int status) override;
    // What a category chosen outside quick edit goes to (the list's category
    // command, which saves); while quick-editing it is one of the copy's values.
    void setCategoryChosen(std::function<void(const QString &categoryId)> chosen)
    {
        m_categoryChosen = std::move(chosen);
    }
    void categoryPopUpActivated(const QString &uniqueId) override;

    // The copy edited while quick-editing; nullptr otherwise. The project
    // itself when its private store could not be made.
    WABProject *editionCopy() const { return m_copy; }

    // Adds the private store a quick edit copies the project into (an
    // in-memory store unless set). When it cannot be added the user is
    // shown why, it is logged, and the quick edit works on the project
    // itself (written when the edit ends; an abort then keeps what was typed).
    using EditionStoreMaker
        = std::function<platform::PersistentStore *(platform::PersistentStoreCoordinator &, platform::ObjectStoreError *)>;
    void setEditionStoreMaker(EditionStoreMaker maker) { m_editionStoreMaker = std::move(maker); }

    // The due date after a quick edit: when the start is not before the due
    // date, the start plus the former period (one hour without one).
    static QDateTime dueAfterEdit(const QDateTime &start, const QDateTime &due, const QDateTime &oldStart,
                                  const QDateTime &oldDue);

    // Leaves quick edit without writing anything back; the copy is dropped
    // and the rows show the project again.
    void abortEditing() override;

    // --- The process pop-up of quick edit -----------------------------------

    // An item of the process pop-up, in menu order.
    struct ProcessItem
    {
        enum Kind { NoProcess, Process, Separator, EditProcesses };
        Kind kind = Separator;
        QString title;
        WABProjectProcess *process = nullptr;
    };
    // "No Defined Process", the project's own process when it is a real one
    // no template stands for, one item per template ("name (domain) - n
    // steps"), a separator and "Edit Processes...".
    static QList<ProcessItem> processItems(const QList<WABProjectProcess *> &templates,
                                           const WABProjectProcess *projectProcess);
    // The item showing a project's process: the one of the same unique id
    // (a project's process keeps its template's), "No Defined Process" for
    // none or the default process.
    static int processItemIndex(const QList<ProcessItem> &items, const WABProjectProcess *process);
    // Refills the pop-up for the edited project (runs before its menu opens).
    void processMenuNeedsUpdate();
    QList<ProcessItem> shownProcessItems() const { return m_processItems; }
    int processPopUpButtonSelectedIndex() const { return m_processSelectedIndex; }
    // An item chosen: "Edit Processes..." opens the template preferences and
    // leaves the pop-up where it was; another process replaces the copy's
    // (without resources, after a warning when the project has any),
    // written back when the quick edit ends. Choosing the project's own
    // process again gives back the process it had, resources and all.
    void processActivated(int index);
    // What "Edit Processes..." opens (the preferences by default; tests count).
    void setProcessesEditor(std::function<void()> open) { m_openProcessesEditor = std::move(open); }
    // Whether the edited project holds contacts, communications, events,
    // files, documents, notes or tasks.
    static bool hasResources(const WABProject *project);

public Q_SLOTS:
    void quickEdit(QObject *sender = nullptr) override;

Q_SIGNALS:
    void projectSaved(WABProject *project);
    // Quick edit of the shown project started; it ended (written back or
    // dropped).
    void quickEditStarted(WABProject *project);
    void quickEditEnded(WABProject *project);

protected Q_SLOTS:
    // A priority changed outside quick edit is saved at once.
    void priorityActivated() override;

private:
    void wireProcessPopUp();
    WTKDetailsPopUpButton *processPopUp() const;
    void enableForBox();
    bool startQuickEdit();
    // The edit works on `edited` (the copy, or the shown project itself)
    // kept in `store` (none for the project itself).
    void beginEditing(WABProject *shown, WABProject *edited, platform::PersistentStore *store);
    void endQuickEdit();
    // Drops the copy and its store; the rows show the project again.
    void dropCopy();

    QPointer<WABProjectLocalModel> m_model;
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    QPointer<WABProject> m_copy;
    QPointer<WABProject> m_shown;
    std::function<bool(WABProject *)> m_shouldEdit;
    std::function<void(WABProject *, int)> m_statusChosen;
    std::function<void(int, WABProject *)> m_applyStatus;
    std::function<void(const QString &)> m_categoryChosen;
    std::function<void()> m_openProcessesEditor;
    EditionStoreMaker m_editionStoreMaker;
    platform::PersistentStore *m_memoryStore = nullptr;
    // The process the copy was loaded with, and whether another replaced it.
    QPointer<WABProjectProcess> m_copyProcess;
    bool m_processReplaced = false;
    // The project's start and due dates when the edit began.
    QPair<QDateTime, QDateTime> m_datesAtStart;
    QList<ProcessItem> m_processItems;
    int m_processSelectedIndex = 0;
    int m_boxIndex = 0;
};
