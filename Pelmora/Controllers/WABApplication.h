#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QVariantMap>

class QKeyEvent;
class QSessionManager;
class QWidget;

// The program's application object: posts "WABSomeModifierKeysPressed" on
// every change of the modifier keys, hands exceptions that reach the event
// loop to the exception logger, keeps the badge of the launcher entry and the
// shared pool for background work, and owns the one quit path that window
// close, Quit, the D-Bus Quit(), SIGTERM and logout all go through. Its
// destructor takes down the shared controllers the program parents to it
// before QApplication's own destructor runs.
class WABApplication : public QApplication
{
    Q_OBJECT

public:
    WABApplication(int &argc, char **argv);
    ~WABApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // An arrow key pressed on the keypad comes with the keypad flag; the
    // views take it as the plain arrow it is: the flag is cleared from the
    // press of the four arrow keys, and every other key keeps its flags.
    // Answers whether the event was changed.
    static bool clearKeypadFlagOfArrowKey(QKeyEvent *event);

    // Bundle version and the identifiers derived from it.
    static QString bundleVersion();
    Q_INVOKABLE static QString versionNumber();
    Q_INVOKABLE static QString wexaIdentifier();
    Q_INVOKABLE static QVariantMap wexaIdentifierDictionary();

    Q_INVOKABLE static QString taskBadgeNumber();
    Q_INVOKABLE static void setTaskBadgeNumber(const QString &badge);
    Q_INVOKABLE static void buildAndApplyIconBadge();
    Q_INVOKABLE static void clearIconBadge();
    Q_INVOKABLE static quint64 taskPendingNotifications();
    Q_INVOKABLE static void setTaskPendingNotifications(quint64 count);
    Q_INVOKABLE static quint64 eventPendingNotifications();
    Q_INVOKABLE static void setEventPendingNotifications(quint64 count);

    Q_INVOKABLE static QThreadPool *sharedOperationQueue();
    // Waits until the pool has run all its operations, delivering meanwhile
    // the calls they hand to the main thread and wait for: a plain wait never
    // returns while one of them is blocked on such a hand-over. Main thread.
    static void waitForOperations(QThreadPool *pool);

    // Window > Bring All to Front: every window of the program comes forward,
    // the main window first and then the others over it, in the order of
    // the window list.
    static void arrangeInFront();
    // The windows arrangeInFront raises, in that order: the visible windows
    // that are no sheet (a window-modal dialog) and no pop-up, the main
    // window first.
    static QList<QWidget *> windowsToOrderFront(const QList<QWidget *> &windows, const QWidget *mainWindow);

    // Runs the quit sequence; when nothing cancels it the event loop ends
    // with status 0. Does nothing while a quit is already running. While a
    // long operation runs (see WABLongOperation) it cancels it and runs once
    // the operation has returned.
    static void requestQuit();

    // Turns SIGTERM (and SIGINT, SIGHUP) into requestQuit, from the event
    // loop: the signal handler only writes a byte to a pipe.
    static bool installTerminationHandler();

private:
    void commitData(QSessionManager &manager);
    void deleteProgramChildren();
    static bool isQtHelper(const QObject *child);

    // The children the application made for itself while it was built.
    QList<QPointer<QObject>> m_builtIn;
};
