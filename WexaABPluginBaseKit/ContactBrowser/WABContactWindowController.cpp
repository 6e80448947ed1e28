#include "WABContactWindowController.h"

#include <QPointer>

#include "WABContactKeynote.h"
#include "WABKContactDocumentProtocol.h"
#include "WABKDetailsView.h"
#include "WABRegisteredContactTemplate.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/ui/ResponderChain.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWidget>

const QString kWABContactWindowControllerIsEditionMode = QStringLiteral("kWABContactWindowControllerIsEditionMode");
const QString kWABContactWindowControllerIsReadOnly = QStringLiteral("kWABContactWindowControllerIsReadOnly");
const QString kWABContactWindowControllerOriginText = QStringLiteral("kWABContactWindowControllerOriginText");
const QString kWABContactWindowControllerOriginImage = QStringLiteral("kWABContactWindowControllerOriginImage");
const QString kWABContactWindowControllerDocumentDelegate =
    QStringLiteral("kWABContactWindowControllerDocumentDelegate");
const QString kWABContactWindowControllerTemplateAttributes =
    QStringLiteral("kWABContactWindowControllerTemplateAttributes");

WABContactWindowController::WABContactWindowController(QObject *parent)
    : QObject(parent)
{
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABTaskReloadNotification"), nullptr,
        [this](const platform::Notification &notification) { reloadTasks(notification.object.toStringList()); });
}

WABContactWindowController::~WABContactWindowController() = default;

WABContactWindowController *WABContactWindowController::sharedInstance()
{
    // Made once, thread-safely, on first use.
    static WABContactWindowController *instance = new WABContactWindowController(qApp);
    return instance;
}

WABContactKeynote *WABContactWindowController::find(const QString &uniqueId) const
{
    for (const Entry &entry : m_controllers)
        if (entry.uniqueId == uniqueId)
            return entry.keynote.get();
    return nullptr;
}

QStringList WABContactWindowController::openContactIds() const
{
    QStringList ids;
    for (const Entry &entry : m_controllers)
        ids.append(entry.uniqueId);
    return ids;
}

std::unique_ptr<WABContactKeynote> WABContactWindowController::createKeynoteController(const Options &options)
{
    return std::make_unique<WABContactKeynote>(options.readOnly);
}

WCKPersonPtr WABContactWindowController::contactForUniqueId(const QString &uniqueId) const
{
    platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook();
    if (!book)
        return nullptr;
    auto person = std::dynamic_pointer_cast<platform::ABPerson>(book->recordForUniqueId(uniqueId));
    if (!person)
        return nullptr;
    WCKPersonPtr contact = WCKPerson::create();
    contact->setPerson(person);
    return contact;
}

std::optional<QStringList> WABContactWindowController::localTemplateAttributes() const
{
    // Every window that is given no template of its own shows the user's,
    // the sharing plug-in's as well as the contacts module's.
    return wabRegisteredContactTemplate();
}

namespace {

// The application's small address-book picture: a card with a head on it.
QImage smallAddressBookImage()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(245, 240, 225));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 110, 160));
    p.drawEllipse(QRectF(4, 4.5, 4, 4));
    p.drawRoundedRect(QRectF(3, 9, 6, 3), 1.5, 1.5);
    return image;
}

} // namespace

QImage WABContactWindowController::imageNamed(const QString &name) const
{
    // The application's own picture; the others belong to the plug-in of
    // their mode and are absent with it.
    if (name == QLatin1String("smallAB"))
        return smallAddressBookImage();
    const QString owner = WABContactBrowser::originImageOwnerClass(name);
    QObject *plugin = owner.isEmpty() ? nullptr : platform::ClassRegistry::sharedInstance(owner);
    QImage image;
    if (plugin)
        QMetaObject::invokeMethod(plugin, "imageNamed", Qt::DirectConnection, Q_RETURN_ARG(QImage, image),
                                  Q_ARG(QString, name));
    return image;
}

QRect WABContactWindowController::screenGeometry() const
{
    if (m_screen)
        return m_screen();
    // The cascade runs down the screen of the program's main window, not
    // of whichever window happens to be active.
    QMainWindow *shellWindow = nullptr;
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection,
                                  Q_RETURN_ARG(QMainWindow *, shellWindow));
    QWidget *main = shellWindow ? shellWindow : QApplication::activeWindow();
    QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

