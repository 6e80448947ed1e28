#include "WABProjectLocalWindowController.h"

#include "WABProjectArtwork.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectUniqueId.h"
#include "WTKWindowAdditions.h"

#include "platform/foundation/ClassRegistry.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

QPoint WABProjectWindowCascade::nextTopLeft(const QSize &windowSize, const QRect &screen)
{
    if (windowSize.width() > screen.width() - m_deltax || windowSize.height() > screen.height() - m_deltay) {
        m_deltax = 100;
        m_deltay = 100;
        ++m_windowDeltaCount;
    }
    const QPoint topLeft(screen.x() + int(m_deltax) + 30 * m_windowDeltaCount, screen.y() + int(m_deltay));
    m_deltax += 20;
    m_deltay += 20;
    return topLeft;
}

namespace {

QRect mainScreenRect()
{
    QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QMainWindow *window = nullptr;
    if (shell && shell->metaObject()->indexOfMethod("mainWindow()") >= 0)
        QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, window));
    QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

WABProjectLocalWindowController::WABProjectLocalWindowController(WABProjectLocalModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_screen(mainScreenRect)
    , m_terminate([] {
        if (QObject *menus = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMenuController")))
            QMetaObject::invokeMethod(menus, "terminate", Qt::QueuedConnection, Q_ARG(QObject *, nullptr));
    })
{
}

WABProjectLocalWindowController::~WABProjectLocalWindowController()
{
    const QList<WABProjectKeyNoteController *> open = m_cards.values();
    m_cards.clear();
    qDeleteAll(open);
}

namespace {
WABProjectLocalWindowController *shared = nullptr;
}

WABProjectLocalWindowController *WABProjectLocalWindowController::sharedInstance()
{
    if (!shared)
        shared = new WABProjectLocalWindowController(WABProjectLocalModel::sharedInstance());
    return shared;
}

WABProjectLocalWindowController *WABProjectLocalWindowController::sharedInstanceIfMade()
{
    return shared;
}

QList<WABProjectKeyNoteController *> WABProjectLocalWindowController::cards() const
{
    return m_cards.values();
}

WABProjectKeyNoteController *WABProjectLocalWindowController::windowControllerForProject(const WABProject *project) const
{
    return project ? m_cards.value(project->uniqueId()) : nullptr;
}

bool WABProjectLocalWindowController::editedProject(const WABProject *project) const
{
    const WABProjectKeyNoteController *card = windowControllerForProject(project);
    return card && card->isEditing();
}

QObject *WABProjectLocalWindowController::openInSeparateWindowWithProject(WABProject *project)
{
    return open(project, false);
}

void WABProjectLocalWindowController::openInSeparateWindowWithProjectId(const QString &uniqueId)
{
    if (m_model && m_model->projectManager())
        if (WABProject *project = m_model->projectManager()->findProjectWithUniqueId(uniqueId))
            open(project, false);
}

void WABProjectLocalWindowController::editInSeparateWindowWithProjectId(const QString &uniqueId)
{
    if (m_model && m_model->projectManager())
        if (WABProject *project = m_model->projectManager()->findProjectWithUniqueId(uniqueId))
            open(project, true);
}

WABProjectKeyNoteController *WABProjectLocalWindowController::editInSeparateWindowWithProject(WABProject *project)
{
    return open(project, true);
}

void WABProjectLocalWindowController::setStatusApplier(std::function<void(int, WABProject *)> apply)
{
    m_applyStatus = std::move(apply);
    for (WABProjectKeyNoteController *card : std::as_const(m_cards))
        card->setStatusApplier(m_applyStatus);
}

namespace {

// Made key and brought to the front; a card shown for viewing starts with
// no field in edit mode.
void bringForward(QWidget *window, bool edit)
{
    window->show();
    window->raise();
    window->activateWindow();
    if (!edit) {
        if (QWidget *focused = window->focusWidget())
            focused->clearFocus();
        // The window itself keeps the focus: the category panel follows it.
        window->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace

WABProjectKeyNoteController *WABProjectLocalWindowController::open(WABProject *project, bool edit)
{
    if (project && m_beforeOpening)
        m_beforeOpening(project);
    if (WABProjectKeyNoteController *card = windowControllerForProject(project)) {
        if (edit)
            card->editProject();
        bringForward(card->projectWindow(), card->isEditing());
        return card;
    }
    const QString key = project ? project->uniqueId() : WABProjectUniqueId::create();
    auto *card = new WABProjectKeyNoteController(m_model, project, key);
    card->setStatusApplier(m_applyStatus);
    connect(card, &WABProjectKeyNoteController::closed, this, &WABProjectLocalWindowController::cardClosed);
    connect(card, &WABProjectKeyNoteController::editingChanged, this,
            &WABProjectLocalWindowController::cardEditingChanged);
    connect(card, &WABProjectKeyNoteController::saved, this, &WABProjectLocalWindowController::cardSaved);
    connect(card, &WABProjectKeyNoteController::projectCreated, this, [this, card, key](WABProject *created) {
        // The new project took the card's key as its unique id.
        if (created && created->uniqueId() != key) {
            m_cards.remove(key);
            m_cards.insert(created->uniqueId(), card);
        }
        Q_EMIT projectCreated(created);
    });
    m_cards.insert(key, card);
    QWidget *window = card->projectWindow();
    window->setWindowIcon(QIcon(WABProjectArtwork::pixmap(QStringLiteral("localProjectAll"), 32)));
    const QRect screen = m_screen ? m_screen() : QRect();
    // Every new card takes its place in the cascade, so the next one opens
    // further on; a new project's card is then centred on the main screen.
    window->move(m_cascade.nextTopLeft(window->size(), screen));
    if (!project)
        WTKWindowAdditions::reallyCenter(window);
    if (edit)
        card->editProject();
    bringForward(window, card->isEditing());
    return card;
}

void WABProjectLocalWindowController::forceClosingWindowForProject(const WABProject *project)
{
    if (WABProjectKeyNoteController *card = windowControllerForProject(project)) {
        card->abortEditing();
        card->performClose();
    }
}

bool WABProjectLocalWindowController::closeAllWindows()
{
    for (WABProjectKeyNoteController *card : cards()) {
        if (card->isEditing())
            return false;
        card->performClose();
    }
    return true;
}

void WABProjectLocalWindowController::closeAllEditedWindows()
{
    m_mustCloseAllWindow = true;
    // Each prompt waits in its own event loop, where another card may close
    // and go.
    QList<QPointer<WABProjectKeyNoteController>> edited;
    for (WABProjectKeyNoteController *card : cards())
        edited.append(card);
    for (const QPointer<WABProjectKeyNoteController> &card : std::as_const(edited)) {
        // A card whose prompt is already up answers for itself: its close
        // asks to quit again, its Cancel ends the quit.
        if (!card || !card->isEditing() || card->isClosing())
            continue;
        if (!card->performClose()) {
            // The user kept this card: the quit is over.
            m_mustCloseAllWindow = false;
            return;
        }
    }
}

void WABProjectLocalWindowController::cardClosed(WABProjectKeyNoteController *card)
{
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it) {
        if (it.value() == card) {
            m_cards.erase(it);
            break;
        }
    }
    card->deleteLater();
    if (m_mustCloseAllWindow && m_terminate)
        m_terminate();
}
