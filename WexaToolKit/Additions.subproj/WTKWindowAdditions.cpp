#include "WTKWindowAdditions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace WTKWindowAdditions {

bool hasActiveAppearance(bool isKey, bool isMain, bool hasSheet, bool sheetLooksActive)
{
    if (isKey || isMain)
        return true;
    return hasSheet && sheetLooksActive;
}

bool isKeyWindow(const QWidget *widget)
{
    if (!widget)
        return false;
    // A status window always counts as key, so the controls in a pop-up
    // list or picker keep their active look beside the window it serves.
    if (widget->window()->inherits("WTKStatusWindow"))
        return true;
    const QWidget *active = QApplication::activeWindow();
    return active && active == widget->window();
}

bool isMainWindow(const QWidget *widget)
{
    if (!widget)
        return false;
    if (isKeyWindow(widget))
        return true;
    const QWidget *active = QApplication::activeWindow();
    if (!active || !(active->windowType() == Qt::Tool) || !active->parentWidget())
        return false;
    return active->parentWidget()->window() == widget->window();
}

QWidget *attachedSheet(const QWidget *window)
{
    if (!window)
        return nullptr;
    const QWidget *top = window->window();
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (candidate != top && candidate->isVisible() && candidate->windowModality() == Qt::WindowModal
            && candidate->parentWidget() && candidate->parentWidget()->window() == top)
            return candidate;
    }
    return nullptr;
}

bool windowHasActiveAppearance(const QWidget *widget)
{
    if (!widget)
        return false;
    const QWidget *sheet = attachedSheet(widget);
    // A sheet's own sheet counts too, so the question goes down the chain.
    return hasActiveAppearance(isKeyWindow(widget), isMainWindow(widget), sheet != nullptr,
                               sheet && windowHasActiveAppearance(sheet));
}

QPoint reallyCenteredOrigin(const QRect &screenGeometry, const QRect &windowFrame, int centeredX)
{
    // The bottom edge stands floor(half the free height) above the screen's
    // bottom; counted from the top, an odd point of room goes above.
    const int free = screenGeometry.height() - windowFrame.height();
    const int bottomGap = static_cast<int>(std::floor(free * 0.5));
    return QPoint(centeredX, screenGeometry.y() + free - bottomGap);
}

void reallyCenter(QWidget *window)
{
    if (!window)
        return;
    window = window->window();
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->move(reallyCenteredOrigin(*screen, window->frameGeometry()));
}

QPoint reallyCenteredOrigin(const QScreen &screen, const QRect &windowFrame)
{
    const QRect available = screen.availableGeometry();
    const int centeredX = available.x() + (available.width() - windowFrame.width()) / 2;
    return reallyCenteredOrigin(screen.geometry(), windowFrame, centeredX);
}

QPoint centeredOnParentOrigin(const QRect &parentFrame, const QSize &windowFrame, const QRect &available)
{
    QPoint origin(parentFrame.x() + (parentFrame.width() - windowFrame.width()) / 2,
                  parentFrame.y() + (parentFrame.height() - windowFrame.height()) / 2);
    // Right and bottom first, so that a window larger than the free part
    // keeps its top-left corner on it.
    origin.setX(std::max(available.left(), std::min(origin.x(), available.right() + 1 - windowFrame.width())));
    origin.setY(std::max(available.top(), std::min(origin.y(), available.bottom() + 1 - windowFrame.height())));
    return origin;
}

void centerOnParent(QWidget *window, const QWidget *parent)
{
    if (!window)
        return;
    window = window->window();
    const QWidget *host = parent ? parent->window() : nullptr;
    if (!host || !host->isVisible() || host == window) {
        reallyCenter(window);
        return;
    }
    QScreen *screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window not shown yet has no frame of its own: its size stands for it,
    // the one its showing would give it when nothing sized it yet (a window
    // laid out by its contents grows from the default size when shown).
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QSize frame = window->isVisible() ? window->frameGeometry().size() : window->size();
    window->move(centeredOnParentOrigin(host->frameGeometry(), frame, screen->availableGeometry()));
}

} // namespace WTKWindowAdditions
