#include "FocusChain.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform {

std::optional<bool> tabDirection(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Backtab)
        return false;
    if (event.key() == Qt::Key_Tab)
        return !(event.modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

bool focusPast(QWidget *view, bool next)
{
    if (!view)
        return false;
    QWidget *window = view->window();
    const auto inView = [view](const QWidget *widget) { return widget == view || view->isAncestorOf(widget); };
    const auto takesTab = [window](const QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window)
            && widget->window() == window && !widget->focusProxy();
    };
    QWidget *candidate = view;
    // Going back, start from the view's first part so its other parts are passed too.
    for (QWidget *step = next ? view->nextInFocusChain() : view->previousInFocusChain(); step && step != view;
         step = next ? step->nextInFocusChain() : step->previousInFocusChain()) {
        if (inView(step) || !takesTab(step))
            continue;
        candidate = step;
        break;
    }
    if (candidate == view)
        return false;
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace platform
