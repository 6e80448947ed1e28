#include "WABApplication.h"

#include "WABController.h"
#include "WABDesktopIntegration.h"
#include "WABExceptionLogging.h"
#include "WABLongOperation.h"
#include "WABVersion.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/DeferredIconStyle.h"
#include "platform/ui/ModifierKey.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStyle>
#include <QThread>
#include <QThreadPool>

#include <csignal>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct BadgeState
{
    QString taskBadge;
    quint64 taskPending = 0;
    quint64 eventPending = 0;
};

BadgeState &badgeState()
{
    static BadgeState state;
    return state;
}

bool quitting = false;
bool quitWaitsForOperations = false;
int terminationPipe[2] = {-1, -1};

void terminationSignal(int)
{
    const char byte = 1;
    ssize_t unused = ::write(terminationPipe[1], &byte, 1);
    (void)unused;
}

// The badge of the launcher entry (the Unity LauncherEntry interface that
// docks and panels follow).
void sendLauncherEntry(bool visible, const QString &badge)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/norvale/Pelmora/LauncherEntry"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties{{QStringLiteral("count-visible"), visible}};
    bool isNumber = false;
    const qint64 count = badge.toLongLong(&isNumber);
    properties.insert(QStringLiteral("count"), isNumber ? count : qint64(0));
    signal << QStringLiteral("application://") + WABDesktopIntegration::desktopFileName() << properties;
    bus.send(signal);
}

} // namespace

WABApplication::WABApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Pelmora"));
    setApplicationVersion(QStringLiteral(PELMORA_BUNDLE_VERSION));
    setOrganizationDomain(QStringLiteral("norvale.com"));
    // The installed desktop entry's name: the desktop matches the windows to
    // it (the Wayland application id).
    setDesktopFileName(WABDesktopIntegration::applicationId());
    platform::setApplicationIcon();
    setQuitOnLastWindowClosed(false);
    // Before the first widget: the main window asks for standard icons it
    // shows only later (the search field's clear button, the menu bar's
    // extension arrow), and reading them would load every image-format
    // plug-in during the launch.
    setStyle(new platform::DeferredIconStyle);
    platform::ClassRegistry::registerClass(QStringLiteral("WABApplication"), [] { return QCoreApplication::instance(); });
    connect(this, &QGuiApplication::commitDataRequest, this, &WABApplication::commitData, Qt::DirectConnection);
    for (QObject *child : children())
        m_builtIn.append(child);
}

WABApplication::~WABApplication()
{
    // The program's objects parented to the application go while it still
    // works: a widget needs its style, fonts and platform windows to be
    // destroyed, and the children of the application would otherwise be
    // deleted by ~QObject, after QApplication's destructor has taken those
    // down. The main window and the module controllers whose views it holds
    // are never destroyed: the module controllers keep plain pointers into
    // those views.
    waitForOperations(sharedOperationQueue());
    deleteProgramChildren();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABApplication"));
}

bool WABApplication::isQtHelper(const QObject *child)
{
    // The program's shared controllers are of its own classes; an object of one
    // of Qt's classes is left to Qt, which deletes it after its own last use.
    return child->metaObject()->className()[0] == 'Q';
}

void WABApplication::deleteProgramChildren()
{
    // The shared controllers the program parents to the application, the
    // newest first; not the application's own children (its session
    // manager), the style it takes as a child, nor the helpers Qt makes
    // lazily as the application's children (the gesture manager, made when
    // the first view grabs a gesture): Qt keeps using them until its own end.
    QList<QPointer<QObject>> programChildren;
    for (QObject *child : children())
        if (!m_builtIn.contains(child) && !qobject_cast<QStyle *>(child) && !isQtHelper(child))
            programChildren.prepend(child);
    for (const QPointer<QObject> &child : std::as_const(programChildren))
        delete child.data();
}

bool WABApplication::notify(QObject *receiver, QEvent *event)
{
    // A key event reaches the window first, which hands the same event on to
    // its focus widget: each change of the modifiers is posted once, at the
    // outermost delivery of its event.
    static QList<const QEvent *> keyDeliveries;
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (isKey && !keyDeliveries.contains(event)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (platform::isModifierKey(key->key()) && !key->isAutoRepeat())
            platform::NotificationCenter::defaultCenter().postNotification(
                QStringLiteral("WABSomeModifierKeysPressed"), this, QVariant::fromValue(int(key->modifiers())));
    }
    if (event->type() == QEvent::KeyPress)
        clearKeypadFlagOfArrowKey(static_cast<QKeyEvent *>(event));
    if (isKey)
        keyDeliveries.append(event);
    const auto delivered = qScopeGuard([isKey] {
        if (isKey)
            keyDeliveries.removeLast();
    });
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &exception) {
        WABExceptionLogging::logException(exception);
    } catch (...) {
        WABExceptionLogging::logException(QStringLiteral("unknown"), QStringLiteral("an exception of unknown type"));
    }
    return false;
}

