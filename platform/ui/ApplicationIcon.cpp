#include "platform/ui/ApplicationIcon.h"

#include <QGuiApplication>

namespace platform {

QList<int> applicationIconSizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256, 512};
}

QIcon applicationIcon()
{
    // Pixmaps, not the SVG: the program needs no SVG renderer, and each size
    // is read only when something draws it.
    QIcon icon;
    for (const int size : applicationIconSizes())
        icon.addFile(QStringLiteral(":/platform/ui/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

void setApplicationIcon()
{
    QGuiApplication::setWindowIcon(applicationIcon());
}

} // namespace platform
