#include "WABEGroupEditionRules.h"

#include "WCKCategoryList.h"
#include "WCKOrganizationGroup.h"
#include "WCKPersonCompare.h"
#include "platform/foundation/Collation.h"

#include <QCollator>

#include <algorithm>

namespace WABEGroupEditionRules {

QString newTemplateTitle(const QStringList &existing, const QString &base)
{
    if (!existing.contains(base))
        return base;
    for (int number = 1;; ++number) {
        const QString title = QStringLiteral("%1 #%2").arg(base).arg(number);
        if (!existing.contains(title))
            return title;
    }
}

QStringList sortedTemplateTitles(const QStringList &titles)
{
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = titles;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return sorted;
}

bool searchNarrows(const QString &previous, const QString &text)
{
    return !previous.isEmpty() && text.size() > previous.size() && text.startsWith(previous, Qt::CaseInsensitive);
}

QList<WCKPersonPtr> filterContacts(const QList<WCKPersonPtr> &contacts, const QString &text)
{
    QList<WCKPersonPtr> kept;
    for (const WCKPersonPtr &person : contacts)
        if (person && person->flatStringRepresentation().contains(text, Qt::CaseInsensitive))
            kept.append(person);
    return kept;
}

QList<WCKPersonPtr> sortedByFullName(QList<WCKPersonPtr> contacts)
{
    std::stable_sort(contacts.begin(), contacts.end(), [](const WCKPersonPtr &a, const WCKPersonPtr &b) {
        return WCKPersonCompareFullName(*a, *b) < 0;
    });
    return contacts;
}

CategoryChoice chooseCategory(CategoryChoice choice, const QString &id, const QString &noCategory)
{
    if (id == noCategory) {
        choice.chosen = {noCategory};
    } else {
        choice.chosen.remove(noCategory);
        choice.chosen.insert(id);
    }
    choice.primary = id;
    return choice;
}

CategoryChoice tickCategory(CategoryChoice choice, const QString &id, bool on, const QString &noCategory)
{
    if (on) {
        if (id == noCategory)
            return chooseCategory(choice, id, noCategory);
        choice.chosen.remove(noCategory);
        const bool first = choice.chosen.isEmpty();
        choice.chosen.insert(id);
        if (first || choice.primary == noCategory || choice.primary.isEmpty())
            choice.primary = id;
        return choice;
    }
    choice.chosen.remove(id);
    if (choice.chosen.isEmpty())
        return chooseCategory(choice, noCategory, noCategory);
    if (choice.primary == id) {
        // Any remaining one; the smallest id keeps the answer the same run to run.
        QStringList rest(choice.chosen.cbegin(), choice.chosen.cend());
        std::sort(rest.begin(), rest.end());
        choice.primary = rest.first();
    }
    return choice;
}

CategoryChoice setPrimaryCategory(CategoryChoice choice, const QString &id, const QString &noCategory)
{
    return chooseCategory(choice, id, noCategory);
}

QPoint Cascade::place(const QSize &window, const QRect &screen)
{
    if (window.width() > screen.width() - deltaX || window.height() > screen.height() - deltaY) {
        deltaX = 100;
        deltaY = 100;
        ++restarts;
    }
    const QPoint topLeft(int(screen.left() + deltaX + 30 * restarts), int(screen.top() + deltaY));
    deltaX += 20;
    deltaY += 20;
    return topLeft;
}

void storeCategoryChoice(WCKOrganizationGroup &group, const CategoryChoice &choice, const QString &noCategory)
{
    QSet<QString> ids = choice.chosen;
    ids.remove(noCategory);
    group.removeCategoriesIds(group.categoryIds());
    group.addCategoriesIds(ids);
    if (!choice.primary.isEmpty() && choice.primary != noCategory)
        WCKCategoryList::setPrimaryCategoryIdOn(group, choice.primary);
}

} // namespace WABEGroupEditionRules
