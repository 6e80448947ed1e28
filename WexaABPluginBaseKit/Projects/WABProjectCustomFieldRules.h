#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class WABProjectCustomField;

// The decisions of the custom-fields rows, as plain functions.
namespace WABProjectCustomFieldRules {

// Most recently changed first; fields without a date last, in their order.
QList<WABProjectCustomField *> sortedFields(QList<WABProjectCustomField *> fields);
// The distinct labels of the fields, in order of first appearance.
QStringList distinctLabels(const QList<WABProjectCustomField *> &fields);
// The section title out of edit mode: "Custom Fields (3)" when the rows are
// collapsed and there are fields, the plain title otherwise.
QString sectionTitle(const QString &title, int fieldCount, bool collapsed);
// The label pop-up's menu: the labels, a separator (an empty title) and
// "Custom...". items is what the menu holds now: an empty menu is filled; a
// menu with as many items as labels + 2 is left alone; a shorter one gets
// the labels it lacks inserted before the separator.
QStringList updatedLabelMenu(const QStringList &items, const QStringList &labels);
QString customLabelItem();

// What clicking a value does for the "CustomFieldActionIndex" default.
enum class ValueAction { LargeType, Copy, Nothing };
ValueAction valueAction(int actionIndex);

} // namespace WABProjectCustomFieldRules