void WABContactWindowController::bringForward(WABContactKeynote *keynote)
{
    QWidget *window = keynote->window();
    window->show();
    window->raise();
    window->activateWindow();
}

WABContactKeynote *WABContactWindowController::openInSeparateWindowWithContact(const WCKPersonPtr &contact,
                                                                                const Options &options)
{
    if (!contact)
        return nullptr;
    const QString uniqueId = contact->uniqueId();
    WABContactKeynote *keynote = find(uniqueId);
    if (!keynote) {
        std::unique_ptr<WABContactKeynote> made = createKeynoteController(options);
        keynote = made.get();
        connect(keynote, &WABContactKeynote::windowWillClose, this, [this, uniqueId] { windowWillClose(uniqueId); });
        connect(keynote, &WABContactKeynote::windowCloseCancelled, this, [this] { quitCancelled(); });
        keynote->setDocumentDelegate(options.documentDelegate);
        keynote->setTemplateAttributes(options.templateAttributes ? options.templateAttributes
                                                                  : localTemplateAttributes());
        keynote->setOriginString(options.originText);
        keynote->setOriginImage(options.originImage);
        keynote->setDisplayedContact(contact);
        keynote->trackDetailsView();
        // The menu pops up on its own: it stands for its contact window.
        if (QMenu *templates = keynote->templateMenu())
            connect(templates, &QMenu::aboutToShow, this, [this, window = QPointer<QWidget>(keynote->window())] {
                if (window)
                    templatePopupNotification(window);
            });

        QWidget *window = keynote->window();
        window->move(WABContactBrowser::placeWindow(m_cascade, screenGeometry(), window->size()));
        m_controllers.push_back({uniqueId, std::move(made)});
    }
    if (options.editionMode) {
        keynote->editContact();
        bringForward(keynote);
    } else {
        bringForward(keynote);
        keynote->window()->setFocus();
    }
    return keynote;
}

WABContactKeynote *WABContactWindowController::openInSeparateWindowWithContact(
    const WCKPersonPtr &contact, const QString &origin, const QImage &image, WABKContactDocumentProtocol *delegate)
{
    return openInSeparateWindowWithContact(contact, Options{false, false, origin, image, delegate, std::nullopt});
}

WABContactKeynote *WABContactWindowController::openInSeparateWindowWithContact(const WCKPersonPtr &contact,
                                                                                WABKContactDocumentProtocol *delegate)
{
    // Where the contact comes from, as the document delegate tells it.
    return openInSeparateWindowWithContact(contact, delegate ? delegate->contactOrigin() : QString(),
                                           imageNamed(QStringLiteral("smallAB")), delegate);
}

WABContactKeynote *WABContactWindowController::editInSeparateWindowWithContact(
    const WCKPersonPtr &contact, const QString &origin, const QImage &image, WABKContactDocumentProtocol *delegate)
{
    return openInSeparateWindowWithContact(contact, Options{true, false, origin, image, delegate, std::nullopt});
}

WABContactKeynote *WABContactWindowController::openInSeparateReadOnlyWindowWithContact(
    const WCKPersonPtr &contact, const QString &origin, const QImage &image, WABKContactDocumentProtocol *delegate,
    const std::optional<QStringList> &templateAttributes)
{
    return openInSeparateWindowWithContact(contact, Options{false, true, origin, image, delegate, templateAttributes});
}

void WABContactWindowController::openInSeparateWindow(const QList<WCKPersonPtr> &contacts,
                                                      WABKContactDocumentProtocol *delegate)
{
    for (const WCKPersonPtr &contact : contacts) {
        if (WABContactKeynote *open = windowControllerForContact(contact))
            bringForward(open);
        else
            openInSeparateWindowWithContact(contact, delegate);
    }
}

void WABContactWindowController::openInSeparateWindow(const QList<WCKPersonPtr> &contacts, const QString &origin,
                                                      const QImage &image, WABKContactDocumentProtocol *delegate)
{
    for (const WCKPersonPtr &contact : contacts) {
        if (WABContactKeynote *open = windowControllerForContact(contact))
            bringForward(open);
        else
            openInSeparateWindowWithContact(contact, origin, image, delegate);
    }
}

