#pragma once

#include "WCMKDetailsViewDelegate.h"

#include <QObject>
#include <QPointer>

class QAction;
class WABProjectSelectorController;
class QLabel;
class WABMetalOnOffButton;
class QStackedWidget;
class QTextBrowser;
class WCMKCoreRecord;
class WCMKDetailsView;
class WTKDetailsView;
namespace platform {
class ManagedObject;
}

// The details pane of the communication center: the one selected record in
// the record inspector (an e-mail with the text of its message file), or a
// message for no or several records; quick edit for records that allow it.
class WABComDetailsViewController : public QObject, public WCMKDetailsViewDelegate
{
    Q_OBJECT

public:
    enum class Face { None, Details, Multi };

    explicit WABComDetailsViewController(QObject *parent = nullptr);
    ~WABComDetailsViewController() override;

    QWidget *comView();
    WCMKDetailsView *comDetailsView();

    // The record class of the source shown ("WCMKCoreCall"): the pane's
    // texts for no and for several records are that kind's ("No Phone Call
    // Selected"); those of every communication for any other source.
    void setClass(const QString &source);
    // Nothing while quick editing.
    void displayOwners(const QList<platform::ManagedObject *> &records);
    WCMKCoreRecord *owner() const;
    Face face() const;
    QString messageText() const;
    // The e-mail text shown ("" for other kinds), and the HTML-only line.
    QString bodyText() const;
    bool isHtmlOnlyLineShown() const;
    bool isQuickEditEnabled() const;
    // Whether the quick-edit switch is on.
    bool isQuickEditButtonOn() const;

    bool isQuickEditing() const;
    void quickEdit();
    void finishEditing();
    // Opens the message file with the desktop's handler ("Show Message",
    // from the HTML-only line or the inspector's message panel).
    bool showMessageActivated();
    void showMessageActivated(QObject *sender) override;

    // The record being quick-edited (the owner), null outside quick edit.
    WCMKCoreRecord *editedOwner() const;
    // The pane's title: "Details", or "Quick Edit" while quick editing.
    QString boxTitle() const;
    // The project steps offered while quick editing (made at the first quick
    // edit when the projects module is there), null before.
    WABProjectSelectorController *projectSelector() const { return m_projectSelector; }

    // The category pop-up, made anew before it opens: the communication
    // categories, those of the shown record ticked (the first item when it
    // has none), its primary one shown.
    void reloadCategoryPopUp();

    // The size of the pane's controls: 0 regular (the wide pane of an
    // e-mail), 1 small; 1 once made. Setting it brings the rows back to the
    // top.
    void setControlSize(int size);
    int controlSize() const { return m_controlSize; }

    // The inspector's questions around quick edit.
    bool shouldEditDetailsView(WTKDetailsView *view) override;
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewWillEndEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;

Q_SIGNALS:
    void ownerChanged(WCMKCoreRecord *owner);
    // Quick edit ended on the record: it is to be stored.
    void recordEdited(WCMKCoreRecord *record);
    // A category chosen in the pop-up outside quick edit (the item's data is
    // the category): it is for the selected records.
    void categoryChosen(QAction *item);

private:
    void showEmail(WCMKCoreRecord *record);

    QPointer<QWidget> m_view;
    QPointer<QStackedWidget> m_faces;
    QPointer<QLabel> m_message;
    QPointer<QLabel> m_title;
    WABProjectSelectorController *m_projectSelector = nullptr; // a child, made at the first quick edit
    QPointer<WCMKDetailsView> m_details;
    QPointer<QTextBrowser> m_body;
    QPointer<QLabel> m_htmlOnly;
    QPointer<WABMetalOnOffButton> m_quickEdit;
    QPointer<WCMKCoreRecord> m_editedOwner;
    QPointer<WCMKCoreRecord> m_owner;
    QString m_emptyMessage;
    QString m_manyMessage;
    int m_controlSize = 1;
};
