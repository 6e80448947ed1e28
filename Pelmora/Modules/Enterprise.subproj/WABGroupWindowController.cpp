#include "WABGroupWindowController.h"

#include "WABEGroupKeyNoteController.h"
#include "WABEnterpriseGroupController.h"
#include "WABModuleRegistration.h"
#include "WABApplication.h"

#include "WCKOrganizationGroup.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/WindowEdited.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace {

WABGroupWindowController *g_shared = nullptr;

void registerGroupWindows()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABGroupWindowController"),
                                           [] { return WABGroupWindowController::sharedInstance(); });
}

// The screen of the main window, else the primary one.
QRect mainScreenGeometry()
{
    // The shell answers its window through an invokable, not a property.
    QMainWindow *main = nullptr;
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, main));
    QScreen *screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
}

} // namespace

PELMORA_REGISTER_MODULE(WABGroupWindowController, registerGroupWindows)

WABGroupWindowController *WABGroupWindowController::sharedInstance()
{
    if (!g_shared)
        g_shared = new WABGroupWindowController(qApp);
    return g_shared;
}

WABGroupWindowController::WABGroupWindowController(QObject *parent)
    : QObject(parent)
    , m_screen(mainScreenGeometry)
{
}

WABGroupWindowController::~WABGroupWindowController()
{
    if (g_shared == this)
        g_shared = nullptr;
    qDeleteAll(m_cards);
}

void WABGroupWindowController::openInSeparateWindow(const QList<WCKOrganizationGroup *> &groups)
{
    for (WCKOrganizationGroup *group : groups)
        open(group, false, false);
}

void WABGroupWindowController::editInSeparateWindow(const QList<WCKOrganizationGroup *> &groups)
{
    for (WCKOrganizationGroup *group : groups)
        editInSeparateWindow(group, false);
}

void WABGroupWindowController::editInSeparateWindow(WCKOrganizationGroup *group, bool isEdited)
{
    open(group, true, isEdited);
}

WABEGroupKeyNoteController *WABGroupWindowController::editNewEnterpriseGroup(std::unique_ptr<WCKOrganizationGroup> group)
{
    WCKOrganizationGroup *record = group.get();
    return open(record, true, false, std::move(group));
}

WABEGroupKeyNoteController *WABGroupWindowController::open(WCKOrganizationGroup *group, bool edit, bool isEdited,
                                                           std::unique_ptr<WCKOrganizationGroup> unsaved)
{
    if (!group)
        return nullptr;
    const QString uid = group->uniqueId();
    WABEGroupKeyNoteController *card = m_cards.value(uid);
    if (!card) {
        card = new WABEGroupKeyNoteController(false);
        card->setTemplateFolder(m_templateFolder);
        connect(card, &WABEGroupKeyNoteController::windowWillClose, this, &WABGroupWindowController::cardWillClose);
        connect(card, &WABEGroupKeyNoteController::saved, this, [](const QString &groupUid) {
            if (QObject *list = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController")))
                QMetaObject::invokeMethod(list, "enterpriseGroupDidSave", Qt::DirectConnection, Q_ARG(QString, groupUid));
        });
        if (unsaved)
            card->setUnsavedGroup(std::move(unsaved));
        else
            card->setDisplayedGroup(group);
        QWidget *window = card->egroupWindow();
        window->move(m_cascade.place(window->size(), m_screen ? m_screen() : QRect(0, 0, 1440, 900)));
        m_cards.insert(uid, card);
    }
    if (edit && !card->isEdited())
        card->editGroup();
    QWidget *window = card->egroupWindow();
    // The edited mark is only ever set here: a card already editing keeps
    // the mark of its unsaved changes, which clearing would drop silently
    // when edit mode ends.
    if (isEdited)
        platform::setWindowEdited(window, true);
    window->show();
    window->raise();
    window->activateWindow();
    return card;
}

bool WABGroupWindowController::openGroupWithUid(const QString &uid, bool edit)
{
    WABEnterpriseGroupController *store = WABEnterpriseGroupController::sharedInstance();
    WCKOrganizationGroup *group = store ? store->entGroupWithGroupUid(uid) : nullptr;
    return group && open(group, edit, false);
}

bool WABGroupWindowController::isGroupEdited(WCKOrganizationGroup *group) const
{
    const WABEGroupKeyNoteController *card = group ? m_cards.value(group->uniqueId()) : nullptr;
    return card && card->isEdited();
}

bool WABGroupWindowController::closeAllWindows()
{
    const QList<WABEGroupKeyNoteController *> cards = m_cards.values();
    for (WABEGroupKeyNoteController *card : cards) {
        if (card->isEdited())
            return false;
        card->egroupWindow()->close();
    }
    return true;
}

void WABGroupWindowController::closeAllEditedWindows()
{
    m_mustCloseAllWindows = true;
    const QList<WABEGroupKeyNoteController *> cards = m_cards.values();
    for (WABEGroupKeyNoteController *card : cards) {
        if (!card->isEdited())
            continue;
        // "Cancel" in the card's question (or a save that failed) keeps it
        // open: the quit is off.
        if (!card->egroupWindow()->close()) {
            m_mustCloseAllWindows = false;
            return;
        }
    }
    // Every edited card closed: the quit runs its whole sequence again (which
    // finds them gone) once the one that asked has returned. The request is
    // over with that, so a card closed later does not quit the program.
    m_mustCloseAllWindows = false;
    QMetaObject::invokeMethod(
        this, [this] { m_terminate ? m_terminate() : WABApplication::requestQuit(); }, Qt::QueuedConnection);
}

void WABGroupWindowController::cardWillClose(WABEGroupKeyNoteController *card)
{
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it) {
        if (it.value() == card) {
            m_cards.erase(it);
            break;
        }
    }
    card->disconnect(this);
    // The window is still inside its close event: release it afterwards.
    card->deleteLater();
}
