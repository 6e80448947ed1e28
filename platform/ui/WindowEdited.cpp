#include "platform/ui/WindowEdited.h"

#include <QWidget>

namespace platform {

namespace {

const QLatin1String kPlaceholder("[*]");

} // namespace

void setWindowEdited(QWidget *window, bool edited)
{
    if (!window)
        return;
    if (edited && !window->windowTitle().contains(kPlaceholder))
        window->setWindowTitle(window->windowTitle() + kPlaceholder);
    window->setWindowModified(edited);
}

void markEditedWhereShown(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (window && window->windowTitle().contains(kPlaceholder))
        window->setWindowModified(true);
}

} // namespace platform
