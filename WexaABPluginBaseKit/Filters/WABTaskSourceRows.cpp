#include "WABTaskSourceRows.h"

#include "WABFilterRows.h"

#include <QCoreApplication>
#include <QSet>

namespace WABTaskSourceRows {

namespace {

Row heading(Section section, const QString &key, qint16 order)
{
    Row row;
    row.section = section;
    row.key = key;
    row.order = order;
    row.selectable = false;
    // The projects, contacts and subscriptions headings carry their key as
    // refUID, the categories heading as reference.
    if (section == Categories)
        row.reference = key;
    else
        row.refUID = key;
    return row;
}

QStringList sortedUnique(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

void addSubscriptions(const Input &input, const QList<const Task *> &subscribed, Result &result)
{
    if (!input.showSubscribe || subscribed.isEmpty())
        return;
    QHash<QString, QSet<QString>> tasksByUrl;
    for (const Task *task : subscribed)
        tasksByUrl[task->subscribeUrl].insert(task->uniqueId);
    result.rows << heading(Subscriptions, subscribeSeparator, -1);
    for (const QString &url : sortedUnique(QSet<QString>(tasksByUrl.keyBegin(), tasksByUrl.keyEnd()))) {
        Row row;
        row.section = Subscriptions;
        row.key = url;
        row.order = -2;
        row.refUID = url;
        row.name = input.subscriptionName ? input.subscriptionName(url) : QString();
        row.format = QStringLiteral("subscribeInfo.url == %@");
        row.arguments = {url};
        row.badge = int(tasksByUrl.value(url).size());
        result.rows << row;
    }
}

void addProjects(const Input &input, const QList<const Task *> &local, Result &result)
{
    if (!input.showProjects || input.projectResources.isEmpty())
        return;
    QSet<QString> listedIds;
    if (input.projectsOfEveryRecord) {
        listedIds.reserve(input.tasks.size());
        for (const Task &task : input.tasks)
            listedIds.insert(task.uniqueId);
    } else {
        listedIds.reserve(local.size());
        for (const Task *task : local)
            listedIds.insert(task->uniqueId);
    }
    QList<ProjectResource> shown;
    for (const ProjectResource &resource : input.projectResources)
        if (listedIds.contains(resource.taskUniqueId))
            shown << resource;
    if (shown.isEmpty())
        return;
    result.rows << heading(Projects, projectSeparator, 8);
    QHash<QString, QSet<QString>> tasksByProject;
    QHash<QString, ProjectResource> projects;
    for (const ProjectResource &resource : shown) {
        if (resource.projectStatus == 4)
            continue;
        tasksByProject[resource.projectUniqueId].insert(resource.taskUniqueId);
        projects.insert(resource.projectUniqueId, resource);
    }
    for (const QString &uid : sortedUnique(QSet<QString>(projects.keyBegin(), projects.keyEnd()))) {
        const QStringList tasks = sortedUnique(tasksByProject.value(uid));
        Row row;
        row.section = Projects;
        row.key = uid;
        row.order = 7;
        row.name = projects.value(uid).projectSummary;
        row.reference = QStringLiteral("Project");
        row.refUID = uid;
        row.format = QStringLiteral("uniqueId IN %@");
        row.arguments = {QVariant(QVariantList(tasks.begin(), tasks.end()))};
        row.badge = int(tasks.size());
        result.rows << row;
    }
}

void addCategories(const Input &input, const QList<const Task *> &local, Result &result)
{
    if (!input.showCategories)
        return;
    QSet<QString> collected(input.localCategoryIds.cbegin(), input.localCategoryIds.cend());
    for (const Task *task : local)
        for (const QString &id : task->categoryIds)
            collected.insert(id);

    bool needsNoCategory = false;
    if (!collected.contains(noCategoryId)) {
        for (const Task *task : local) {
            if (!task->hasPrimaryCategory) {
                needsNoCategory = true;
                break;
            }
        }
    }

    // The records without category contribute "0" in the period modes; when
    // the store knows "No Category" as a category of the kind, its row
    // lists exactly those records (by their shown categories).
    bool noCategoryByShownCategories = false;
    QList<Row> rows;
    for (const QString &id : sortedUnique(collected)) {
        const std::optional<Category> category = input.category ? input.category(id) : std::nullopt;
        if (id == noCategoryId && category && category->includesTasks) {
            needsNoCategory = true;
            noCategoryByShownCategories = true;
            continue;
        }
        if (id == noCategoryId || !category || !category->includesTasks) {
            needsNoCategory = true;
            continue;
        }
        Row row;
        row.section = Categories;
        row.key = id;
        row.order = categoryRowOrder;
        row.name = category->name;
        row.reference = id;
        row.format = QStringLiteral("ANY showCategories.uniqueId == %@");
        row.arguments = {id};
        rows << row;
    }
    if (needsNoCategory) {
        Row row;
        row.section = Categories;
        row.key = noCategoryId;
        row.order = categoryRowOrder;
        row.name = input.noCategoryName;
        row.reference = noCategoryId;
        if (noCategoryByShownCategories) {
            row.format = QStringLiteral("ANY showCategories.uniqueId == %@");
            row.arguments = {noCategoryId};
        } else {
            row.format = QStringLiteral(
                "(primaryCategoryId == NIL) OR (primaryCategoryId == %@) OR (NOT (primaryCategoryId IN %@))");
            row.arguments = {noCategoryId,
                             QVariant(QVariantList(input.taskCategoryIds.begin(), input.taskCategoryIds.end()))};
        }
        rows << row;
    }
    if (rows.isEmpty())
        return;
    result.rows << heading(Categories, categorySeparator, 3) << rows;
}

void addContacts(const Input &input, const QList<const Task *> &local, Result &result)
{
    if (!input.showAttendees)
        return;
    QSet<QString> ids(input.localAttendeeIds.cbegin(), input.localAttendeeIds.cend());
    for (const Task *task : local)
        for (const QString &id : task->attendeeIds)
            ids.insert(id);
    if (ids.isEmpty())
        return;
    result.rows << heading(Contacts, attendeeSeparator, 1);
    for (const QString &id : sortedUnique(ids)) {
        const std::optional<Contact> contact = input.contact ? input.contact(id) : std::nullopt;
        Row row;
        row.section = Contacts;
        row.key = id;
        row.order = 0;
        row.refUID = id;
        if (!contact) {
            row.reference = QStringLiteral("u");
            row.name = input.unknownPersonName;
        } else {
            row.reference = contact->isCompany ? QStringLiteral("c") : QStringLiteral("p");
            row.name = contact->displayName;
        }
        row.format = input.allMode ? QStringLiteral("ANY attendees.uniqueId == %@")
                                   : QStringLiteral("ANY showAttendees.uniqueId == %@");
        row.arguments = {id};
        result.rows << row;
    }
}

} // namespace

QList<Row> Result::section(Section which) const
{
    QList<Row> found;
    for (const Row &row : rows)
        if (row.section == which)
            found << row;
    return found;
}

const Row *Result::find(Section which, const QString &key) const
{
    for (const Row &row : rows)
        if (row.section == which && row.key == key)
            return &row;
    return nullptr;
}

Result build(const Input &input)
{
    Result result;
    result.allCount = int(input.tasks.size());
    // The tasks are read where they are, not copied.
    QList<const Task *> local;
    QList<const Task *> subscribed;
    local.reserve(input.tasks.size());
    for (const Task &task : input.tasks)
        (task.subscribeUrl.isEmpty() ? local : subscribed) << &task;
    addSubscriptions(input, subscribed, result);
    addProjects(input, local, result);
    addCategories(input, local, result);
    addContacts(input, local, result);
    return result;
}

QString categoryForNewRecord(int order, const QString &reference)
{
    if (order != categoryRowOrder || reference == noCategoryId)
        return {};
    return reference;
}

} // namespace WABTaskSourceRows

namespace WABTaskSourceRows {

QString countText(CountRule rule, int nbElements, bool showItems)
{
    if (nbElements < 1 || (rule == CountRule::OneOrMoreWhileShowItems && !showItems))
        return {};
    return QString::number(nbElements);
}

Display displayFor(int order, bool selectable, const QString &name, const QString &reference, const QString &count,
                   bool hasSearch, const char *stringsTable)
{
    Display display;
    display.text = name;
    if (!selectable) {
        display.heading = true;
        const char *title = nullptr;
        switch (order) {
        case 8:
            title = "PROJECTS & STEPS";
            break;
        case 5:
            title = "SMART FILTERS";
            break;
        case 3:
            title = "CATEGORIES";
            break;
        case 1:
            title = "CONTACTS";
            break;
        case -1:
            title = "SUBSCRIPTIONS";
            break;
        default:
            break;
        }
        if (title)
            display.text = QCoreApplication::translate(stringsTable, title);
        return display;
    }
    switch (order) {
    case 9:
        display.image = RowImage::All;
        break;
    case 7:
        display.image = RowImage::Project;
        break;
    case 4:
        display.image = RowImage::SmartFilter;
        break;
    case 2:
        display.image = reference == noCategoryId ? RowImage::NoCategory : RowImage::CategoryDot;
        break;
    case 0:
        display.image = reference == QLatin1String("p")   ? RowImage::Person
                        : reference == QLatin1String("c") ? RowImage::Company
                                                          : RowImage::UnknownPerson;
        break;
    case -2:
        display.image = RowImage::Subscription;
        break;
    default:
        break;
    }
    // The filter lists' rule: person and company rows carry the button, rows
    // that hold a search the Find mark.
    WABFilterRow row;
    row.order = order;
    row.reference = reference;
    row.selectable = selectable;
    row.hasSearchPredicate = hasSearch;
    const WABFilterRowLook look = WABFilterRowLookFor(row, 0, WABFilterKind::Tasks, QString());
    display.rowButton = look.showSecondAction;
    display.findMark = look.showFindButton;
    display.badge = count;
    return display;
}

QRect findMarkRect(const QRect &row)
{
    return QRect(row.right() - 3 - rowButtonSize, row.top() + (row.height() - rowButtonSize) / 2, rowButtonSize,
                 rowButtonSize);
}

QRect rowButtonRect(const QRect &row, bool findMark)
{
    const QRect end = findMarkRect(row);
    return findMark ? end.translated(-rowButtonSize - 2, 0) : end;
}

bool rowButtonHit(const QRect &row, bool findMark, const QPointF &point)
{
    const QRect button = rowButtonRect(row, findMark);
    const qreal right = findMark ? button.left() + button.width() : row.right() + 1;
    return point.x() >= button.left() && point.x() < right && point.y() >= button.top()
           && point.y() < button.top() + button.height();
}

} // namespace WABTaskSourceRows
