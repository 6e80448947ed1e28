#pragma once

#include <QPointer>
#include <QHash>
#include <QSet>
#include <QWidget>

#include "WTKOutlineViewDelegate.h"

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolButton;
class WABProject;
class WABProjectLocalModel;
class WABProjectPersonRole;
class WABProjectResourceRowDelegate;
class WABProjectSLOutlineView;
class WABProjectStepResources;
class WTKPopUpButton;

// The resources of a project step under the process strip: the outline of
// the step's resources (which takes drops of contacts, tasks, events,
// communications, files and addresses), an add-file and a remove button, and
// a bar that names the kinds the step still lacks. A click on a kind's
// picture of the empty outline opens the data picker on that kind (files: the
// add-file panel). Contact rows carry a pop-up with the
// store's roles. Every change is saved to the project store at once. The
// view is its outline's delegate: the delete and space keys act on the
// selected resources, the left and right arrow keys ask for the previous or
// next step.
class WABProjectStepResourceOutlineView : public QWidget, public WTKOutlineViewDelegate
{
    Q_OBJECT
public:
    explicit WABProjectStepResourceOutlineView(WABProjectLocalModel *model, QWidget *parent = nullptr);
    ~WABProjectStepResourceOutlineView() override;

    WABProjectStepResources *resources() const { return m_resources.get(); }
    WABProjectSLOutlineView *outlineView() const { return m_outline; }

    // An entry of a contact row's roles menu: "None", the roles sorted by
    // name, then "Edit Roles...". The ticked entry is the last role whose
    // name is the contact's role, else "None".
    struct RoleMenuEntry
    {
        QString title;
        WABProjectPersonRole *role = nullptr; // nullptr: "None" or "Edit Roles..."
        bool editRoles = false;
        bool checked = false;
    };
    static QList<RoleMenuEntry> roleMenuEntries(const QList<WABProjectPersonRole *> &sortedRoles,
                                                const QString &currentRole);
    // The roles of the project store's file, sorted by name.
    QList<WABProjectPersonRole *> storeRoles() const;
    // The roles menu of a contact row (built afresh each time).
    std::unique_ptr<QMenu> rolesMenuForRow(const QModelIndex &row);

    // The hint bar as the user sees it: hidden when there is no hint.
    QString hintText() const;
    bool isHintVisible() const;
    // Whether the group row of that kind is open. A group stays as the user
    // left it across reloads, and opens when a drop adds to it.
    bool isGroupExpanded(int group) const;
    // Whether the appearance preferences ask for the large resource rows.
    static bool usesLargeRows();

public Q_SLOTS:
    // Shows the resources of the step with that unique id (the whole process
    // for an empty id) of the project; nullptr shows nothing.
    void setStep(WABProject *project, const QString &stepUid = QString());
    // A disabled view (archive, trash, no project) takes no drop and changes nothing.
    void setEnabledForEditing(bool enabled);
    void removeSelectedResources();
    // Asks for files and makes them resources of the step.
    void chooseFiles();
    // The data picker on the tab of a kind (0 contacts, 1 tasks, 2 events,
    // 3 communications); 4 (files) asks for files.
    void pickResourcesOfKind(int kind);
    // The space key and the Quick Look command: shows the selected file in
    // the preview panel, or closes a panel that is shown; a beep when the
    // selection has nothing to show.
    void quicklook();
    // Opens the roles sheet on the view's window.
    void editRoles();
    // The outline's left and right arrow keys, handed on as step moves.
    void moveLeft(QObject *sender = nullptr);
    void moveRight(QObject *sender = nullptr);

    // Whether the project takes changes now (not while it is edited in the
    // details pane or in its card), and what brings the window that edits it
    // forward (false when there is none). A refused drop, removal or "Edit
    // Roles..." brings that window forward; a refused removal or "Edit
    // Roles..." without one beeps. Without a check every change is taken.
    void setEditableCheck(std::function<bool()> editable, std::function<bool()> bringEditorForward);
    // The answer of the editable check may have changed: the remove button
    // and the rows follow it.
    void editableCheckChanged();

    // Whether "Edit Roles..." runs the roles sheet (tests turn it off and
    // watch rolesSheetRequested).
    void setShowsRolesSheet(bool shows) { m_showsRolesSheet = shows; }
    // Whether the data picker's pull-down shows beside the buttons (the
    // project editor has a button of its own).
    void setOffersDataPicker(bool offers) { m_offersDataPicker = offers; }
    // What a refused action sounds like (tests count the beeps).
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

Q_SIGNALS:
    void rolesSheetRequested();
    // The previous or next step is asked for (the process editor moves to it).
    void previousStepRequested();
    void nextStepRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &) override;
    bool deleteItemsForOutlineView(WTKOutlineView *) override;
    bool spaceKeyPressedForOutlineView(WTKOutlineView *) override;
    // The data picker's pull-down follows whether the program offers it.
    void showEvent(QShowEvent *event) override;

private:
    void refreshHints();
    void updateRowSize();
    // Enabled for an enabled, editable step with a selected row.
    void updateRemoveButton();
    // True (and the refusal done) when the project takes no change now.
    bool refusedAsNotEditable(bool beeps = true);
    // The one selected row's preview (empty with no or several rows).
    QString selectedPreviewPath() const;
    void openRow(const QModelIndex &row);
    void beep() const;
    void expandAll();
    int groupOfRow(const QModelIndex &row) const;

    WABProjectLocalModel *m_model;
    std::unique_ptr<WABProjectStepResources> m_resources;
    WABProjectSLOutlineView *m_outline = nullptr;
    WABProjectResourceRowDelegate *m_rowDelegate = nullptr; // owned by the outline
    QWidget *m_hintBar = nullptr;
    QLabel *m_hintImage = nullptr;
    QLabel *m_hintLabel = nullptr;
    QToolButton *m_removeButton = nullptr;
    QToolButton *m_addFileButton = nullptr;
    WTKPopUpButton *m_dataPickerButton = nullptr; // shown with the data picker
    bool m_offersDataPicker = true;
    bool m_enabled = true;
    bool m_showsRolesSheet = true;
    // The groups the user closed, per step (each step's own expansion
    // flags), kept until another project is shown.
    QHash<QString, QSet<int>> m_collapsedByStep;
    // Rows of the groups the user opened in the process pane: on another
    // step a group at such a row opens too.
    QSet<int> m_openedRows;
    // Set while the outline opens its groups itself: only the user's own
    // opening and closing are remembered.
    bool m_restoringExpansion = false;
    QSet<int> &collapsedGroups();
    std::function<bool()> m_editable;
    std::function<bool()> m_bringEditorForward;
    std::function<void()> m_beeper;
};
