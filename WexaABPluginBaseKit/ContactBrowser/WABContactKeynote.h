#pragma once

#include "WCKPerson.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QWidget;
class WABKContactDocumentProtocol;
class WABKContactKeyNoteController;
class WABKDetailsView;
class WABContactCardWindow;

// One contact card window and what drives it: the contact shown, edit mode,
// origin text and picture, and the panes other parts of the program refresh.
// Either a plain card of its own (a details view in a window), or the full
// contact card of the address-book kit, which it then owns and drives: its
// window, edit mode, close prompt and Activities pane are the card's.
class WABContactKeynote : public QObject
{
    Q_OBJECT
public:
    explicit WABContactKeynote(bool readOnly, QObject *parent = nullptr);
    explicit WABContactKeynote(std::unique_ptr<WABKContactKeyNoteController> card, QObject *parent = nullptr);
    ~WABContactKeynote() override;

    // The full card, or null for a plain one.
    WABKContactKeyNoteController *card() const { return m_card.get(); }

    QWidget *window() const;
    WABKDetailsView *detailsView() const;
    bool isReadOnly() const { return m_readOnly; }

    WCKPersonPtr displayedContact() const { return m_contact; }
    // nullptr drops the rows' bindings but keeps the contact.
    virtual void setDisplayedContact(const WCKPersonPtr &contact);

    bool isEditing() const;
    // Acts as the card's edit button: switches edit mode.
    virtual void editContact();

    void setDocumentDelegate(WABKContactDocumentProtocol *delegate);
    WABKContactDocumentProtocol *documentDelegate() const { return m_documentDelegate; }
    void setTemplateAttributes(const std::optional<QStringList> &attributes);
    void setOriginString(const QString &text);
    QString originString() const { return m_originString; }
    void setOriginImage(const QImage &image);
    QImage originImage() const { return m_originImage; }

    // The Activities pane: the full card's, else left to subclasses.
    virtual void reloadSpotLightView();
    virtual void showActivities();
    // The submenu of the window's contact-template item; none in the base
    // (the card has no such item), a subclass that adds one answers it.
    virtual QMenu *templateMenu() const { return nullptr; }
    // The Maps pane of the full card, mapping that address of the contact;
    // a plain card has no map.
    virtual void showMapAddress(const QVariantMap &address);

    // Closes the window without asking (used by forced closing).
    void closeWithoutAsking();

    // The card's window passes the pointer's moves over it to the
    // inspector's rows, which highlight the row under the pointer; a plain
    // card's window is its inspector alone and needs nothing.
    void trackDetailsView();

Q_SIGNALS:
    // The window is about to close (its close was accepted).
    void windowWillClose();
    // The user refused to let the window close (a prompt was cancelled).
    void windowCloseCancelled();

protected:
    // Whether the window may close; a subclass asks about unsaved edits.
    virtual bool windowShouldClose() { return true; }

private:
    friend class WABContactCardWindow;
    bool handleClose();

    bool m_readOnly = false;
    bool m_forceClose = false;
    WCKPersonPtr m_contact;
    WABKContactDocumentProtocol *m_documentDelegate = nullptr;
    QString m_originString;
    QImage m_originImage;
    std::unique_ptr<WABKContactKeyNoteController> m_card;
    std::unique_ptr<WABContactCardWindow> m_window;
    WABKDetailsView *m_detailsView = nullptr;
    QLabel *m_originLabel = nullptr;
};
