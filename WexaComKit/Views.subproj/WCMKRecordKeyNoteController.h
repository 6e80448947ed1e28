#pragma once

#include <QDateTime>
#include <QPoint>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

#include "WCMKCardRules.h"
#include "WCMKDetailsViewDelegate.h"
#include "WCMKRecordKeyNoteDocumentDelegate.h"
#include "WTKDelegatePointer.h"
#include "WTKIconWindow.h"

class QAction;
class QLabel;
class QMenu;
class QAbstractButton;
class WCMKCoreRecord;
class WCMKDetailsView;
class WTKDetailsView;


// The card window of one communication: the record read-only in a details
// view, switched into edition by swapping in the edition view of a
// "WCMKRecordEditionController" (made through WCMKEditionControllers; none
// registered, the window stays read-only), saved through the document
// delegate, with a prompt before closing unsaved edits.
//
// The edition controller is reached through its invokable members:
//   QWidget *recordEditionView(), void setEditedRecordEntity(QString),
//   void setEditedRecord(QObject *), QObject *editedRecord(), void editRecord(QObject *),
//   void saveToRecord(QObject *), void loadEditionViewWithRecord(QObject *),
//   void activateFirstResponder(), optionally bool validateEdition() (false: the save
//   is refused and the edit stays), and a signal documentEdited() sent on any change.
// The document delegate (not owned; followed when it is a QObject) allows
// the edition and is told when it starts and when it is saved; without one
// the card stays read-only.
class WCMKRecordKeyNoteController : public QObject, public WCMKDetailsViewDelegate
{
    Q_OBJECT
public:
    // The user default that saves edits on close without asking.
    static const QString kDontWarnAgainKey;

    explicit WCMKRecordKeyNoteController(QObject *parent = nullptr);
    ~WCMKRecordKeyNoteController() override;

    WTKIconWindow *recordWindow() const { return m_window; }
    WCMKDetailsView *comDetailsView() const { return m_details; }
    QAbstractButton *editionButton() const { return m_editionButton; }
    QAbstractButton *actionButton() const { return m_actionButton; }
    // The application's own buttons in the bottom bar in the place of the
    // plain ones (which go): the edit button, whose look for the edition
    // state `showState` sets, and the actions pull-down showing `menu`, which
    // takes the card's items. Each is put at `origin` in the bar and keeps
    // its distance from the right edge as the window grows.
    void setEditionButton(QAbstractButton *button, const QPoint &origin, std::function<void(bool editing)> showState);
    void setActionButton(QAbstractButton *button, QMenu *menu, const QPoint &origin);
    QLabel *kindLabel() const { return m_kindLabel; }
    // The "Loading..." panel, once made.
    QWidget *loadingPanel() const { return m_loadingPanel; }
    QMenu *actionMenu() const { return m_menu; }

    void setDisplayedRecord(WCMKCoreRecord *record);
    WCMKCoreRecord *displayedRecord() const { return m_record; }
    void setDisplayedRecordEntity(const QString &entity);
    QString displayedRecordEntity() const { return m_entity; }
    void setForcedUniqueId(const QString &uniqueId) { m_forcedUniqueId = uniqueId; }
    QString forcedUniqueId() const { return m_forcedUniqueId; }
    // The contacts a new record concerns unless the user names others.
    void setInitialPeople(const QStringList &uniqueIds) { m_initialPeople = uniqueIds; }
    void setDocumentDelegate(WCMKRecordKeyNoteDocumentDelegate *delegate) { m_documentDelegate = delegate; }
    WCMKRecordKeyNoteDocumentDelegate *documentDelegate() const { return m_documentDelegate.get(); }
    // The record of the current edition, kept by its edition controller;
    // nothing (and setting does nothing) before the first edition.
    Q_INVOKABLE QObject *editedRecord() const;
    void setEditedRecord(QObject *record);
    QObject *editionController() const { return m_editionController; }
    // The edition view shows the record's values again (the record changed
    // under the edit).
    void loadFromRecord(WCMKCoreRecord *record);
    // What the card works on: the displayed record, or nothing.
    QList<WCMKCoreRecord *> selectedObjects() const;

    bool isEdited() const { return m_isEditing; }
    void editButtonSetEnabled(bool enabled);
    // The edition button shown pressed (editing) or released.
    void editionButtonSetState(bool pressed);
    // Whether the window holds unsaved edits.
    bool isDocumentEdited() const;
    // Whether edit:/editRecord: may run now.
    bool canEdit() const;

