#pragma once

#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"
#include "WTKIdentityImageViewDelegate.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QMimeData;
class QStringListModel;
class QWidget;
class WABProjectManager;
class WABProjectProcessSheet;
class WABProjectStepResourceOutlineView;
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
    QImage image;

    bool operator==(const WABProjectEditionValues &other) const = default;
};

// The project editor: the fields of one project for one period of editing,
// and its process copied into a private in-memory store. Nothing reaches
// the project store before saveToProject; an editor with nothing changed
// writes nothing. The card shows its view.
class WABProjectEditionController : public QObject, public WTKIdentityImageViewDelegate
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
    // A project's values as the editor holds them.
    static WABProjectEditionValues valuesOf(const WABProject *project);
    void loadWithoutProject(const QDateTime &today = QDateTime::currentDateTime());
    WABProject *editedProject() const { return m_project; }
    WABProjectProcess *editedProcess() const { return m_process; }
    platform::ManagedObjectContext *editionContext() const { return m_context.get(); }

    const WABProjectEditionValues &values() const { return m_values; }
    void setValues(const WABProjectEditionValues &values);
    // The status pop-up's choice: not started sets the percentage to 0;
    // completed sets it to 100 and, when steps are still open, offers to
    // complete them.
    void chooseStatus(int status);
    // Whole days from the start to the due date (0 without both dates).
    static int durationDays(const QDateTime &start, const QDateTime &due);
    int duration() const { return durationDays(m_values.dtstart, m_values.dtend); }
    // A duration typed or picked: the due date becomes the start plus that many days.
    void setDuration(int days);

    // Whether anything differs from what was loaded.
    bool hasChanges() const { return m_values != m_loaded || m_processChanged || !m_temporaryLabels.isEmpty(); }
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

    // --- Categories and picture ---------------------------------------------

    // A category picked in the pop-up: primary and chosen ("0": No Category).
    void pickCategory(const QString &uniqueId);
    // A check box of the category sheet.
    void setCategorySelected(const QString &uniqueId, bool on);
    // The picture (a null image removes it).
    void setPicture(const QImage &image);
    // The picture a drop carries: image data or a local image file; a null
    // image for anything else.
    static QImage droppedPicture(const QMimeData *data);
    // The largest centred square of an image, at most `side` pixels wide.
    static QImage squareCropped(const QImage &image, int side = 512);
    // The picture well's add (and double click) and remove: a picture file
    // chosen and cropped square becomes the project's; while one is being
    // chosen the well takes no other.
    // The web address field's visit button: opens the typed address.
    Q_INVOKABLE void projectLaunchURLActivated();
    Q_INVOKABLE void addPhotoActivated();
    Q_INVOKABLE void removePhotoActivated();
    bool imageViewState() const override { return m_imageViewState; }
    void pictureTakerDidEnd(int returnCode, const QImage &image) override;

    // --- Steps & Resources -------------------------------------------------

    // The projects model whose roles the resource rows offer (optional).
    void setProjectModel(WABProjectLocalModel *model) { m_projectModel = model; }

    // An entry of the process menu, in menu order; entries marked inSubmenu
    // make the "Create New Process..." submenu.
    struct ProcessMenuEntry
    {
        enum Kind { NoProcess, Current, EditCurrent, CreateNew, CreateWithoutTemplate, Template, EditTemplates, Separator };
        Kind kind = Separator;
        QString title;
        WABProjectProcess *process = nullptr;
        bool enabled = true;
        bool inSubmenu = false;
    };
    // "No Defined Process", the process shown (or the one put aside) when it
    // is a real one, "Edit Current Process..." (not for no process), then
    // "Create New Process..." with "Without Template", the templates by name
    // ("name (domain)") and "Edit Process Templates...".
    static QList<ProcessMenuEntry> processMenuEntries(WABProjectProcess *noProcess, WABProjectProcess *edited,
                                                      WABProjectProcess *backup,
                                                      const QList<WABProjectProcess *> &templates);
    QList<ProcessMenuEntry> processMenu();
    // The process standing for "No Defined Process" in the private store.
    WABProjectProcess *defaultProcess();
    // The real process put aside when another one was chosen.
    WABProjectProcess *backupProcess() const { return m_backupProcess; }
    // Makes that process (of the private store) the project's.
    void chooseProcess(WABProjectProcess *process);
    // Makes a process of another store (a template, or the process a quick
    // edit chose) the project's: copied into the private store with its
    // identity and steps but without resources. A default process stands
    // for "No Defined Process".
    void adoptProcess(const WABProjectProcess *process);
    // "Create New Process...": a copy of the template (or an empty process)
    // edited in the process sheet; OK makes it the project's process,
    // Cancel leaves everything as it was. True when it was made.
    bool createProcess(WABProjectProcess *processTemplate, QWidget *parent = nullptr);
    // Opens the preferences on the process-template pane.
    void editProcessTemplates();

    // The steps pop-up: "Entire Process" (step nullptr) then one item per
    // step, "Step #n: name (weight%)". Disabled for no process.
    struct StepItem
    {
        QString title;
        WABProjectStep *step = nullptr;
    };
    QList<StepItem> stepItems() const;
    bool stepsPopUpEnabled() const;
    // Shows the resources of that step (nullptr: the entire process).
    void chooseStep(WABProjectStep *step);
    WABProjectStep *chosenStep() const { return m_chosenStep; }
    // The step whose resources are shown: the chosen one or the whole-process step.
    WABProjectStep *resourceStep() const;
    // Due date (invalid: none) and status (0 none, 1 in process, 2 completed,
    // 3 on hold) of the chosen step. Completing the last open step offers to
    // complete the project.
    void setStepDueDate(const QDateTime &date);
    void setStepStatus(int status);
    WABProjectStepResourceOutlineView *resourcesView();

    // --- Custom fields ------------------------------------------------------

    // The rows ({"label", "value", "uniqueId"}), by label then value.
    QVariantList customFieldRows() const { return m_values.customFields; }
    // A new row "A New Value" with an empty label; answers its row.
    int addCustomField();
    void setCustomFieldLabel(int row, const QString &label);
    void setCustomFieldValue(int row, const QString &value);
    void removeCustomFields(QList<int> rows);
    // The labels the label menu offers: those of every project, those
    // defined here, the project's and the rows', once each, sorted.
    QStringList customFieldMenuLabels() const;
    // A label defined in the label sheet: offered from now on (to every
    // project once saved when `allProjects`), and given to that row (none: -1).
    void defineCustomLabel(const QString &label, bool allProjects, int row);

    // The title field takes the keyboard once the card shows the editor.
    void activateFirstResponder();

    // "Edition: <title>" ("No Title" without one).
    QString windowTitle() const;

    // Built on first call; owned by the caller once placed in a window.
    QWidget *projectEditionView();

