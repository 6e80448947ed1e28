#pragma once

#include <memory>

#include <QDateTime>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "WTKIconWindow.h"

class QAbstractButton;
class QLabel;
class QMenu;
class WBRKTodoManager;
class WCLKDetailsView;
class WCLKDocumentProtocol;
class WCLKPrintWindowController;
class WCLKProjectStepSelector;
class WCLKWorkingCopy;
class WTKDetailsView;

// The card of one task: a window (WTKIconWindow) showing the task in a task
// inspector, with an edit button, an actions menu and the card's origin.
//
// Editing works on a copy (editedTask(), a WCLKWorkingCopy): the document
// delegate (a WCLKDocumentProtocol, not owned) is asked shouldEditDocument
// first and told willEditDocument; leaving the edit writes the changed keys
// into the shown task and sends saveDocument once, or drops the copy and
// sends unsaveDocument. Closing an edited window with changes asks the
// user to save, discard or stay.
//
// The event card (WCLKEventKeyNoteController) derives from it; the hooks
// below are what such a subclass replaces. A subclass that makes its own
// window or buttons builds the card through the deferred constructor and
// calls awakeFromNib() first thing in its own constructor, where its
// overrides of the window and button hooks are the ones called.
class WCLKTaskKeyNoteController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *displayedTask READ displayedTask)
    Q_PROPERTY(QObject *editedTask READ editedTask)
    Q_PROPERTY(bool isNewTask READ isNewTask)
    Q_PROPERTY(QString taskUID READ taskUID)
    // The record's title as the window's title shows it.
    Q_PROPERTY(QString recordTitle READ recordTitle WRITE setRecordTitle)
public:
    explicit WCLKTaskKeyNoteController(WBRKTodoManager *manager = nullptr, QObject *parent = nullptr);
    ~WCLKTaskKeyNoteController() override;

    QString recordTitle() const { return m_recordTitle; }
    void setRecordTitle(const QString &title);
    // Marks the window edited, or clears the mark.
    void setWindowEdited(bool edited);

    WTKIconWindow *taskWindow() const { return m_window; }
    WTKIconWindow *keynoteWindow() const { return m_window; }
    WCLKDetailsView *detailsView() const { return m_details; }
    QAbstractButton *editionButton() const { return m_editionButton; }
    QAbstractButton *actionButton() const { return m_actionButton; }
    QMenu *actionMenu() const { return m_actionMenu; }
    QLabel *cardOriginTextField() const { return m_origin; }
    WBRKTodoManager *todoManager() const { return m_manager; }

    void setDocumentDelegate(QObject *delegate);
    QObject *documentDelegate() const { return m_documentDelegate; }

    QObject *displayedTask() const { return m_displayed; }
    // Shows and binds another task, out of edit mode, scrolled to the top.
    void setDisplayedTask(QObject *task);
    QObject *editedTask() const;
    bool isNewTask() const { return !m_displayed; }
    QString taskUID() const { return m_uid; }
    void setTaskUID(const QString &uid) { m_uid = uid; }

    bool isEdited() const { return m_isEditing; }
    // Enters edition with the delegate's consent; false when refused.
    bool editTask();
    // Leaves edition: saving (false when the user went back to the form)
    // or dropping the changes.
    bool endEditing(bool save);
    // The edit button: enters edition (asking first about occurrences) or
    // leaves it saving.
    void editionButtonActivated();
    void editButtonSetEnabled(bool flag);
    void unbindAllWidgets();

    // Options of the window registry, applied to the edited copy.
    void setAttendees(const QVariantList &attendees);
    void setLinkedObjects(const QVariantList &objects);
    void setCategories(const QVariantList &categories);
    // Brings forward a part of the edit form (WCLKCardRules::tabIdentifiers()).
    void setSelectedTabIdentifier(const QString &identifier);
    QString selectedTabIdentifier() const { return m_selectedTab; }
    void loadStep(const QVariant &step);
    void setStatus(int status);
    void setStartDate(const QDateTime &date);
    // The options above are the starting point, not the user's edit: closing
    // the window before any change of the user's asks nothing.
    void keepOptionsAsUntouched();

    // The category of the edited task while editing, else of the shown one.
    void markTaskWithLabelActivated(const QVariant &categoryId);
    // The status pop-up chose a status for the shown task.
    void statusChosen(int status);
    // The window's close request: true when it may close now.
    bool windowShouldClose();
    // Print from the actions menu: the print window of the shown element.
    virtual void printActivated();
    // The print window opened last and its controller; null before.
    QWidget *printWindow() const;
    WCLKPrintWindowController *printController() const;

    // The marker button of the source row of an occurrence: a subclass
    // opens the source in a card of its own; nothing by default.
    virtual void openSourceActivated() {}

    // Invitation templates: the card's inspector offers template menus on
    // its banners when the document delegate enables the invitation
    // templates of the card's kind (enableTaskInvitationTemplates or
    // enableEventInvitationTemplates of WCLKDocumentProtocol).
    bool enableInvitationTemplates() const;
    // What the card offers: none by default; the template names of task
    // invitations, of their updates and of attendees' replies.
    virtual bool enableTaskInvitationTemplates() const { return false; }
    virtual QStringList taskInvitationTemplates() const { return {}; }
    virtual QStringList taskInvitationUpdateTemplates() const { return {}; }
    virtual QStringList taskAttendeeRepliesTemplates() const { return {}; }