void WABContactWindowController::openInSeparateReadOnlyWindow(const QList<WCKPersonPtr> &contacts,
                                                              const QString &origin, const QImage &image,
                                                              WABKContactDocumentProtocol *delegate,
                                                              const std::optional<QStringList> &templateAttributes)
{
    for (const WCKPersonPtr &contact : contacts) {
        if (WABContactKeynote *open = windowControllerForContact(contact))
            bringForward(open);
        else
            openInSeparateReadOnlyWindowWithContact(contact, origin, image, delegate, templateAttributes);
    }
}

void WABContactWindowController::editInSeparateWindow(const QList<WCKPersonPtr> &contacts,
                                                      WABKContactDocumentProtocol *delegate)
{
    for (const WCKPersonPtr &contact : contacts) {
        if (WABContactKeynote *open = windowControllerForContact(contact)) {
            if (!open->isEditing())
                open->editContact();
            bringForward(open);
        } else {
            editInSeparateWindowWithContact(contact, QString(), QImage(), delegate);
        }
    }
}

void WABContactWindowController::editInSeparateWindow(const QList<WCKPersonPtr> &contacts, const QString &origin,
                                                      const QImage &image, WABKContactDocumentProtocol *delegate)
{
    for (const WCKPersonPtr &contact : contacts) {
        if (WABContactKeynote *open = windowControllerForContact(contact))
            bringForward(open);
        else
            editInSeparateWindowWithContact(contact, origin, image, delegate);
    }
}

// ----- queries

WABContactKeynote *WABContactWindowController::windowControllerForContact(const WCKPersonPtr &contact) const
{
    return contact ? find(contact->uniqueId()) : nullptr;
}

bool WABContactWindowController::editedContact(const WCKPersonPtr &contact) const
{
    WABContactKeynote *keynote = windowControllerForContact(contact);
    return keynote && keynote->isEditing();
}

QList<WCKPersonPtr> WABContactWindowController::contactControllerDictionary() const
{
    QList<WCKPersonPtr> contacts;
    for (const Entry &entry : m_controllers) {
        if (!WABContactBrowser::isPersonUniqueId(entry.uniqueId))
            continue;
        if (WCKPersonPtr contact = contactForUniqueId(entry.uniqueId))
            contacts.append(contact);
    }
    return contacts;
}

// ----- closing

bool WABContactWindowController::closeAllWindows()
{
    // Closing removes entries: walk a snapshot of the ids.
    for (const QString &uniqueId : openContactIds()) {
        WABContactKeynote *keynote = find(uniqueId);
        if (!keynote)
            continue;
        if (keynote->isEditing())
            return false;
        keynote->window()->close();
    }
    return true;
}

void WABContactWindowController::closeAllEditedWindows()
{
    m_mustCloseAllWindow = true;
    for (const QString &uniqueId : openContactIds()) {
        WABContactKeynote *keynote = find(uniqueId);
        if (keynote && keynote->isEditing())
            keynote->window()->close();
    }
}

void WABContactWindowController::forceClosingWindowForContact(const WCKPersonPtr &contact)
{
    if (WABContactKeynote *keynote = windowControllerForContact(contact)) {
        keynote->setDisplayedContact(nullptr);
        keynote->closeWithoutAsking();
    }
}

void WABContactWindowController::forceClosingWindowsForContacts(const QList<WCKPersonPtr> &contacts)
{
    for (qsizetype i = contacts.size() - 1; i >= 0; --i)
        forceClosingWindowForContact(contacts[i]);
}

void WABContactWindowController::forceClosingAllWindows()
{
    for (const QString &uniqueId : openContactIds())
        if (WABContactKeynote *keynote = find(uniqueId))
            keynote->closeWithoutAsking();
}

