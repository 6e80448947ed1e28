#pragma once

#include "WCKPerson.h"
#include "WTKDetailsViewDelegate.h"
#include "WTKIdentityImageViewDelegate.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QMenu;
class QStackedWidget;
class QWidget;
class WABContactBirthdayBinding;
class WABContactWindowController;
class WABGroupView;
class WABKDetailsView;
class WABMessageView;
class WABMetalOnOffButton;
class WTKDetailsView;

// Builds and drives the details pane of a contact: the contact details view
// in a titled box with a page for no contact and one for several, the
// quick-edit button under it, the picture buttons, and the birthday and
// category menus. Every change of contact unbinds the rows before binding
// them to the next one. The contacts module and the plug-ins subclass it:
// they make the editable copy (the details view's editing delegate calls)
// and fill the hooks by overriding the WTKDetailsViewDelegate operations.
// A picture dropped on the well while editing goes through the crop panel.
class WABContactDetailsViewController : public QObject,
                                        public WTKDetailsViewDelegate,
                                        public WTKIdentityImageViewDelegate
{
    Q_OBJECT
public:
    explicit WABContactDetailsViewController(QObject *parent = nullptr);
    ~WABContactDetailsViewController() override;

    // The whole pane (owned here until a host reparents it).
    QWidget *contactView() const { return m_contactBorderView.data(); }
    WABKDetailsView *contactDetailsView() const { return m_contactDetailsView; }
    QStackedWidget *contactTabView() const { return m_contactTabView; }
    WABGroupView *detailsBox() const { return m_box; }
    WABMetalOnOffButton *editButton() const { return m_editButton; }
    // "none", "details" or "multi".
    QString currentPageIdentifier() const;

    void displayOwners(const QList<WCKPersonPtr> &owners);
    // Redisplays only when contact is the one shown.
    void displayOwnerIfNecessary(const WCKPersonPtr &contact);

    WCKPersonPtr owner() const { return m_owner; }
    // Subclasses hand the contact shown to what follows it beside the rows.
    virtual void setOwner(const WCKPersonPtr &owner);
    WCKPersonPtr editedOwner() const { return m_editedOwner; }
    void setEditedOwner(const WCKPersonPtr &edited);
    WCKPersonPtr displayedContact() const { return owner(); }
    void setDisplayedContact(const WCKPersonPtr &c) { setOwner(c); }
    WCKPersonPtr editedContact() const { return editedOwner(); }
    void setEditedContact(const WCKPersonPtr &c) { setEditedOwner(c); }
    QString windowTitle() const;

    // The category menu's items carry category ids (QAction::data); the
    // resolver turns a contact's category ids into those of its person
    // categories, as the category store knows them (all ids when unset).
    void setCategoryIdResolver(std::function<QSet<QString>(const QSet<QString> &)> resolver);
    void menuNeedsUpdate(QMenu *menu);

    bool isQuickEditing() const;
    void quickEdit();
    void finishEditing();
    void abortEditing();

    // Picture. The picture taker is a replaceable function: it answers
    // whether the user confirmed, and the chosen (square) image.
    using PictureTaker = std::function<bool(const QImage &input, QImage *output)>;
    void setPictureTaker(PictureTaker taker) { m_pictureTaker = std::move(taker); }
    // The picture well's double click and add button; without a picture
    // taker of its own, a chosen picture file offered to the crop panel.
    Q_INVOKABLE void addPhotoActivated();
    // The end of the crop panel (return code 1 when accepted): the crop is
    // the edited contact's picture.
    void pictureTakerDidEnd(int returnCode, const QImage &image) override;
    // The picture well's remove button.
    Q_INVOKABLE void removePhotoActivated();
    void setCroppedImage(const QImage &image);
    bool imageViewState() const override { return m_imageViewState; }
    void setImageViewState(bool state);
    bool pictureHasChanged() const { return m_pictureHasChanged; }
    bool addButtonEnabled() const { return m_addEnabled; }
    bool removeButtonEnabled() const { return m_removeEnabled; }

    // Birthday menu, built on first use.
    QMenu *birthdayMenu();
    // The action of the birthday row's controls: the menu under sender.
    void popUpBirthdayMenu(QWidget *sender);
    // The same for a right click on the date (the control is the sender).
    Q_INVOKABLE void buildBirthdayMenuActivated(QObject *sender);
    void launchActionActivated();
    // The birthday text used by large type and the clipboard: the edited
    // copy's in edit mode, else the owner's; empty without a birthday.
    QString birthdayText() const;
    void copyDateIntoPasteboardActivated();
    void largeTypeDateActivated();

    virtual void bindDetailsViewToObject(const WCKPersonPtr &contact);
    virtual void unbindDetailsView();

protected:
    // Hooks the subclasses fill.
    virtual QStackedWidget *setupDetailsView();
    virtual QWidget *setupBottomView();
    virtual void setupBirthdayMenuItem(QMenu *menu);
    // Remembers the owner's birthday as a yearly event of the events module.
    virtual void birthdayActivated();
    virtual void editContact() {}
    // A new picture was stored on the edited contact (nothing in the base).
    virtual void pictureDidChange() {}
    virtual void markContactWithLabelActivated() {}
    // Shows text in large type (the contacts module's controller).
    virtual void displayLargeText(const QString &text);

    // Steps the in-place edits of the module panes share:
    // the title bar reads "Quick Edit" in the edited look and the edit
    // button is on while editing, "Details" and off otherwise;
    void showEditingLook(bool editing);
    // an edit that starts without a field to focus focuses the first
    // company field of a card shown as a company, else the first name field;
    void focusIdentityFieldForEditing(const WCKPersonPtr &contact);
    // the edited copy shows with every row, those the contact template
    // leaves out too, and the end of the edit shows the template's again;
    void showEditedCopy(const WCKPersonPtr &copy);
    void showTemplateRows();
    // the separate window of the contact, when open, cannot edit meanwhile;
    static void setCardEditButtonEnabled(const WABContactWindowController *windows, const WCKPersonPtr &contact,
                                         bool enabled);
    // the birthday menu's item that remembers the birthday as a yearly
    // event of the events module.
    void addRepeatingBirthdayItem(QMenu *menu);

private:
    void build();
    void markPictureChanged() { m_pictureHasChanged = true; }
    void storeImageData(const QByteArray &data);
    void setAddButtonEnabled(bool on);
    void setRemoveButtonEnabled(bool on);

    WCKPersonPtr m_owner;
    WCKPersonPtr m_editedOwner;
    std::function<QSet<QString>(const QSet<QString> &)> m_resolveCategories;
    QPointer<QWidget> m_contactBorderView;
    WABGroupView *m_box = nullptr;
    QStackedWidget *m_contactTabView = nullptr;
    WABKDetailsView *m_contactDetailsView = nullptr;
    WABMetalOnOffButton *m_editButton = nullptr;
    WABMessageView *m_noneView = nullptr;
    WABMessageView *m_multiView = nullptr;
    bool m_imageViewState = false;
    bool m_pictureHasChanged = false;
    bool m_addEnabled = true;
    bool m_removeEnabled = true;
    PictureTaker m_pictureTaker;
    std::unique_ptr<QMenu> m_birthdayMenu;
    WABContactBirthdayBinding *m_birthdayBinding = nullptr;
};
