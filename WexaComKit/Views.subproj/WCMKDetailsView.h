#pragma once

#include "WCMKDetailsViewDelegate.h"
#include "WTKDelegatePointer.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QPushButton;
class WCMKComOwnerDetailsView;
class WCMKCoreRecord;
class WCMKDialogView;
class WTKDetailsView;
class WTKScrollView;
class WCMKAttachedFileSetRowView;
class WCMKRelatedPersonSetRowView;
class WCMKEmailBodyTextRowView;
class WCMKComRolloverLabelEditableRowView;

// Row factories the communication views add to the record inspector: each
// makes the row as wide as the inspector, adds it last and lays out.
namespace WCMKComAccessors {
WCMKRelatedPersonSetRowView *addPersonsSetRowView(WTKDetailsView *inspector);
WCMKAttachedFileSetRowView *addFilesSetRowView(WTKDetailsView *inspector);
WCMKEmailBodyTextRowView *addBodyTextView(WTKDetailsView *inspector);
// A file-path row titled with the label; nothing shows an example value.
WCMKComRolloverLabelEditableRowView *addRolloverEditableRowView(WTKDetailsView *inspector, const QString &label);
} // namespace WCMKComAccessors

// The read-only inspector of one communication: a scrollable stack of the
// rows of every kind of communication, and for e-mails a message panel
// under them. The owner binds the rows and hides those that do not apply to
// the shown kind, reaching them through viewsDictionary() by property key.
//
// The delegate (not owned; followed when it is a QObject) is the inner
// inspector's (see WTKDetailsView) and is also told of the panel's "Show
// Message" button.
class WCMKDetailsView : public QWidget
{
    Q_OBJECT
public:
    explicit WCMKDetailsView(const QSize &size = QSize(400, 374), QWidget *parent = nullptr);
    ~WCMKDetailsView() override;

    // The rows or their value controls by property key.
    const QHash<QString, QWidget *> &viewsDictionary() const { return m_views; }
    QWidget *viewForKey(const QString &key) const { return m_views.value(key); }
    WCMKComOwnerDetailsView *detailsView() const { return m_detailsView; }
    WTKScrollView *scrollView() const { return m_scrollView; }
    WCMKDialogView *showMessageDialogView() const { return m_showMessageView; }
    QPushButton *showMessageButton() const { return m_showMessageButton; }

    void setDelegate(WCMKDetailsViewDelegate *delegate);
    WCMKDetailsViewDelegate *delegate() const;

    WCMKCoreRecord *object() const;
    // Shows the record; an e-mail also shows the message panel.
    void setObject(WCMKCoreRecord *record);
    WCMKCoreRecord *editedObject() const;
    void setEditedObject(WCMKCoreRecord *record);
    void setEdited(bool flag);
    bool isEdited() const;

    void edit();
    // Toggles edition of the inner inspector, with its delegate's consent;
    // the edited object is the shown one while editing and cleared after.
    void quickEdit();

    // The keyboard loop of the shown kind.
    Q_INVOKABLE virtual void resetKeyViews();

protected:
    // Adds the rows; a subclass calls this first, then finds rows in the
    // dictionary.
    virtual void setupDetailsView();
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addShowMessageView();
    void placeSubviews();
    void dialNumber(QWidget *valueControl);
    void showMessageActivated();

    WTKScrollView *m_scrollView = nullptr;
    WCMKComOwnerDetailsView *m_detailsView = nullptr;
    WCMKDialogView *m_showMessageView = nullptr;
    QPushButton *m_showMessageButton = nullptr;
    QHash<QString, QWidget *> m_views;
    WTKDelegatePointer<WCMKDetailsViewDelegate> m_delegate;
    // The ends of the shown kind's keyboard loop: Tab from the last stop
    // goes back to the first, Shift-Tab from the first to the last.
    QPointer<QWidget> m_loopFirst;
    QPointer<QWidget> m_loopLast;
};
