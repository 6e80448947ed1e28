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

void setWindowTitleKeepingEditedMark(QWidget *window, const QString &title)
{
    if (!window)
        return;
    window->setWindowTitle(window->windowTitle().contains(kPlaceholder) ? title + kPlaceholder : title);
}

} // namespace platform
