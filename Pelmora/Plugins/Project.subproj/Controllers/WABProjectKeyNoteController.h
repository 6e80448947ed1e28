#pragma once

#include "WABProjectLocalModel.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QWidget;
class WTKPopUpButton;
class WABProject;
class WABProjectEditionController;
class WTKMetalTextField;
class WABMetalOnOffButton;

// A project's card: its own window showing the project, or, while editing,
// a project editor made for that period. Leaving edit mode saves only when
// something changed; a new card left unchanged creates no project. Closing
// an edited card asks whether to save.
class WABProjectKeyNoteController : public QObject
{
    Q_OBJECT

public:
    // projectUID is the key of a card for a new project.
    WABProjectKeyNoteController(WABProjectLocalModel *model, WABProject *project, const QString &projectUID,
                                QObject *parent = nullptr);
    ~WABProjectKeyNoteController() override;

    QWidget *projectWindow() const { return m_window.get(); }
    WABProject *displayedProject() const { return m_project; }
    QString projectUID() const { return m_projectUID; }
    bool isEditing() const { return m_editor != nullptr; }
    WABProjectEditionController *editor() const { return m_editor.get(); }
    bool isDocumentEdited() const;

    // Starts editing (nothing when already editing). False when the editor
    // cannot be made: the card then stays in view mode.
    bool editProject();
    // Ends editing: saves when something changed. False when it could not save.
    bool endEditing();
    // Leaves edit mode without saving.
    void abortEditing();
    // The Edit button turned off (and Save Project): ends editing, saving
    // the changes; a new project's card left without a change closes.
    // False when the save failed and the card stays in edit mode.
    bool leaveEditMode();
    // Asks before closing an edited card: answers whether the window may close.
    // "Save" and "Don't Save" store the prompt's box; once it was ticked,
    // edited cards save without asking.
    bool shouldClose();
    // The card window's first and smallest size.
    static constexpr QSize kMinimumWindowSize{400, 400};
    // The user default that skips the save prompt and always saves.
    static const QString kDontWarnAgainKey;
    // Closes the window (asking first when it is edited); false when cancelled
    // and while the card's save prompt is already up (isClosing).
    bool performClose();
    // The card's save prompt is up: a quit that comes round again while it
    // waits leaves the card to that answer.
    bool isClosing() const { return m_closing; }
    void refresh();
    // The project's print window, as a sheet on the card (a card of a
    // project not made yet prints nothing): the window, or nullptr.
    QObject *print();
    // The Edit button; disabled while the details pane quick-edits the
    // project (editButtonSetEnabled) and for an archived or trashed one.
    WABMetalOnOffButton *editButton() const { return m_editButton; }
    void editButtonSetEnabled(bool enabled);
    // The actions pull-down of the bottom bar: "Edit Project", "Save
    // Project", "Print..." and the "Category" submenu, enabled for the
    // card's state each time the menu opens (validateActions).
    WTKPopUpButton *actionButton() const { return m_actionButton; }
    void validateActions();

    // --- Window size in edit mode -------------------------------------------
    // Edit mode shows the editor view with the bottom bar below it.
    static QSize editModeSize(const QSize &editorSize, int bottomBarHeight);
    // The window's frame at a new size with its top edge and left side kept.
    static QRect resizedKeepingTop(const QRect &frame, const QSize &size);

    // --- Changes in view mode -----------------------------------------------
    // Outside edit mode a project of the active box changes its priority,
    // status and category on the card itself, saved at once; an archived or
    // trashed one is read-only.
    bool mayChangeInViewMode() const;
    // The priority stars: the new priority, then a save.
    void priorityActivated(int priority);
    // The status menu: one item per status (its code as data), the
    // project's ticked; a choice goes to the status applier.
    QMenu *statusMenu();
    void statusFromPopUpActivated(int status);
    // What applies a status chosen here (the list's status rules: the
    // completion date, the question about open steps, the save). Without
    // one the status is set and saved.
    void setStatusApplier(std::function<void(int status, WABProject *project)> apply)
    {
        m_applyStatus = std::move(apply);
    }
    // The category menu: "No Category" and the project categories with
    // their colours, the project's categories ticked (the first item when
    // none is listed); a choice makes that category the primary one, saves
    // and refreshes the category panel. While the card edits, the choice
    // goes to the editor and the ticks are the edited project's.
    QMenu *categoryMenu();
    void markProjectWithLabelActivated(const QString &categoryId);
    // The category panel changed the project's categories while the card
    // was in front (view mode only: an edit would write its own over them).
    void categoriesChangedFromPanel();

Q_SIGNALS:
    void closed(WABProjectKeyNoteController *card);
    void projectCreated(WABProject *project);
    // The editor's changes reached the store.
    void saved(WABProject *project);
    // Edit mode began or ended (saved, dropped or closed) for the project
    // shown (none for a new project's card).
    void editingChanged(WABProject *project, bool editing);

private Q_SLOTS:
    void projectChanged();

private:
    void followProject();
    bool mayChangeCategory() const;
    void savedInViewMode();
    void showViewMode();
    void toggleEdit();
    void buildActionsMenu();
    void fillCategoryMenu(QMenu *menu);
    void resizeWindow(const QSize &size);
    void updateEditButton();

    QPointer<WABProjectLocalModel> m_model;
    QPointer<WABProject> m_project;
    QString m_projectUID;
    std::unique_ptr<QWidget> m_window;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_cardView = nullptr;
    WABMetalOnOffButton *m_editButton = nullptr;
    WTKMetalTextField *m_caption = nullptr;
    bool m_editAllowedElsewhere = true;
    WTKPopUpButton *m_actionButton = nullptr;
    QWidget *m_bottomBar = nullptr;
    QAction *m_editItem = nullptr;
    QAction *m_saveItem = nullptr;
    QAction *m_printItem = nullptr;
    QMenu *m_actionsCategoryMenu = nullptr;
    // The window's size in view mode, restored when edit mode ends.
    QSize m_viewModeSize;
    std::unique_ptr<WABProjectEditionController> m_editor;
    std::function<void(int, WABProject *)> m_applyStatus;
    QMenu *m_statusMenu = nullptr;
    QMenu *m_categoryMenu = nullptr;
    bool m_closing = false;
};