void WABContactWindowController::windowWillClose(const QString &uniqueId)
{
    for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it) {
        if (it->uniqueId != uniqueId)
            continue;
        WABContactKeynote *keynote = it->keynote.release();
        m_controllers.erase(it);
        keynote->disconnect(this);
        // The window is still inside its close event: release it afterwards.
        keynote->deleteLater();
        break;
    }
    // The quit is asked for again once the closing, and the quit that
    // closed the window, have returned: it then runs its whole sequence.
    // Without a terminator of its own, the quit goes to the application
    // delegate's "terminate:" (the program's whole quit sequence), and only
    // outside a program that has one does the event loop simply end.
    if (m_mustCloseAllWindow)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_terminate)
                    m_terminate();
                else if (!platform::ResponderChain::sendAction("terminate:", this, nullptr))
                    QCoreApplication::quit();
            },
            Qt::QueuedConnection);
}

// ----- refreshing

void WABContactWindowController::reloadSLViewForContact(const WCKPersonPtr &contact)
{
    if (WABContactKeynote *keynote = windowControllerForContact(contact))
        keynote->reloadSpotLightView();
}

void WABContactWindowController::reloadSLViewForAllContacts()
{
    for (const Entry &entry : m_controllers)
        entry.keynote->reloadSpotLightView();
}

void WABContactWindowController::reloadTasks(const QStringList &uniqueIds)
{
    for (const QString &uniqueId : uniqueIds)
        if (WABContactKeynote *keynote = find(uniqueId); keynote && contactForUniqueId(uniqueId))
            keynote->reloadSpotLightView();
}

void WABContactWindowController::showActivitiesForContacts(const QList<WCKPersonPtr> &contacts)
{
    for (const WCKPersonPtr &contact : contacts)
        if (WABContactKeynote *keynote = windowControllerForContact(contact); keynote && !keynote->isEditing())
            keynote->showActivities();
}

void WABContactWindowController::showMapAddress(const QVariantMap &address, QWidget *window)
{
    if (!window)
        return;
    for (const Entry &entry : m_controllers)
        if (entry.keynote->window() == window) {
            entry.keynote->showMapAddress(address);
            return;
        }
}

void WABContactWindowController::templatePopupNotification(QObject *control)
{
    QWidget *window = nullptr;
    for (QObject *at = control; at && !window; at = at->parent())
        if (at->isWidgetType())
            window = static_cast<QWidget *>(at)->window();
    if (!window)
        return;
    for (const Entry &entry : m_controllers) {
        if (entry.keynote->window() != window)
            continue;
        QMenu *menu = entry.keynote->templateMenu();
        QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactTemplateController"));
        const WCKPersonPtr contact = entry.keynote->displayedContact();
        if (!menu || !store || !contact)
            return;
        QStringList all, attributes;
        QMetaObject::invokeMethod(store, "allAttributes", Qt::DirectConnection, Q_RETURN_ARG(QStringList, all));
        QMetaObject::invokeMethod(store, "attributesForContactId", Qt::DirectConnection,
                                  Q_RETURN_ARG(QStringList, attributes), Q_ARG(QString, contact->uniqueId()));
        const QList<bool> states = WABContactBrowser::templateMenuStates(all, attributes);
        const QList<QAction *> items = menu->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            items.at(i)->setCheckable(true);
            items.at(i)->setChecked(i < states.size() && states.at(i));
        }
        return;
    }
}

void WABContactWindowController::setOriginWithMode(const QString &mode, const QString &text,
                                                   const WCKPersonPtr &contact)
{
    WABContactKeynote *keynote = windowControllerForContact(contact);
    if (!keynote)
        return;
    keynote->setOriginString(text);
    const QString name = WABContactBrowser::originImageNameForMode(mode);
    keynote->setOriginImage(name.isEmpty() ? QImage() : imageNamed(name));
}

void WABContactWindowController::labelButtonActivated(QComboBox *popUp)
{
    if (!popUp)
        return;
    const QString categoryId = popUp->currentData().toString();
    for (const Entry &entry : m_controllers) {
        if (entry.keynote->window() != popUp->window())
            continue;
        if (!categoryId.isEmpty() && entry.keynote->displayedContact())
            entry.keynote->displayedContact()->setPrimaryCategoryId(categoryId);
        // The lists that show categories hear it from the category store.
        platform::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("WABLabelChangedNotification"),
            platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController")));
        return;
    }
}