protected:
    struct Kind {
        const char *recordName; // "task" or "event", for texts
        bool event;
    };
    WCLKTaskKeyNoteController(Kind kind, QObject *parent);
    struct Deferred {};
    // Nothing is made until awakeFromNib().
    WCLKTaskKeyNoteController(WBRKTodoManager *manager, Deferred, QObject *parent);
    WCLKTaskKeyNoteController(Kind kind, Deferred, QObject *parent);
    // Makes the window (allocAndInitWindowWithContentRect), the inspector,
    // the origin label and the buttons (setupEditButton, setupActionsButton),
    // then fills the actions menu. Once only.
    void awakeFromNib();

    // Hooks.
    // The card's window for that content rectangle (owned by the card).
    virtual WTKIconWindow *allocAndInitWindowWithContentRect(const QRect &rect);
    // Each makes its button and hands it over with setEditionButton or
    // setActionButton: a plain "Edit" button and a gear tool button here.
    virtual void setupEditButton();
    virtual void setupActionsButton();
    // The edit button (owned from now on): put in the bottom bar at `origin`,
    // kept at its distance from the bar's right edge when the window
    // resizes; a click toggles the edit mode.
    void setEditionButton(QAbstractButton *button, const QPoint &origin);
    // The actions button and the menu it opens, where the card adds its
    // items (both owned from now on); placed as the edit button.
    void setActionButton(QAbstractButton *button, QMenu *menu, const QPoint &origin);
    virtual void editionButtonSetState(bool editing);
    virtual void editSource(QObject *source);
    virtual bool isQuickEdited(QObject *element) const;
    // Whether the element is an occurrence of a recurring element, not detached.
    virtual bool isPlainOccurrence(QObject *element) const;
    virtual QObject *sourceOf(QObject *element) const;
    // The keys the card copies and binds.
    virtual QStringList editedKeys() const;
    // Checked before saving; false keeps the form open.
    virtual bool confirmSave();
    WCLKDocumentProtocol *document() const;
    // Shows the print window, replacing the one opened before.
    void showPrintController(WCLKPrintWindowController *controller);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(Kind kind);
    void placeInBottomBar(QWidget *widget, const QPoint &origin);
    void keepRightMargins();
    void bindTo(const QVariant &record);
    void bindSourceRow(const QVariant &record);
    void bindDateRows(const QVariant &record, bool readOnly);
    // Selects the status item of the record's status (none for no record).
    void showStatus(const QVariant &record);
    void markWindowEdited();
    void setEditedValue(const QString &key, const QVariant &value);
    // The "Projects" pop-up of an edit: shown with the delegate's step
    // chooser, hidden again when the edit ends.
    void startProjectSteps();
    void endProjectSteps();

    Kind m_kind;
    QPointer<WTKIconWindow> m_window;
    QString m_recordTitle;
    QPointer<QWidget> m_bottomBar; // the window's bottom bar, watched for its size
    WCLKDetailsView *m_details = nullptr;
    QAbstractButton *m_editionButton = nullptr;
    QAbstractButton *m_actionButton = nullptr;
    QList<QPair<QPointer<QWidget>, int>> m_rightMargins; // bottom-bar widgets and their right margins
    QMenu *m_actionMenu = nullptr;
    QPointer<WCLKPrintWindowController> m_print;
    QLabel *m_origin = nullptr;
    WBRKTodoManager *m_manager = nullptr;
    QPointer<QObject> m_documentDelegate;
    QPointer<QObject> m_displayed;
    WCLKWorkingCopy *m_working = nullptr;
    std::unique_ptr<WCLKProjectStepSelector> m_projectSteps; // while editing, when projects are offered
    bool m_projectStepsChanged = false;
    QString m_uid;
    QString m_selectedTab;
    bool m_isEditing = false;
    bool m_closing = false;
};
