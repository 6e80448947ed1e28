#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The rows of the project editor's custom-fields table ({"label", "value",
// "uniqueId"}), as plain functions.
namespace WABProjectCustomFieldRows {

// By label, then by value, each ignoring case in the user's collation.
QVariantList sorted(QVariantList rows);
// The labels of the label menu: every list's labels once, empty ones left
// out, sorted ignoring case.
QStringList menuLabels(const QList<QStringList> &sources);
// The labels of the rows.
QStringList labelsOf(const QVariantList &rows, const QString &key = QStringLiteral("label"));
// The row Tab (or Backtab) moves the edit to, wrapping at both ends.
int nextEditRow(int row, int rowCount, bool backwards);

} // namespace WABProjectCustomFieldRows
