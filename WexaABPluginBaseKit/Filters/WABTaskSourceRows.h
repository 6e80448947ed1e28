#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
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
// Whether a primary category id names a category (not none, nor the
// no-category entry).
inline bool namesACategory(const QString &primaryCategoryId)
{
    return !primaryCategoryId.isEmpty() && primaryCategoryId != noCategoryId;
}
// The order of a category's row (the no-category row's too).
inline constexpr qint16 categoryRowOrder = 2;

struct Task
{
    QString uniqueId;
    QString subscribeUrl;        // set for a task of a subscription
    QStringList categoryIds;     // "categoryIds" (All mode) or "showCategories.uniqueId"
    bool hasPrimaryCategory = false; // false: none, or the no-category entry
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
    // Ids the tasks without a subscription hold beyond those their Task
    // entries list: their categories and attendees read for all of them at
    // once, where listing each task's own cost more than the union needs.
    QStringList localCategoryIds;
    QStringList localAttendeeIds;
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
    // Whether the project rows cover every listed record (the events list)
    // or only those without a subscription (the tasks list).
    bool projectsOfEveryRecord = false;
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

// The category a record made while a row of this order and reference is
// selected starts in: the one a category row lists; none for the
// no-category row and for every other row.
QString categoryForNewRecord(int order, const QString &reference);

} // namespace WABTaskSourceRows

// How the source lists draw a row (the local tasks and events, and the
// peers' tasks and events).
namespace WABTaskSourceRows {

enum class RowImage { None, All, SmartFilter, CategoryDot, NoCategory, Project, Subscription, Person, Company,
                      UnknownPerson };

struct Display
{
    QString text;
    bool heading = false;
    RowImage image = RowImage::None;
    QString badge; // empty: none
    // The button of person and company rows: it opens the row's contact.
    bool rowButton = false;
    // The Find mark of a row that holds a search.
    bool findMark = false;
};

// When a row shows its count: the local tasks list only while the
// "ShowItems" setting is on, the other lists whatever it says; in both a
// count of 1 or more.
enum class CountRule { OneOrMore, OneOrMoreWhileShowItems };
// The count as the row shows it ("%d"); empty for none.
QString countText(CountRule rule, int nbElements, bool showItems);

// `order`, `selectable`, `name` and `reference` of the row, the count it
// shows (countText) and whether it holds a search.
// Headings take their titles from `stringsTable`.
Display displayFor(int order, bool selectable, const QString &name, const QString &reference, const QString &count,
                   bool hasSearch, const char *stringsTable = "TasksStrings");

// Where a row's accessories go, each a square of rowButtonSize centred in
// the row's height: the Find mark at the row's right end, the row button
// there too or, beside a Find mark, left of it.
inline constexpr int rowButtonSize = 14;
QRect findMarkRect(const QRect &row);
QRect rowButtonRect(const QRect &row, bool findMark);
// Whether a press at `point` is on the row button: from its left edge to
// the Find mark or, without one, the row's end, within its height.
bool rowButtonHit(const QRect &row, bool findMark, const QPointF &point);

} // namespace WABTaskSourceRows
