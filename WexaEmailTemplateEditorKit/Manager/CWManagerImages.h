#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The template kit's small pictures, drawn in code. The manager's own:
// "MailRich", "MailHtml", "MailTask", "MailEvent" (16 points), their
// 24-point forms "MailRich24" and "MailHtml24" of the template table, the
// source list's "AllTemplates16" and "Folder16", and the toggles'
// "TableMode" and "GridMode" glyphs; and the envelopes the application's
// template menus and window show: "MailHtml16", "MailRich16",
// "MailPlain16", and its action button's "NewActionBlank".
// An unknown name gives an empty icon (a null pixmap).
QIcon cwManagerImage(const QString &name);
QPixmap cwManagerPixmap(const QString &name, qreal devicePixelRatio = 1.0);
