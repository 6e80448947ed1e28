#pragma once

#include "WABTaskDetailsViewController.h"
#include "WABEditionCopy.h"

#include <QPointer>

#include <functional>

class WABSHCategoryController;
class WBRKTodo;
class WTKDetailsView;

// The details pane of the shared tasks browser: the task pane of the
// browser base for a peer's tasks. Its category row shows the peer's
// categories; its in-place edits (status, priority, category) go to the
// task's owner instead of a store file, and only when the peer allows
// editing. A quick edit asks first about invitations, occurrences and
// repeating tasks, works on a private copy of the task, and at its end
// writes the copy back (an occurrence is detached first) and publishes it.
class WABMosswickDetailsViewController : public WABTaskDetailsViewController
{
    Q_OBJECT
    Q_PROPERTY(QObject *displayedTask READ displayedTask)
    Q_PROPERTY(QObject *editedTask READ editedTask)
    Q_PROPERTY(bool isNewTask READ isNewTask)

public:
    explicit WABMosswickDetailsViewController(QObject *parent = nullptr);
    ~WABMosswickDetailsViewController() override;

    // Sends a task changed in the pane to its owner; answers whether it went.
    void setPublishing(std::function<bool(WBRKTodo *task)> publish) { m_publish = std::move(publish); }
    // Whether the shown task may be changed (its peer allows editing).
    void setEditable(std::function<bool(WBRKTodo *task)> editable) { m_editable = std::move(editable); }
    // The categories of the shown peer.
    void setPeerCategories(std::function<WABSHCategoryController *()> categories) { m_categories = std::move(categories); }
    // Opens a task in its card for editing ("Edit the source").
    void setSourceEditor(std::function<void(WBRKTodo *task)> editor) { m_sourceEditor = std::move(editor); }
    // Asked before the shown task takes a priority outside a quick edit.
    void setPriorityValidation(std::function<bool(WBRKTodo *task, int priority)> validation)
    {
        m_priorityValidation = std::move(validation);
    }
    // Asked before a quick edit: a task edited in its card is edited there
    // (the card comes forward) and the answer is true.
    void setEditedInCard(std::function<bool(WBRKTodo *task)> editedInCard) { m_editedInCard = std::move(editedInCard); }
    // Shows a task in its card ("the source" row's marker).
    void setSourceViewer(std::function<void(WBRKTodo *task)> viewer) { m_sourceViewer = std::move(viewer); }

    QObject *displayedTask() const { return owner(); }
    QObject *editedTask() const { return editedOwner(); }
    // A task edited here is never a new one.
    bool isNewTask() const { return false; }
    // The private store of the copy; null outside a quick edit (or when
    // the edit works on the task itself).
    WBRKTodoManager *editionStore() const { return m_copy.store(); }

    // Rebuilds the category menu from the peer's categories.
    void peerCategoryMenuNeedsUpdate();

public:
    bool shouldEditDetailsView(WTKDetailsView *view) override;
    bool shouldUneditDetailsView(WTKDetailsView *) override { return true; }
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewDidStartEditing(WTKDetailsView *view) override;
    void detailsViewWillEndEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;
    // Ends a quick edit unsaved: the private copy and the shown task go
    // with it.
    void abortEditing() override;
    // The source row's marker: the source of the occurrence shown.
    void openSourceActivated() override;
    // The priority slider's question: anything goes while quick editing;
    // otherwise the browser decides (a repeating task asks first).
    bool control(QWidget *control, const QVariant &value) override;

protected:
    // Wires the priority slider.
    void inspectorMade() override;
    void applyRowStates(const WABDetailsRowStates &states) override;
    bool saveInPlaceEdit(WBRKCalendarElement *record) override;
    // Only occurrences and invitations are marked beside a peer's task.
    QString titlePictureName(const WBRKCalendarElement &object) const override;

private:
    bool mayEdit(WBRKTodo *task) const;
    bool refuseEdit();

    std::function<bool(WBRKTodo *task)> m_publish;
    std::function<bool(WBRKTodo *task)> m_editable;
    std::function<WABSHCategoryController *()> m_categories;
    std::function<void(WBRKTodo *task)> m_sourceEditor;
    std::function<void(WBRKTodo *task)> m_sourceViewer;
    std::function<bool(WBRKTodo *task)> m_editedInCard;
    std::function<bool(WBRKTodo *task, int priority)> m_priorityValidation;
    WABTaskEditionCopy m_copy;
    // The store of the task under edit (its peer's) and whether that peer
    // allowed the edit: the node shown may change while the edit lasts.
    QPointer<WBRKTodoManager> m_editedStore;
    bool m_editedEditable = false;
};
