#pragma once

#include "WCLKDetailsRows.h"
#include "WTKDelegatePointer.h"
#include "WTKDetailsViewDelegate.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class WCLKInvitationBanner;
class WCLKInvitationProtocol;
class WTKDetailsView;
class WTKScrollView;

// The task inspector: a scroll view around a record inspector
// (WTKDetailsView) holding the task rows, and the invitation banners under
// it. The rows are made at construction and their value controls published
// in viewsDictionary() by key (WCLKDetailsRows::taskKeys(), in row order;
// the date rows and the set rows are published as rows). The owner binds the
// controls to the shown task.
//
// The delegate (not owned) is also the inner inspector's delegate; when it
// is also a WCLKInvitationProtocol the banners call it.
//
// Banners: the bindings "displaySendInvitation", "displaySendUpdate" and
// "displaySendStatus" show the send-invitation, send-update and reply
// banners while their value is true. The reply banner asks the delegate's
// meAsAttendee() and turns into the missing-attendee banner when the
// invitation does not list the user.
class WCLKDetailsView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool displaySendInvitation READ displaySendInvitation WRITE setDisplaySendInvitation)
    Q_PROPERTY(bool displaySendUpdate READ displaySendUpdate WRITE setDisplaySendUpdate)
    Q_PROPERTY(bool displaySendStatus READ displaySendStatus WRITE setDisplaySendStatus)
public:
    explicit WCLKDetailsView(const QSize &size = QSize(280, 400), QWidget *parent = nullptr);
    ~WCLKDetailsView() override;

    const QHash<QString, QWidget *> &viewsDictionary() const { return m_views; }
    QWidget *viewForKey(const QString &key) const { return m_views.value(key); }
    // The row of a published control (the control itself for rows).
    QWidget *rowForKey(const QString &key) const;
    WTKDetailsView *detailsView() const { return m_detailsView; }
    WTKScrollView *scrollView() const { return m_scrollView; }

    void setDelegate(WTKDetailsViewDelegate *delegate);
    WTKDetailsViewDelegate *delegate() const { return m_delegate.get(); }
    // The source of the custom type labels of the type pop-up (not owned).
    void setTypeDataSource(QObject *source) { m_typeDataSource = source; }
    QObject *typeDataSource() const { return m_typeDataSource; }

    QVariant object() const { return m_object; }
    void setObject(const QVariant &object);
    QVariant editedObject() const { return m_editedObject; }
    void setEditedObject(const QVariant &object);

    // The inner inspector's edit mode, then the key loop again.
    void setEdited(bool flag);
    // The focus goes where editing starts: the first row that can be edited.
    void placeFocus();
    bool isEdited() const;
    // The quick-edit toggle: out of edit mode the shown object first becomes
    // the edited one; the inner inspector then toggles with its delegate's
    // consent; when it ends up out of edit mode the edited object is cleared.
    void quickEdit();
    void resetKeyViews();

    // Banners.
    void bind(const QString &binding, const QVariant &object, const QString &keyPath);
    void unbind(const QString &binding);
    void disableDialogViews();
    void enableDialogViews();
    bool dialogViewsEnabled() const { return m_dialogViewsEnabled; }
    bool displaySendInvitation() const { return m_sendInvitation; }
    void setDisplaySendInvitation(bool flag);
    bool displaySendUpdate() const { return m_sendUpdate; }
    void setDisplaySendUpdate(bool flag);
    bool displaySendStatus() const { return m_sendStatus; }
    void setDisplaySendStatus(bool flag);
    // The banners shown now, top to bottom.
    QList<WCLKInvitationBanner *> visibleBanners() const;
    WCLKInvitationBanner *banner(WCLKDetailsRows::Banner kind) const;
    // Shows the banners the bindings and the delegate ask for.
    void refreshBanners();

    // Mail to an attendee or the organizer: the delegate's sendMailTo, else a
    // "mailto:" message. False for a text that is no mailbox, which is never
    // handed on.
    bool sendMailTo(const QString &address);
    // The shown (or edited) element's organizer address, without "mailto:".
    QString organizerAddress() const;
    // Whether the shown calendar record (or the series of an occurrence)
    // has attendees; true when no record is shown.
    bool shownHasAttendees() const;

protected:
    // Event inspectors replace the rows; called once from the constructor of
    // this class, so subclasses pass their rows in through the constructor.
    enum class Kind { Task, Event };
    WCLKDetailsView(Kind kind, const QSize &size, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(Kind kind, const QSize &size);
    void setupRows(Kind kind);
    void placeSubviews();
    void send(WCLKDetailsRows::Banner kind, bool withTemplate, const QString &templateName);
    WCLKInvitationProtocol *invitationDelegate() const;

    WTKScrollView *m_scrollView = nullptr;
    WTKDetailsView *m_detailsView = nullptr;
    QHash<QString, QWidget *> m_views;
    QHash<int, WCLKInvitationBanner *> m_banners;
    // The zone choosers of the event's start and end rows, usable in edit mode.
    QList<QPointer<QWidget>> m_zoneChoosers;
    WTKDelegatePointer<WTKDetailsViewDelegate> m_delegate;
    QPointer<QObject> m_typeDataSource;
    QVariant m_object;
    QVariant m_editedObject;
    bool m_dialogViewsEnabled = true;
    bool m_sendInvitation = false;
    bool m_sendUpdate = false;
    bool m_sendStatus = false;
};
