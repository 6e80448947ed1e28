#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

class QAction;
class QMenu;
class QObject;
class QString;
class QWidget;

namespace platform {

// Commands sent along the responder chain.
//
// A command is named by its selector ("copy:", "moveRight:"); an object
// answers it when it has a slot or invokable method named after the selector's
// first keyword that takes no argument or one QObject* (the sender). A name
// that is a C++ keyword takes a trailing underscore: "delete:" is delete_.
//
// An object with an invokable bool answersCommand(const QByteArray &selector)
// may decline a command it has a method for (a list whose delegate takes
// none of its edit commands): the command then goes on along the chain.
//
// An object with an invokable QObject *forwardingTargetForSelector(const
// QByteArray &selector) answers, for a command it has no method of its own
// for, through the object that call returns (none: it does not answer): the
// command is sent there; the menu item is still validated by this object.
//
// The chain from a widget is: the widget, its parents up to its window, the
// window's controller, then the application delegate. A command goes to the
// first of them that answers it. The chain of the focus is the chain from the
// focus widget; while the active window has no focus widget, it is the chain
// from the window's content responder, else from the window itself. With no
// window active it is the main window's: from the widget that last had its
// focus, else from its content responder, else from the window. A menu item
// is validated the same way: the
// object that would receive its command is asked validateMenuItem(QAction*)
// when it has that method (an invokable answering bool); an item whose
// command nobody answers is disabled.
class ResponderChain
{
public:
    // The application's delegate, the last link of every chain (not owned).
    static void setApplicationDelegate(QObject *delegate);
    static QObject *applicationDelegate();

    // The controller of a top-level window (not owned; forgotten when either goes).
    static void setWindowController(QWidget *window, QObject *controller);
    static QObject *windowController(const QWidget *window);

    // The content responder of a window: the widget its commands start from
    // while no widget of it has the focus (as a window that is its own first
    // responder hands them on to its content), and the widget given the
    // focus when the window becomes active with no shown widget of its own
    // to take it back. The provider is asked each time; what it answers
    // counts only while shown in the window. Kept until the window goes.
    static void setContentResponder(QWidget *window, std::function<QWidget *()> provider);
    // The content responder shown in the window; nullptr when it has none.
    static QWidget *contentResponder(const QWidget *window);
    // Gives the content responder the focus; false when the window has none shown.
    static bool focusContentResponder(QWidget *window);

    // The window whose chain the commands follow while no window of the
    // program is active: the window of the menu bar (not owned).
    static void setMainWindow(QWidget *window);
    static QWidget *mainWindow();

    // The chain from the widget (the chain of the focus when none is given).
    static QList<QObject *> chain(QWidget *from = nullptr);

    // The first object of the chain that answers the selector; nullptr when none.
    static QObject *targetForAction(const QByteArray &selector, QWidget *from = nullptr);
    // Sends the command to that object; false when nobody answers it.
    static bool sendAction(const QByteArray &selector, QObject *sender, QWidget *from = nullptr);

    // Whether the action (bound to a selector with bindAction) is enabled:
    // the class it hands its work to (requireClass) absent: disabled; no
    // receiver: disabled; a receiver with validateMenuItem: its answer;
    // otherwise enabled. An action bound to nothing keeps its state.
    static bool validateAction(QAction *action, QWidget *from = nullptr);

    // The command hands its work to a class found by name (ClassRegistry),
    // outside the program: while that class is absent the item is disabled,
    // whatever the receiver says.
    static void requireClass(QAction *action, const QString &className);
    static QString requiredClass(const QAction *action);
    // False while the action's required class is absent.
    static bool hasRequiredClass(const QAction *action);

    // Ties a menu item to a command: triggering it sends the command along
    // the chain of the focus widget, with the action as sender.
    static void bindAction(QAction *action, const QByteArray &selector);
    static QByteArray selectorOfAction(const QAction *action);
    // Validates every bound action of the menu each time it is about to show.
    static void installMenuValidation(QMenu *menu);
    static void validateMenu(QMenu *menu, QWidget *from = nullptr);
};

// The method name of a selector: "copy:" -> "copy", "delete:" -> "delete_".
QByteArray slotNameForSelector(const QByteArray &selector);
// Whether the object answers the selector (see ResponderChain): it has the
// method, and does not decline the command.
bool respondsToSelector(const QObject *object, const QByteArray &selector);
// Calls the object's method for the selector with the argument (when the
// method takes one); false when the object does not answer it.
bool sendSelector(QObject *object, const QByteArray &selector, QObject *argument = nullptr);
// The object's validateMenuItem(QAction*) answer; nothing when it has none.
bool answersValidateMenuItem(const QObject *object);
bool askValidateMenuItem(QObject *object, QAction *action);

} // namespace platform
