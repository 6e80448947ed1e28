#include "platform/ui/ResponderChain.h"

#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

constexpr char kControllerProperty[] = "platform.windowController";
constexpr char kSelectorProperty[] = "platform.selector";
constexpr char kRequiredClassProperty[] = "platform.requiredClass";

QPointer<QObject> &appDelegate()
{
    static QPointer<QObject> delegate;
    return delegate;
}

bool isCppKeyword(const QByteArray &name)
{
    static const QList<QByteArray> keywords{
        "delete", "new", "default", "register", "export", "operator", "template",
        "this", "throw", "try", "catch", "class", "switch", "case", "return",
        "break", "continue", "goto", "union", "struct", "private", "public",
        "protected", "virtual", "explicit", "friend", "inline", "static", "typename",
    };
    return keywords.contains(name);
}

// The method answering the selector: named after it, taking nothing or one QObject*.
int methodIndex(const QMetaObject *meta, const QByteArray &name)
{
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Slot && method.methodType() != QMetaMethod::Method)
            continue;
        if (method.name() != name)
            continue;
        if (method.parameterCount() == 0)
            return i;
        if (method.parameterCount() == 1 && method.parameterMetaType(0) == QMetaType::fromType<QObject *>())
            return i;
    }
    return -1;
}

int validateIndex(const QMetaObject *meta)
{
    return meta->indexOfMethod("validateMenuItem(QAction*)");
}

} // namespace

QByteArray slotNameForSelector(const QByteArray &selector)
{
    const qsizetype colon = selector.indexOf(':');
    QByteArray name = colon < 0 ? selector : selector.left(colon);
    if (isCppKeyword(name))
        name += '_';
    return name;
}

bool respondsToSelector(const QObject *object, const QByteArray &selector)
{
    if (!object || selector.isEmpty())
        return false;
    return methodIndex(object->metaObject(), slotNameForSelector(selector)) >= 0;
}

bool sendSelector(QObject *object, const QByteArray &selector, QObject *argument)
{
    if (!object || selector.isEmpty())
        return false;
    const int index = methodIndex(object->metaObject(), slotNameForSelector(selector));
    if (index < 0)
        return false;
    const QMetaMethod method = object->metaObject()->method(index);
    if (method.parameterCount() == 0)
        return method.invoke(object, Qt::DirectConnection);
    return method.invoke(object, Qt::DirectConnection, Q_ARG(QObject *, argument));
}

bool answersValidateMenuItem(const QObject *object)
{
    return object && validateIndex(object->metaObject()) >= 0;
}

bool askValidateMenuItem(QObject *object, QAction *action)
{
    if (!answersValidateMenuItem(object))
        return false;
    bool answer = false;
    const QMetaMethod method = object->metaObject()->method(validateIndex(object->metaObject()));
    if (method.returnMetaType() != QMetaType::fromType<bool>())
        return false;
    method.invoke(object, Qt::DirectConnection, Q_RETURN_ARG(bool, answer), Q_ARG(QAction *, action));
    return answer;
}

void ResponderChain::setApplicationDelegate(QObject *delegate)
{
    appDelegate() = delegate;
}

QObject *ResponderChain::applicationDelegate()
{
    return appDelegate();
}

void ResponderChain::setWindowController(QWidget *window, QObject *controller)
{
    if (!window)
        return;
    window->setProperty(kControllerProperty, QVariant::fromValue(QPointer<QObject>(controller)));
}

QObject *ResponderChain::windowController(const QWidget *window)
{
    if (!window)
        return nullptr;
    return window->property(kControllerProperty).value<QPointer<QObject>>();
}

QList<QObject *> ResponderChain::chain(QWidget *from)
{
    if (!from)
        from = QApplication::focusWidget();
    QList<QObject *> objects;
    QWidget *window = nullptr;
    for (QWidget *widget = from; widget; widget = widget->parentWidget()) {
        objects.append(widget);
        window = widget;
        if (widget->isWindow())
            break;
    }
    if (!window)
        window = QApplication::activeWindow();
    if (QObject *controller = windowController(window); controller && !objects.contains(controller))
        objects.append(controller);
    if (QObject *delegate = applicationDelegate(); delegate && !objects.contains(delegate))
        objects.append(delegate);
    return objects;
}

QObject *ResponderChain::targetForAction(const QByteArray &selector, QWidget *from)
{
    const QList<QObject *> objects = chain(from);
    for (QObject *object : objects) {
        if (respondsToSelector(object, selector))
            return object;
    }
    return nullptr;
}

bool ResponderChain::sendAction(const QByteArray &selector, QObject *sender, QWidget *from)
{
    return sendSelector(targetForAction(selector, from), selector, sender);
}

bool ResponderChain::validateAction(QAction *action, QWidget *from)
{
    if (!action)
        return false;
    const QByteArray selector = selectorOfAction(action);
    if (selector.isEmpty())
        return action->isEnabled();
    if (!hasRequiredClass(action))
        return false;
    QObject *target = targetForAction(selector, from);
    if (!target)
        return false;
    if (answersValidateMenuItem(target))
        return askValidateMenuItem(target, action);
    return true;
}

void ResponderChain::bindAction(QAction *action, const QByteArray &selector)
{
    if (!action)
        return;
    const bool first = selectorOfAction(action).isEmpty();
    action->setProperty(kSelectorProperty, selector);
    if (first) {
        QObject::connect(action, &QAction::triggered, action, [action] {
            ResponderChain::sendAction(selectorOfAction(action), action);
        });
    }
}

void ResponderChain::requireClass(QAction *action, const QString &className)
{
    if (action)
        action->setProperty(kRequiredClassProperty, className);
}

QString ResponderChain::requiredClass(const QAction *action)
{
    return action ? action->property(kRequiredClassProperty).toString() : QString();
}

bool ResponderChain::hasRequiredClass(const QAction *action)
{
    const QString required = requiredClass(action);
    return required.isEmpty() || ClassRegistry::isRegistered(required);
}

QByteArray ResponderChain::selectorOfAction(const QAction *action)
{
    return action ? action->property(kSelectorProperty).toByteArray() : QByteArray();
}

void ResponderChain::installMenuValidation(QMenu *menu)
{
    if (!menu)
        return;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { validateMenu(menu); });
}

void ResponderChain::validateMenu(QMenu *menu, QWidget *from)
{
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (!selectorOfAction(action).isEmpty())
            action->setEnabled(validateAction(action, from));
    }
}

} // namespace platform
