#pragma once

#include "WBRKCalendarElement.h"
#include "WCLKInvitationProtocol.h"
#include "WTKControlValidationDelegate.h"
#include "WTKDetailsViewDelegate.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class WABGroupView;
class WABMetalOnOffButton;
class WCLKRecurrenceOrInvitationImage;
class WABTypeMenuController;
class WBRKCalendarElement;
class WCLKDetailsView;
class WTKDetailsPopUpButton;
struct WABDetailsRowStates;
namespace platform {
class ArrayController;
}

// The details pane of the task and event browsers: an inspector beside the
// list that shows the selected element and lets the user quick-edit it in
// place. It builds the pane around the inspector (a titled box, the pages
// "none", "details" and "multi", a bottom bar with the quick-edit button),
// binds the inspector's controls to the shown element, sets the rows by the
// kind of element (plain, occurrence, invitation, occurrence of an
// invitation, subscribed), and serves the type and category pop-ups.
//
// The task and event panes are small adapters over this core. The modules
// subclass them to edit (working copy, saving) and to send invitations; the
// base answers the invitation operations with nothing.
//
// In-place edits (status, priority and category outside edit mode) go to
// the source record of a generated occurrence, which lives only in memory,
// and are saved through saveInPlaceEdit.
class WABCalendarDetailsViewController : public QObject,
                                         public WCLKInvitationProtocol,
                                         public WTKDetailsViewDelegate,
                                         public WTKControlValidationDelegate
{
    Q_OBJECT
public:
    // What tells the task pane from the event pane.
    struct Texts
    {
        const char *noneSelected;
        const char *multipleSelected;
        const char *quickEdit;
        const char *titlePlaceholder;
        const char *attendeesRelation; // "todo" or "event"
        int categoryType;
        bool event;
        int width;
    };

    // The bottom bar as the pane lays it out: 2 points in from the pane's
    // left, this wide at the pane's own width, following it as it widens.
    static constexpr int bottomBarLeft = 2;
    static constexpr int bottomBarWidth = 276;

    ~WABCalendarDetailsViewController() override;

    // The pane and the inspector. The inspector's rows are many widgets:
    // they are made when first asked for (a record shown, a caller reaching
    // for a row), not with the pane, which shows "none selected" at first.
    QWidget *view() const { return m_pane; }
    WCLKDetailsView *detailsView() const;
    // Scrolls the inspector's rows back to the first one.
    void scrollRowsToTop();
    // The background of the inspector, kept for it when it is not made yet.
    void setDetailsBackground(const QColor &color);
    WABMetalOnOffButton *editButton() const { return m_editButton; }
    // "none", "details" or "multi".
    QString currentPage() const;
    // The message the current page shows ("No Task Selected"...); empty on
    // the details page.
    QString currentMessage() const;
    QString groupTitle() const;

    // The browser's selection changed (its array controller's selection).
    void selectionChanged(const QList<QObject *> &selected);
    void displayOwners(const QList<QObject *> &owners);
    void displayOwnerIfNecessary(QObject *owner);

    WBRKCalendarElement *owner() const { return m_owner; }
    void setOwner(WBRKCalendarElement *owner);
    QObject *editedOwner() const { return m_editedOwner; }
    void setEditedOwner(QObject *edited);

    virtual void bindDetailsViewToObject(WBRKCalendarElement *object);
    virtual void unbindDetailsView();

    // The document a quick edit of the shown record is asked for and saved
    // to (a WCLKDocumentProtocol, not owned; the module's pane): it is asked
    // shouldEditDocument and told willEditDocument with this pane before
    // the edit starts, and saveDocument once it ends, when the typed values
    // are in the record. Without one a quick edit is not saved. Panes that
    // edit a private copy replace these steps.
    void setDocument(QObject *document) { m_document = document; }
    QObject *document() const { return m_document; }
    bool shouldEditDetailsView(WTKDetailsView *view) override;
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;

    // A control that asks the pane about a value the user set (a slider
    // whose delegate it is): the pane refuses it, and the control puts its
    // value back. The modules that edit answer by their own rules.
    bool control(QWidget *control, const QVariant &value) override;

    bool isQuickEditing() const;
    // Starts a quick edit, or ends the one running. Invokable: the list's
    // quick-edit command (a menu item, a double click) reaches it by name.
    Q_INVOKABLE void quickEdit();
    void finishEditing();
    // Leaves a quick edit without saving.
    virtual void abortEditing();

    // The category choices (category objects of the pane's type, in menu
    // order, each with "uniqueId" and "name"); none without a category store.
    void setCategoryChoices(std::function<QList<QObject *>()> choices);
    // Rebuilds the category menu with the marks of the element's categories.
    void categoryMenuNeedsUpdate();
    WABTypeMenuController *typeMenuController() const { return m_typeMenu; }
    // The type pop-up's row, shown only during a quick edit.
    void showTypeRow(bool shown);
    WTKDetailsPopUpButton *categoryPopUp() const;
    WTKDetailsPopUpButton *statusPopUp() const;

    // Where in-place edits of the element go: a generated occurrence's
    // source record, else the element itself.
    static WBRKCalendarElement *inPlaceTarget(WBRKCalendarElement *element);

    // The location row's marker button.
    void searchMapActivated(QWidget *sender);
    // The marker button of the source row of an occurrence: the modules
    // open the source in a window of its own; nothing by default.
    virtual void openSourceActivated() {}

    // The choices of the attendee row's role and participation-status menus
    // (the task or the event statuses); made on the first binding, null
    // before.
    QObject *roleArrayController() const;
    QObject *partStatusArrayController() const override;

    // Invitations: the inspector's banners and menus are answered and sent
    // by the invitations the module gives (its list's, for the record it
    // shows); without them the pane sends nothing and offers no templates.
    void setInvitations(std::function<WCLKInvitationProtocol *()> invitations);
    bool enableInvitationTemplates() const override;
    bool enableTaskInvitationTemplates() const { return false; }
    QStringList invitationTemplates() const override;
    QStringList invitationUpdateTemplates() const override;
    QStringList attendeeRepliesTemplates() const override;
    void sendInvitationToAttendeesWithTemplate(const QString &templateName) override;
    void sendUpdateToAttendeesWithTemplate(const QString &templateName) override;
    void sendInvitationToAttendees() override;
    void sendUpdateToAttendees() override;
    void sendInvitationToAttendee(const QVariant &attendee) override;
    void sendStatusToOrganizerWithAttendee(const QVariant &attendee) override;
    void sendStatusToOrganizerWithAttendeeWithTemplate(const QVariant &attendee, const QString &templateName) override;
    QVariant meAsAttendee() const override;
    void myStatusActivated(int status) override;
    int numberOfAttendees() const override { return 0; }
    QString prettyPrintListOfAttendees() const override { return {}; }

Q_SIGNALS:
    // An in-place edit was written into the record and saved (or not).
    void inPlaceEditSaved(WBRKCalendarElement *record, bool saved);

protected:
    explicit WABCalendarDetailsViewController(const Texts &texts, QObject *parent = nullptr);
    // Builds the pane; the adapters call it from their constructors.
    void build();

    virtual WCLKDetailsView *createInspector(const QSize &size) = 0;
    // Called once the inspector is made and wired, for the adapter's own
    // wiring of its rows.
    virtual void inspectorMade() {}
    virtual void bindDates(WBRKCalendarElement *object) = 0;
    virtual void unbindDates() = 0;
    // The kind's settings beyond the shared rows (the task's priority row).
    virtual void applyRowStates(const WABDetailsRowStates &states) { Q_UNUSED(states); }
    // The in-place fields the adapter binds to the target (the priority).
    virtual void bindInPlaceExtras(WBRKCalendarElement *target) { Q_UNUSED(target); }
    // Saves an in-place edit of the record through its store.
    virtual bool saveInPlaceEdit(WBRKCalendarElement *record) = 0;
    // The name of the small picture beside the shown record's title (the
    // state picture of WCLKRecurrenceOrInvitationImage); empty: none.
    virtual QString titlePictureName(const WBRKCalendarElement &object) const;

    // Binds a control's property to the object; the binding of in-place
    // controls saves what they write.
    void bindControl(const QString &key, const char *property, WBRKCalendarElement *object, const QString &keyPath,
                     const QString &transformer = {});
    void bindInPlace(QObject *control, const char *property, WBRKCalendarElement *target, const QString &keyPath,
                     const QString &transformerName = QString());
    // The transformer that shows a stored status as an item of the status
    // pop-up ("None" for a record without one); the chosen item is written
    // back as it is.
    static QString shownStatusTransformerName(bool event);
    void unbindControl(const QString &key, const char *property);
    // The "Projects" row shows the project steps of the element shown, of
    // the source for an occurrence; a quick-edited copy shows those of the
    // element it copies. unbindDetailsView unbinds it.
    void bindProjectSteps(WBRKCalendarElement *object);
    void inPlaceEdited(WBRKCalendarElement *target);
    // A category chosen in the pop-up outside a quick edit: by default the
    // primary category of the in-place target, saved.
    virtual void categoryChosenInPlace(WBRKCalendarElement *target, const QString &uniqueId);
    // A status chosen in the pop-up outside a quick edit, for the shown
    // element (the pop-up itself writes nothing into it): by default the
    // in-place target takes it and is saved. The modules apply their rules
    // for occurrences, sources and open windows.
    virtual void statusChosenInPlace(WBRKCalendarElement *shown, int status);
    // A status chosen while the pane edits a copy: `edited` already holds it.
    virtual void statusChosenWhileEditing(QObject *edited, int status) { Q_UNUSED(edited); Q_UNUSED(status); }
    // The pop-up shows the shown element's status again (a choice that was
    // not applied).
    void refreshShownStatus();
    // The end of a quick edit: saved through the document when `save`, and
    // the edit-only rows hidden again.
    void endQuickEdit(bool save);
    // The box title: "Quick Edit" in the edited look, or "Details".
    void setQuickEditTitle(bool editing);
    const Texts &texts() const { return m_texts; }

private:
    void makeInspector();
    // No record to show and no inspector made yet: shows the "none" or
    // "multiple" page for so many records and answers true; false once the
    // inspector exists, when the caller unbinds it.
    bool showMessageWithoutInspector(qsizetype count);
    void showPage(int page);
    void applyKind(WBRKCalendarElement *object);
    void bindSubscribeOrCategory(WBRKCalendarElement *object);
    void bindAttendees(WBRKCalendarElement *object, WBRKCalendarElement *source);
    // The title row's picture (occurrence, invitation, subscription...) and
    // the type row's marker follow the bound element.
    void bindPictures(WBRKCalendarElement *object);
    void showTypeImage(WBRKCalendarElement *object);
    void categoryChosen(int index);
    void statusItemChosen(int index);
    WCLKInvitationProtocol *invitations() const;

    Texts m_texts;
    QPointer<QObject> m_document;
    QPointer<WBRKCalendarElement> m_owner;
    QPointer<QObject> m_editedOwner;
    QWidget *m_pane = nullptr;
    WABGroupView *m_groupBox = nullptr;
    QStackedWidget *m_tabView = nullptr;
    WCLKDetailsView *m_inspector = nullptr;
    QWidget *m_inspectorHolder = nullptr;
    std::optional<QColor> m_detailsBackground;
    WABMetalOnOffButton *m_editButton = nullptr;
    WABTypeMenuController *m_typeMenu = nullptr;
    std::function<QList<QObject *>()> m_categoryChoices;
    std::function<WCLKInvitationProtocol *()> m_invitations;
    platform::ArrayController *m_roleArrayController = nullptr;
    platform::ArrayController *m_partStatusArrayController = nullptr;
    WCLKRecurrenceOrInvitationImage *m_stateImage = nullptr;
    QList<QMetaObject::Connection> m_elementConnections;
};
