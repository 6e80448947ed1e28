#include "platform/ui/ResponderChain.h"

#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

constexpr char kControllerProperty[] = "platform.windowController";
constexpr char kSelectorProperty[] = "platform.selector";
constexpr char kRequiredClassProperty[] = "platform.requiredClass";
constexpr char kContentResponderName[] = "platform.contentResponder";

QPointer<QObject> &appDelegate()
{
    static QPointer<QObject> delegate;
    return delegate;
}

QPointer<QWidget> &mainWindowOfProgram()
{
    static QPointer<QWidget> window;
    return window;
}

// A window's content responder: the provider, and the focus it hands over
// when the window becomes active with none of its own. A child of the
// window, so it goes with it.
class ContentResponder : public QObject
{
public:
    ContentResponder(QWidget *window, std::function<QWidget *()> provider)
        : QObject(window)
        , m_window(window)
        , m_provider(std::move(provider))
    {
        setObjectName(QLatin1String(kContentResponderName));
        window->installEventFilter(this);
    }

    void setProvider(std::function<QWidget *()> provider) { m_provider = std::move(provider); }

    // The provider's widget while it is shown in the window and may be used.
    QWidget *shown() const
    {
        QWidget *widget = m_provider ? m_provider() : nullptr;
        if (!widget || widget == m_window || widget->window() != m_window || !widget->isVisibleTo(m_window)
            || !widget->isEnabled())
            return nullptr;
        return widget;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sent before the application hands the window's focus back: a
        // window whose focus widget went (or never was) gets the content
        // responder instead of the first widget of its tab chain.
        if (watched == m_window && event->type() == QEvent::WindowActivate) {
            const QWidget *focus = m_window->focusWidget();
            if (!focus || !focus->isVisibleTo(m_window))
                if (QWidget *widget = shown())
                    widget->setFocus(Qt::ActiveWindowFocusReason);
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<QWidget *()> m_provider;
};

ContentResponder *contentResponderOf(const QWidget *window)
{
    if (!window)
        return nullptr;
    return dynamic_cast<ContentResponder *>(
        window->findChild<QObject *>(QLatin1String(kContentResponderName), Qt::FindDirectChildrenOnly));
}

// Where the chain of the focus starts: the focus widget; without one, the
// content responder of the active window, else that window itself. With no
// window active, the main window's: the widget that last had its focus,
// else its content responder, else the window.
QWidget *startOfFocusChain()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        QWidget *main = mainWindowOfProgram();
        window = main && main->isVisible() ? main : nullptr;
        if (QWidget *kept = window ? window->focusWidget() : nullptr;
            kept && kept->isVisibleTo(window) && kept->isEnabled())
            return kept;
    }
    if (QWidget *content = ResponderChain::contentResponder(window))
        return content;
    return window;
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

// Qt's text fields answer undo and redo with slots of those names but no
// menu validation: they say themselves whether they have a step to take
// back or again, so Edit > Undo is not enabled over a field with none.
std::optional<bool> textFieldAnswer(const QObject *target, const QByteArray &selector)
{
    const bool undo = selector == "undo:";
    if (!undo && selector != "redo:")
        return std::nullopt;
    if (const auto *line = qobject_cast<const QLineEdit *>(target))
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    const QTextDocument *document = nullptr;
    if (const auto *text = qobject_cast<const QTextEdit *>(target))
        document = text->document();
    else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(target))
        document = plain->document();
    if (!document)
        return std::nullopt;
    return undo ? document->isUndoAvailable() : document->isRedoAvailable();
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

namespace {

// The object a command without a method of its own goes to; null for none.
QObject *forwardingTarget(const QObject *object, const QByteArray &selector)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfMethod("forwardingTargetForSelector(QByteArray)");
    if (index < 0 || meta->method(index).returnMetaType() != QMetaType::fromType<QObject *>())
        return nullptr;
    QObject *target = nullptr;
    meta->method(index).invoke(const_cast<QObject *>(object), Qt::DirectConnection, Q_RETURN_ARG(QObject *, target),
                               Q_ARG(QByteArray, selector));
    return target == object ? nullptr : target;
}

} // namespace

bool respondsToSelector(const QObject *object, const QByteArray &selector)
{
    if (!object || selector.isEmpty())
        return false;
    const QMetaObject *meta = object->metaObject();
    if (methodIndex(meta, slotNameForSelector(selector)) < 0) {
        QObject *target = forwardingTarget(object, selector);
        return target && respondsToSelector(target, selector);
    }
    const int declining = meta->indexOfMethod("answersCommand(QByteArray)");
    if (declining < 0 || meta->method(declining).returnMetaType() != QMetaType::fromType<bool>())
        return true;
    bool answers = true;
    meta->method(declining).invoke(const_cast<QObject *>(object), Qt::DirectConnection, Q_RETURN_ARG(bool, answers),
                                   Q_ARG(QByteArray, selector));
    return answers;
}

bool sendSelector(QObject *object, const QByteArray &selector, QObject *argument)
{
    if (!object || selector.isEmpty())
        return false;
    const int index = methodIndex(object->metaObject(), slotNameForSelector(selector));
    if (index < 0) {
        QObject *target = forwardingTarget(object, selector);
        return target && sendSelector(target, selector, argument);
    }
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

void ResponderChain::setContentResponder(QWidget *window, std::function<QWidget *()> provider)
{
    if (!window)
        return;
    if (ContentResponder *existing = contentResponderOf(window))
        existing->setProvider(std::move(provider));
    else
        new ContentResponder(window, std::move(provider));
}

QWidget *ResponderChain::contentResponder(const QWidget *window)
{
    const ContentResponder *content = contentResponderOf(window);
    return content ? content->shown() : nullptr;
}

bool ResponderChain::focusContentResponder(QWidget *window)
{
    QWidget *widget = contentResponder(window);
    if (!widget)
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}

void ResponderChain::setMainWindow(QWidget *window)
{
    mainWindowOfProgram() = window;
}

QWidget *ResponderChain::mainWindow()
{
    return mainWindowOfProgram();
}

QList<QObject *> ResponderChain::chain(QWidget *from)
{
    if (!from)
        from = startOfFocusChain();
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
    if (const std::optional<bool> answer = textFieldAnswer(target, selector))
        return *answer;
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
