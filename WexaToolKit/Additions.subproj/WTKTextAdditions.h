#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QTextEdit;

// Small text helpers every view uses.
namespace WTKTextAdditions {

// Appends the string at the end of the text; a null or empty string changes
// nothing.
void appendTextString(QTextEdit *text, const QString &string);
// Sets the text to the string, or empties it for a null string.
void setTextFromString(QTextEdit *text, const QString &string);

// Makes a field a plain label: no border, no background, neither editable
// nor selectable.
void setupLabelTextField(QLineEdit *field);
void setupLabelTextField(QLabel *label);

} // namespace WTKTextAdditions
