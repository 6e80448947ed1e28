#pragma once

#include "platform/foundation/Predicate.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The category and contact rows of the project filter sidebar, worked out
// from the projects of the box shown: one row per project category in use,
// "No Category" when some project has none (or one the category store does
// not know), one row per contact attached to a project, and a heading above
// each section that has rows.
namespace WABProjectSidebarRows {

inline const QString kCategorySeparator = QStringLiteral("<?CategorySeparator?>");
inline const QString kContactSeparator = QStringLiteral("<?ContactSeparator?>");

struct ProjectFacts
{
    QString primaryCategoryId;
    QSet<QString> categoryIds;
    QSet<QString> contactIds;
};

struct KnownCategory
{
    QString uniqueId;
    QString name;
};

struct Contact
{
    QString name;
    QChar kind; // 'p' person, 'c' company, 'u' unknown to the contact store
};

struct Row
{
    QString key;       // the section's dictionary key: a category or contact id, "0", a separator
    int order = 0;     // 3 and 1 headings, 2 categories, 0 contacts
    QString name;
    QString reference;
    QString refUID;
    bool selectable = true;
    platform::Predicate predicate; // invalid for headings
};

struct Input
{
    QList<ProjectFacts> projects; // the projects of the box
    int box = 0;
    bool showCategories = true;
    bool showContacts = true;
    QList<KnownCategory> categories; // the project categories of the store, in its order
    QString noneCategoryName;
    std::function<Contact(const QString &uniqueId)> contact;
    QString unknownPersonName;
};

// The rows, categories first (heading, then rows in the store's order, "No
// Category" last), then the contacts (heading, then rows by name).
QList<Row> rows(const Input &input);

// "No Category": projects without a primary category, with "0", or with one
// that is not among the ids given (the project categories of the moment).
platform::Predicate noCategoryPredicate(const QStringList &projectCategoryIds);

} // namespace WABProjectSidebarRows
