#include "WABProjectCustomFieldRules.h"

#include "WABProjectCustomField.h"

#include "platform/foundation/LocalizedString.h"

#include <algorithm>

namespace WABProjectCustomFieldRules {

QList<WABProjectCustomField *> sortedFields(QList<WABProjectCustomField *> fields)
{
    std::stable_sort(fields.begin(), fields.end(), [](WABProjectCustomField *a, WABProjectCustomField *b) {
        const QDateTime da = a->dtstamp();
        const QDateTime db = b->dtstamp();
        if (da.isValid() != db.isValid())
            return da.isValid();
        return da.isValid() && da > db;
    });
    return fields;
}

QStringList distinctLabels(const QList<WABProjectCustomField *> &fields)
{
    QStringList labels;
    for (WABProjectCustomField *field : fields) {
        const QString label = field->label();
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    return labels;
}

QString sectionTitle(const QString &title, int fieldCount, bool collapsed)
{
    if (collapsed && fieldCount > 0)
        return QStringLiteral("%1 (%2)").arg(title).arg(fieldCount);
    return title;
}

QString customLabelItem()
{
    return platform::localizedString(QStringLiteral("Custom..."), QStringLiteral("ProjectStrings"));
}

QStringList updatedLabelMenu(const QStringList &items, const QStringList &labels)
{
    if (items.isEmpty()) {
        QStringList menu = labels;
        menu << QString() << customLabelItem();
        return menu;
    }
    if (items.size() == labels.size() + 2)
        return items;
    QStringList menu = items;
    const qsizetype missing = labels.size() - (items.size() - 2);
    if (missing <= 0)
        return menu;
    qsizetype separator = menu.indexOf(QString());
    if (separator < 0)
        separator = menu.size();
    for (qsizetype i = labels.size() - missing; i < labels.size(); ++i)
        menu.insert(separator++, labels.at(i));
    return menu;
}

ValueAction valueAction(int actionIndex)
{
    if (actionIndex == 0)
        return ValueAction::LargeType;
    if (actionIndex == 1 || actionIndex < 0)
        return ValueAction::Copy;
    return ValueAction::Nothing;
}

} // namespace WABProjectCustomFieldRules
