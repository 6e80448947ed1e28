#pragma once

#include <QString>

#include <initializer_list>

// The display name of a property or label: the library's own names (and the
// note property) from its strings table, every other one from the address
// book's names.
QString WCKLocalizedPropertyOrLabel(const QString &propertyOrLabel);

// The label a pop-up's title stands for: the first of labels, in the order
// given, whose display name is title; else title itself, a custom label.
QString WCKLabelForLocalizedTitle(const QString &title, std::initializer_list<QString> labels);
