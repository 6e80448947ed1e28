#pragma once

#include <QIcon>
#include <QString>

// The 16-point images of the template menus and window, drawn in code:
// "AllTemplates16", "Folder16", "MailHtml16", "MailRich16", "MailPlain16",
// "NewActionBlank". An unknown name gives an empty icon.
namespace WABTemplateMenuIcons {

QIcon icon(const QString &name);
QPixmap pixmap(const QString &name, qreal devicePixelRatio = 1.0);

} // namespace WABTemplateMenuIcons
