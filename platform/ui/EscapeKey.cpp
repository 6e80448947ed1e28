#include "platform/ui/EscapeKey.h"

#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace platform {

QShortcut *closeOnEscape(QWidget *window, std::function<void()> action)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    QPointer<QWidget> target = window;
    QObject::connect(shortcut, &QShortcut::activated, window, [target, action = std::move(action)] {
        if (action)
            action();
        else if (target)
            target->close();
    });
    return shortcut;
}

} // namespace platform