    // Toggles edition; leaving it saves the edits.
    void editionButtonActivated();
    Q_INVOKABLE void editRecord();
    Q_INVOKABLE void saveDocument();

    // The application's menus reach the card as its window's controller:
    // "edit:" enters edition, "print:" prints the record, and a category
    // item ("markComWithLabelActivated:", the category as the item's
    // represented object) marks the record. Validation follows the card's
    // state and ticks the categories the displayed record holds.
    Q_INVOKABLE void edit(QObject *sender);
    Q_INVOKABLE void print(QObject *sender);
    Q_INVOKABLE void markComWithLabelActivated(QObject *sender);
    Q_INVOKABLE bool validateMenuItem(QAction *item);

    // Menu validation of the card's actions.
    bool validateAction(WCMKCardRules::CardAction action) const;
    // Makes a category the primary one: of the edit while editing, else of
    // the displayed record. A label item is ticked while the displayed
    // record holds its category.
    void markComWithLabel(const QString &categoryId);
    bool isLabelMarked(const QString &categoryId) const;
    // "Create Task" / "Create Event": a task starting now, or an event over
    // the next full hour, saved in its store, linked to the displayed record
    // and opened for editing. `now` defaults to the current moment. Answers
    // the new record; null without a saved record or without the module.
    QObject *createTaskActivated(const QDateTime &now = {});
    QObject *createEventActivated(const QDateTime &now = {});
    // "Print Record...": the print window of the displayed record on this
    // window, from the printing module found by name; null without it.
    QObject *printButtonActivated();
    // Shows an attached file in the file manager; as an action, the file is
    // the sending menu item's represented object.
    bool revealAttachment(const QString &path) const;
    Q_INVOKABLE void revealAttachmentsInFinder(QObject *sender);
    // The displayed record opens through its kind's manager (an e-mail in
    // the mail application); when the click that asked held Alt (the
    // platform's Option key), the card then closes.
    Q_INVOKABLE void openInMailButtonActivated(QObject *sender);

    // The window's close request: true when it may close now.
    bool windowShouldClose();

    // The card never edits its details view in place.
    bool shouldEditDetailsView(WTKDetailsView *) override { return false; }
    // "Show Message": the displayed e-mail opens in the mail application, as
    // with openInMailButtonActivated().
    void showMessageActivated(QObject *sender) override;

Q_SIGNALS:
    // A record was given to the details view (opened, made by the first save
    // of a new record, or shown again after an edition): its owner binds the
    // rows to it here. Not sent for nothing.
    void displayedRecordShown(WCMKCoreRecord *record);
    // A close of the window was turned down: the user chose Cancel at the
    // save prompt, or the save it asked for was refused. The window stays.
    void closeCancelled();

private slots:
    void markDocumentEdited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeSubviews();
    void showLoadingPanel(const QRect &over);
    void showSubjectAsTitle();
    void enterEdition();
    void leaveEdition();
    bool saveEditionToRecord();
    void setWindowEdited(bool flag);
    bool delegateAllowsEdition() const;
    void finishClose(bool save, bool suppressed);

    QPointer<WTKIconWindow> m_window;
    QWidget *m_content = nullptr;
    WCMKDetailsView *m_details = nullptr;
    // Shown in the place of the details or the edition view while the
    // window changes size; made on first use.
    QWidget *m_loadingPanel = nullptr;
    QLabel *m_kindLabel = nullptr;
    QAbstractButton *m_editionButton = nullptr;
    QAbstractButton *m_actionButton = nullptr;
    // Where the buttons sit: their distance from the bar's right edge and
    // their height in it.
    QPoint m_editionPlace{48, 3};
    QPoint m_actionPlace{82, 3};
    std::function<void(bool editing)> m_showEditionState;
    QMenu *m_menu = nullptr;
    QPointer<WCMKCoreRecord> m_record;
    QMetaObject::Connection m_titleFollowsSubject;
    QString m_entity;
    QString m_forcedUniqueId;
    QStringList m_initialPeople;
    bool m_isEditing = false;
    bool m_closing = false;
    QRect m_oldFrame;
    QPointer<QObject> m_editionController;
    QPointer<QWidget> m_editionView;
    WTKDelegatePointer<WCMKRecordKeyNoteDocumentDelegate> m_documentDelegate;
};
