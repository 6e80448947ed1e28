#pragma once

#include <QIcon>
#include <QString>

// The manager's small pictures, drawn: "MailRich", "MailHtml", "MailTask",
// "MailEvent", and the toggles' "TableMode" and "GridMode" glyphs. An
// unknown name gives an empty icon.
QIcon cwManagerImage(const QString &name);