Q_SIGNALS:
    void editedChanged(bool edited);

protected:
    // A double click below the custom-field rows adds one.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The add button and a double click below the rows: a new field whose
    // value is being edited.
    void addCustomFieldAndEdit();
    void refreshView();
    void changed();
    void processChangedHere();
    void rebuildSteps();
    void refreshStepsTab();
    void refreshCustomFields();
    void updateComputedPercent();
    bool savePrivateContext(const char *operation);
    void sortCustomFields();
    QWidget *buildStepsTab();
    QWidget *buildCategoryAndPictureRows();
    void refreshCategoryAndPicture();
    void openCategorySheet();
    void setImageViewState(bool state);
    void reloadCategorySheet();
    void closeCategorySheet();
    QWidget *buildCustomFieldsTab();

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
    bool m_imageViewState = true;
    QPointer<QWidget> m_view;
    bool m_refreshing = false;
    // The titles offered in the title field (owned by the field).
    QPointer<QStringListModel> m_titles;
    QPointer<WABProjectLocalModel> m_projectModel;
    QPointer<WABProjectProcess> m_defaultProcess;
    QPointer<WABProjectProcess> m_backupProcess;
    QPointer<WABProjectStep> m_chosenStep;
    QVariantList m_temporaryLabels; // {"label", "uniqueId", "isAllProjects"}
    struct Fields;
    std::unique_ptr<Fields> m_fields;
    // The "Assign categories..." sheet (owned by the editor's window) and
    // the category id of each of its rows.
    QPointer<class WTKCategoryPanel> m_categorySheet;
    QStringList m_sheetCategoryIds;
};
