#include "WABTemplateMenuIcons.h"

#include "CWManagerImages.h"

// The pictures are the template kit's: the menus show what its browser shows.
namespace WABTemplateMenuIcons {

QPixmap pixmap(const QString &name, qreal ratio)
{
    return cwManagerPixmap(name, ratio);
}

QIcon icon(const QString &name)
{
    return cwManagerImage(name);
}

} // namespace WABTemplateMenuIcons
