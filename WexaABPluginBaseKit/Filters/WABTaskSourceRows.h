#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// What the source list's sections are made of, from the tasks (or, for the
// events module, the events) the list has just fetched: one description per row (headings included), in no order.
// The filter controller turns the descriptions into rows of the store's
// in-memory store, reusing the row of the same key.
namespace WABTaskSourceRows {

// Keys of the heading rows in the section dictionaries.
inline const QString projectSeparator = QStringLiteral("<?ProjectSeparator?>");
inline const QString categorySeparator = QStringLiteral("<?CategorySeparator?>");
inline const QString attendeeSeparator = QStringLiteral("<?AttendeeSeparator?>");
inline const QString subscribeSeparator = QStringLiteral("<?SubscribeSeparator?>");
// The unique id of the category store's no-category entry.
inline const QString noCategoryId = QStringLiteral("0");

struct Task
{
    QString uniqueId;
    QString subscribeUrl;        // set for a task of a subscription
    QStringList categoryIds;     // "categoryIds" (All mode) or "showCategories.uniqueId"
    QString primaryCategoryId;   // empty: none
    QStringList attendeeIds;     // "showAttendees.uniqueId"
};

struct Category
{
    QString name;
    bool includesTasks = false;
};

struct Contact
{
    QString displayName;
    bool isCompany = false;
};

struct ProjectResource
{
    QString taskUniqueId;
    QString projectUniqueId;
    QString projectSummary;
    int projectStatus = 0; // 4: completed
};

struct Input
{
    QList<Task> tasks;
    bool allMode = true;
    bool showProjects = false;
    bool showCategories = true;
    bool showAttendees = true;
    bool showSubscribe = false;
    std::function<std::optional<Category>(const QString &uniqueId)> category;
    QString noCategoryName;
    QStringList taskCategoryIds; // every category whose types include tasks
    std::function<std::optional<Contact>(const QString &uniqueId)> contact;
    QString unknownPersonName;
    QList<ProjectResource> projectResources;
    std::function<QString(const QString &url)> subscriptionName;
};

enum Section { Projects, Categories, Contacts, Subscriptions };

struct Row
{
    Section section = Categories;
    QString key;        // unique in its section
    qint16 order = 0;
    bool selectable = true;
    QString name;
    QString reference;
    QString refUID;
    QString format;     // the filter predicate's format; empty for a heading
    QVariantList arguments;
    int badge = 0;
};

struct Result
{
    int allCount = 0;
    QList<Row> rows;
    // Descriptions of one section, in the order made.
    QList<Row> section(Section which) const;
    const Row *find(Section which, const QString &key) const;
};

Result build(const Input &input);

} // namespace WABTaskSourceRows

// How the source list draws a row of the tasks module.
namespace WABTaskSourceRows {

enum class RowImage { None, All, SmartFilter, CategoryDot, NoCategory, Project, Subscription, Person, Company,
                      UnknownPerson };

struct Display
{
    QString text;
    bool heading = false;
    RowImage image = RowImage::None;
    QString badge; // empty: none
};

// `order`, `name`, `reference`, `nbElements` of the row; "ShowItems".
Display displayFor(int order, bool selectable, const QString &name, const QString &reference, int nbElements,
                   bool showItems);

} // namespace WABTaskSourceRows
