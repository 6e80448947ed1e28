#pragma once

#include "WABProjectLocalModel.h"

#include "WABProjectDetailsViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

class WABProject;
namespace platform {
class ManagedObjectContext;
class PersistentStoreCoordinator;
}

// The details pane of the projects tab. Quick edit works on a copy of the
// shown project in a private in-memory store; when it ends, the values that
// changed are written into the project (its process, steps and resources are
// left as they are) and the store is saved. A start date moved onto or past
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

    // The copy edited while quick-editing; nullptr otherwise.
    WABProject *editionCopy() const { return m_copy; }

    // The due date after a quick edit: when the start is not before the due
    // date, the start plus the former period (one hour without one).
    static QDateTime dueAfterEdit(const QDateTime &start, const QDateTime &due, const QDateTime &oldStart,
                                  const QDateTime &oldDue);

    // Leaves quick edit without writing anything back; the copy is dropped
    // and the rows show the project again.
    void abortEditing() override;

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
    void enableForBox();
    bool startQuickEdit();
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
    int m_boxIndex = 0;
};
