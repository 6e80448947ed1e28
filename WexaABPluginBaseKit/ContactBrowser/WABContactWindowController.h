#pragma once

#include "WABContactBrowserLogic.h"
#include "WCKPerson.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WABContactKeynote;
class WABKContactDocumentProtocol;
class QComboBox;
class QWidget;

// Keys of the options that say how to open a contact window.
extern const QString kWABContactWindowControllerIsEditionMode;
extern const QString kWABContactWindowControllerIsReadOnly;
extern const QString kWABContactWindowControllerOriginText;
extern const QString kWABContactWindowControllerOriginImage;
extern const QString kWABContactWindowControllerDocumentDelegate;
extern const QString kWABContactWindowControllerTemplateAttributes;

// Keeps the contact windows: at most one per contact unique id. Opens a
// contact for reading, editing or read-only, brings an open window forward
// instead of opening a second, places new windows in a cascade, closes them
// (asking, or by force) and refreshes open ones. The contacts module and the
// sharing plug-in subclass it and fill the entry points left empty here.
class WABContactWindowController : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        bool editionMode = false;
        bool readOnly = false;
        QString originText;
        QImage originImage;
        WABKContactDocumentProtocol *documentDelegate = nullptr;
        std::optional<QStringList> templateAttributes;
    };

    explicit WABContactWindowController(QObject *parent = nullptr);
    ~WABContactWindowController() override;

    static WABContactWindowController *sharedInstance();

    WABContactKeynote *openInSeparateWindowWithContact(const WCKPersonPtr &contact, const Options &options);

    // Several contacts, in order; an open window is only brought forward.
    void openInSeparateWindow(const QList<WCKPersonPtr> &contacts, WABKContactDocumentProtocol *delegate);
    void openInSeparateWindow(const QList<WCKPersonPtr> &contacts, const QString &origin, const QImage &image,
                              WABKContactDocumentProtocol *delegate);
    void openInSeparateReadOnlyWindow(const QList<WCKPersonPtr> &contacts, const QString &origin,
                                      const QImage &image, WABKContactDocumentProtocol *delegate,
                                      const std::optional<QStringList> &templateAttributes = std::nullopt);
    // An open window not in edit mode is switched into it.
    void editInSeparateWindow(const QList<WCKPersonPtr> &contacts, WABKContactDocumentProtocol *delegate);
    void editInSeparateWindow(const QList<WCKPersonPtr> &contacts, const QString &origin, const QImage &image,
                              WABKContactDocumentProtocol *delegate);

    // One contact.
    WABContactKeynote *openInSeparateWindowWithContact(const WCKPersonPtr &contact, const QString &origin,
                                                       const QImage &image, WABKContactDocumentProtocol *delegate);
    WABContactKeynote *openInSeparateWindowWithContact(const WCKPersonPtr &contact,
                                                       WABKContactDocumentProtocol *delegate);
    WABContactKeynote *editInSeparateWindowWithContact(const WCKPersonPtr &contact, const QString &origin,
                                                       const QImage &image, WABKContactDocumentProtocol *delegate);
    WABContactKeynote *openInSeparateReadOnlyWindowWithContact(
        const WCKPersonPtr &contact, const QString &origin, const QImage &image,
        WABKContactDocumentProtocol *delegate, const std::optional<QStringList> &templateAttributes = std::nullopt);

    // Queries.
    WABContactKeynote *windowControllerForContact(const WCKPersonPtr &contact) const;
    bool editedContact(const WCKPersonPtr &contact) const;
    // The contacts of the open windows of persons that the store still knows.
    QList<WCKPersonPtr> contactControllerDictionary() const;
    // Unique ids of the open windows, in opening order.
    QStringList openContactIds() const;

    // Closing.
    bool closeAllWindows();
    void closeAllEditedWindows();
    // The quit that asked for closeAllEditedWindows was cancelled: a later
    // close of a contact window must not end the program.
    void quitCancelled() { m_mustCloseAllWindow = false; }
    bool mustCloseAllWindow() const { return m_mustCloseAllWindow; }
    void forceClosingWindowForContact(const WCKPersonPtr &contact);
    void forceClosingWindowsForContacts(const QList<WCKPersonPtr> &contacts);
    void forceClosingAllWindows();

    // Refreshing.
    void reloadSLViewForContact(const WCKPersonPtr &contact);
    void reloadSLViewForAllContacts();
    void reloadTasks(const QStringList &uniqueIds);
    void showActivitiesForContacts(const QList<WCKPersonPtr> &contacts);
    // A card's address asked for its map: the contact window that is that
    // window shows its Maps pane with the address; any other window is
    // left alone.
    Q_INVOKABLE void showMapAddress(const QVariantMap &address, QWidget *window);
    // A control of a contact window is about to show the window's template
    // menu: each item is ticked when the contact template store gives the
    // displayed contact the attribute of that position.
    void templatePopupNotification(QObject *control);
    void setOriginWithMode(const QString &mode, const QString &text, const WCKPersonPtr &contact);
    // The pop-up of a contact window: its item's category (data: the
    // category id) becomes the displayed contact's primary category.
    void labelButtonActivated(QComboBox *popUp);

    WABContactBrowser::CascadeState cascadeState() const { return m_cascade; }
    // The screen the cascade measures (the main window's screen when unset).
    void setScreenGeometryProvider(std::function<QRect()> provider) { m_screen = std::move(provider); }
    // What asks the program to quit again once a window closed after
    // closeAllEditedWindows (the event loop's end unless set).
    void setTerminator(std::function<void()> terminator) { m_terminate = std::move(terminator); }

protected:
    virtual std::unique_ptr<WABContactKeynote> createKeynoteController(const Options &options);
    // The contact store's record for an id; nullptr when it no longer knows it.
    virtual WCKPersonPtr contactForUniqueId(const QString &uniqueId) const;
    // The template store's local attributes, from the store registered as
    // "WABContactTemplateController"; none without a store.
    virtual std::optional<QStringList> localTemplateAttributes() const;
    // The picture of an origin mode, from the plug-in that draws it (the
    // sharing plug-in, the directory lookup); none when it is absent.
    virtual QImage imageNamed(const QString &name) const;

private:
    void bringForward(WABContactKeynote *keynote);
    void windowWillClose(const QString &uniqueId);
    QRect screenGeometry() const;

    struct Entry
    {
        QString uniqueId;
        std::unique_ptr<WABContactKeynote> keynote;
    };
    WABContactKeynote *find(const QString &uniqueId) const;

    std::vector<Entry> m_controllers; // in opening order
    bool m_mustCloseAllWindow = false;
    WABContactBrowser::CascadeState m_cascade;
    std::function<QRect()> m_screen;
    std::function<void()> m_terminate;
};
