#include "WABProjectSidebarRows.h"
#include "platform/foundation/Collation.h"

#include <QCollator>

#include <algorithm>

using namespace platform;

namespace WABProjectSidebarRows {

Predicate noCategoryPredicate(const QStringList &projectCategoryIds)
{
    return Predicate::predicateWithFormat(
        QStringLiteral("(primaryCategoryId == NIL) OR (primaryCategoryId == %@) OR (NOT (primaryCategoryId IN %@))"),
        {QStringLiteral("0"), QVariant(projectCategoryIds)});
}

QList<Row> rows(const Input &input)
{
    QList<Row> result;
    if (input.box != 0)
        return result;
    const QString none = QStringLiteral("0");

    if (input.showCategories) {
        QSet<QString> used;
        bool showNone = false;
        for (const ProjectFacts &project : input.projects) {
            used.unite(project.categoryIds);
            if (project.primaryCategoryId.isEmpty() || project.primaryCategoryId == none)
                showNone = true;
        }
        QStringList known;
        for (const KnownCategory &category : input.categories)
            known.append(category.uniqueId);
        for (const QString &id : std::as_const(used))
            if (id != none && !known.contains(id))
                showNone = true;
        QList<Row> categoryRows;
        for (const KnownCategory &category : input.categories) {
            if (!used.contains(category.uniqueId))
                continue;
            Row row;
            row.key = category.uniqueId;
            row.order = 2;
            row.name = category.name;
            row.reference = category.uniqueId;
            row.predicate = Predicate::predicateWithFormat(QStringLiteral("ANY categories.uniqueId == %@"),
                                                           {category.uniqueId});
            categoryRows.append(row);
        }
        if (showNone) {
            Row row;
            row.key = none;
            row.order = 2;
            row.name = input.noneCategoryName;
            row.reference = none;
            // Rebuilt every time: the categories of the moment decide.
            row.predicate = noCategoryPredicate(known);
            categoryRows.append(row);
        }
        if (!categoryRows.isEmpty()) {
            Row heading;
            heading.key = kCategorySeparator;
            heading.order = 3;
            heading.reference = kCategorySeparator;
            heading.selectable = false;
            result.append(heading);
            result.append(categoryRows);
        }
    }

    if (input.showContacts) {
        QSet<QString> contacts;
        for (const ProjectFacts &project : input.projects)
            contacts.unite(project.contactIds);
        contacts.remove(QString());
        if (!contacts.isEmpty()) {
            Row heading;
            heading.key = kContactSeparator;
            heading.order = 1;
            heading.refUID = kContactSeparator;
            heading.selectable = false;
            result.append(heading);
            QList<Row> contactRows;
            for (const QString &id : std::as_const(contacts)) {
                Contact found = input.contact ? input.contact(id) : Contact{};
                if (found.kind != QLatin1Char('p') && found.kind != QLatin1Char('c'))
                    found = Contact{input.unknownPersonName, QLatin1Char('u')};
                Row row;
                row.key = id;
                row.order = 0;
                row.name = found.name;
                row.reference = QString(found.kind);
                row.refUID = id;
                row.predicate = Predicate::predicateWithFormat(QStringLiteral("ANY contacts.uniqueId == %@"), {id});
                contactRows.append(row);
            }
            QCollator collator = platform::makeCollator();
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::sort(contactRows.begin(), contactRows.end(), [&](const Row &a, const Row &b) {
                const int byName = collator.compare(a.name, b.name);
                return byName != 0 ? byName < 0 : a.key < b.key;
            });
            result.append(contactRows);
        }
    }
    return result;
}

} // namespace WABProjectSidebarRows
