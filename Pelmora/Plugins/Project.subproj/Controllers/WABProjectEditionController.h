#pragma once

#include "WABProject.h"
#include "WABProjectProcess.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QWidget;
class WABProjectManager;
class WABProjectProcessSheet;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
class PersistentStoreCoordinator;
}

// What the editor's fields hold.
struct WABProjectEditionValues
{
    QString summary;
    QString location;
    QString url;
    QString note;
    int priority = 0;
    int status = 0;
    int percentComplete = 0;
    bool automaticPercentComplete = false;
    QDateTime dtstart;       // invalid: no start date
    QDateTime dtend;         // invalid: no due date
    QDateTime completedDate;
    QString primaryCategoryId;
    QStringList categoryIds;
    QVariantList customFields; // {"label", "value", "uniqueId"}

    bool operator==(const WABProjectEditionValues &other) const = default;
};

// The project editor: the fields of one project for one period of editing,
// and its process copied into a private in-memory store. Nothing reaches
// the project store before saveToProject; an editor with nothing changed
// writes nothing. The card shows its view.
class WABProjectEditionController : public QObject
{
    Q_OBJECT

public:
    // The private store is made over the model of the project store.
    explicit WABProjectEditionController(WABProjectManager *store, QObject *parent = nullptr);
    ~WABProjectEditionController() override;

    // False when the private store could not be made: such an editor must not
    // be used (saving it would drop the project's process).
    bool isUsable() const { return m_context != nullptr; }

    void loadFromProject(WABProject *project);
    void loadWithoutProject(const QDateTime &today = QDateTime::currentDateTime());
    WABProject *editedProject() const { return m_project; }
    WABProjectProcess *editedProcess() const { return m_process; }
    platform::ManagedObjectContext *editionContext() const { return m_context.get(); }

    const WABProjectEditionValues &values() const { return m_values; }
    void setValues(const WABProjectEditionValues &values);
    // Whole days from the start to the due date (0 without both dates).
    static int durationDays(const QDateTime &start, const QDateTime &due);
    int duration() const { return durationDays(m_values.dtstart, m_values.dtend); }
    // A duration typed or picked: the due date becomes the start plus that many days.
    void setDuration(int days);

    // Whether anything differs from what was loaded.
    bool hasChanges() const { return m_values != m_loaded || m_processChanged; }
    void setProcessChanged(bool changed) { m_processChanged = changed; }
    bool processChanged() const { return m_processChanged; }

    // Writes what changed into the project (the caller saves the store).
    // The process goes back only when it was changed here; its steps keep
    // their identities and their contacts the store's own roles.
    void saveToProject(WABProject *project, WABProjectManager *store);

    // The process sheet on the edited process ("Edit Process"): OK keeps
    // the changes (weights cut down to 100) and, when asked, stores the
    // process as a template at once; Cancel drops what the sheet changed.
    // True when the process was changed.
    bool editProcess(QWidget *parent = nullptr);
    // How the sheet runs: shown and waited for by default; tests answer it
    // (true: OK).
    using ProcessSheetRunner = std::function<bool(WABProjectProcessSheet &sheet)>;
    void setProcessSheetRunner(ProcessSheetRunner runner) { m_runProcessSheet = std::move(runner); }

    // "Edition: <title>" ("No Title" without one).
    QString windowTitle() const;

    // Built on first call; owned by the caller once placed in a window.
    QWidget *projectEditionView();

Q_SIGNALS:
    void editedChanged(bool edited);

private:
    void refreshView();
    void changed();

    WABProjectManager *m_projectStore = nullptr;
    ProcessSheetRunner m_runProcessSheet;
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    platform::PersistentStore *m_store = nullptr;
    QPointer<WABProject> m_project;
    QPointer<WABProjectProcess> m_process;
    WABProjectEditionValues m_values;
    WABProjectEditionValues m_loaded;
    bool m_processChanged = false;
    QPointer<QWidget> m_view;
    bool m_refreshing = false;
    struct Fields;
    std::unique_ptr<Fields> m_fields;
};
