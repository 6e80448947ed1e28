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
    void setBoxIndex(int box) { m_boxIndex = box; }
    // Asked before quick edit starts (the list refuses while the project's
    // card is editing it).
    void setShouldEdit(std::function<bool(WABProject *)> shouldEdit) { m_shouldEdit = std::move(shouldEdit); }

    // The copy edited while quick-editing; nullptr otherwise.
    WABProject *editionCopy() const { return m_copy; }

    // The due date after a quick edit: when the start is not before the due
    // date, the start plus the former period (one hour without one).
    static QDateTime dueAfterEdit(const QDateTime &start, const QDateTime &due, const QDateTime &oldStart,
                                  const QDateTime &oldDue);

public Q_SLOTS:
    void quickEdit(QObject *sender = nullptr) override;

Q_SIGNALS:
    void projectSaved(WABProject *project);

private:
    bool startQuickEdit();
    void endQuickEdit();

    QPointer<WABProjectLocalModel> m_model;
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    QPointer<WABProject> m_copy;
    QPointer<WABProject> m_shown;
    std::function<bool(WABProject *)> m_shouldEdit;
    int m_boxIndex = 0;
};