bool WABApplication::clearKeypadFlagOfArrowKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || !(event->modifiers() & Qt::KeypadModifier))
        return false;
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    event->setModifiers(event->modifiers() & ~Qt::KeypadModifier);
    return true;
}

QString WABApplication::bundleVersion()
{
    return QStringLiteral(PELMORA_BUNDLE_VERSION);
}

QString WABApplication::versionNumber()
{
    return WABVersion::versionNumber(bundleVersion());
}

QString WABApplication::wexaIdentifier()
{
    return WABVersion::wexaIdentifier(bundleVersion());
}

QVariantMap WABApplication::wexaIdentifierDictionary()
{
    return WABVersion::wexaIdentifierDictionary(wexaIdentifier());
}

QString WABApplication::taskBadgeNumber()
{
    return badgeState().taskBadge;
}

void WABApplication::setTaskBadgeNumber(const QString &badge)
{
    badgeState().taskBadge = badge;
}

void WABApplication::buildAndApplyIconBadge()
{
    const QString badge = badgeState().taskBadge;
    sendLauncherEntry(!badge.isEmpty(), badge);
}

void WABApplication::clearIconBadge()
{
    sendLauncherEntry(false, {});
}

quint64 WABApplication::taskPendingNotifications()
{
    return badgeState().taskPending;
}

void WABApplication::setTaskPendingNotifications(quint64 count)
{
    badgeState().taskPending = count;
}

quint64 WABApplication::eventPendingNotifications()
{
    return badgeState().eventPending;
}

void WABApplication::setEventPendingNotifications(quint64 count)
{
    badgeState().eventPending = count;
}

QThreadPool *WABApplication::sharedOperationQueue()
{
    static QThreadPool pool;
    return &pool;
}

void WABApplication::waitForOperations(QThreadPool *pool)
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    // Only the queued calls: an operation waiting on one is released, and no
    // timer, input or deferred deletion runs while the program is going.
    while (!pool->waitForDone(10))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QList<QWidget *> WABApplication::windowsToOrderFront(const QList<QWidget *> &windows, const QWidget *mainWindow)
{
    QList<QWidget *> order;
    for (QWidget *window : windows) {
        if (!window || !window->isWindow() || !window->isVisible() || window->windowModality() == Qt::WindowModal)
            continue;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            continue;
        if (window == mainWindow)
            order.prepend(window);
        else
            order.append(window);
    }
    return order;
}

void WABApplication::arrangeInFront()
{
    const QWidget *main = WABController::sharedInstance()->mainWindow();
    const QList<QWidget *> order = windowsToOrderFront(QApplication::topLevelWidgets(), main);
    for (QWidget *window : order) {
        if (window->isMinimized())
            window->showNormal();
        window->raise();
    }
}

void WABApplication::requestQuit()
{
    if (quitting || quitWaitsForOperations)
        return;
    // Work that runs the event loop from inside itself (an import) is
    // cancelled first: the quit runs once it has returned, never inside it.
    if (WABLongOperation::isAnyRunning()) {
        quitWaitsForOperations = true;
        WABLongOperation::cancelAll();
        WABLongOperation::whenNoneRunning([] {
            quitWaitsForOperations = false;
            requestQuit();
        });
        return;
    }
    quitting = true;
    const bool terminate = WABController::sharedInstance()->applicationShouldTerminate();
    quitting = false;
    if (terminate)
        QCoreApplication::exit(0);
}

bool WABApplication::installTerminationHandler()
{
    if (terminationPipe[0] >= 0)
        return true;
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        while (::read(terminationPipe[0], buffer, sizeof buffer) > 0) {
        }
        requestQuit();
    });
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = terminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ok = sigaction(signalNumber, &action, nullptr) == 0 && ok;
    return ok;
}

void WABApplication::commitData(QSessionManager &manager)
{
    // Logout: the same sequence; a cancel (an edited window) keeps the session.
    if (!manager.allowsInteraction())
        return;
    const bool terminate = WABController::sharedInstance()->applicationShouldTerminate();
    manager.release();
    if (!terminate)
        manager.cancel();
}
