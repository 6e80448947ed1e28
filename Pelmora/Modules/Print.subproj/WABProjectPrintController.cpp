#include "WABProjectPrintController.h"

#include "WABCardsProjectPrintController.h"
#include "WABPrintTemplateStore.h"

#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectPersonRole.h"
#include "WABProjectProcess.h"
#include "WABProjectRecordLookup.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString projectCountText(qsizetype count)
{
    return count == 1 ? QCoreApplication::translate("PrintProjectStrings", "1 Project")
                      : QCoreApplication::translate("PrintProjectStrings", "%1 Projects").arg(count);
}

QStringList idsOf(const QList<platform::ManagedObject *> &resources)
{
    QStringList ids;
    for (const platform::ManagedObject *resource : resources)
        ids << resource->valueForKey(QStringLiteral("uniqueId")).toString();
    return ids;
}

WABProjectResources resourcesOf(const std::function<QList<platform::ManagedObject *>(const QString &)> &forKey,
                                const WABProjectResourceResolver &resolver)
{
    WABProjectResources resources;
    for (platform::ManagedObject *object : forKey(QStringLiteral("contacts"))) {
        WABProjectResources::Contact contact;
        const QString id = object->valueForKey(QStringLiteral("uniqueId")).toString();
        contact.name = resolver.contactName ? resolver.contactName(id) : std::nullopt;
        if (const auto *person = qobject_cast<const WABProjectPerson *>(object))
            if (const WABProjectPersonRole *role = person->role())
                contact.role = role->summary();
        resources.contacts << contact;
    }
    const auto entries = [](const QStringList &ids, const auto &find) {
        QList<std::optional<QString>> found;
        for (const QString &id : ids)
            found << (find ? find(id) : std::nullopt);
        return found;
    };
    resources.tasks = entries(idsOf(forKey(QStringLiteral("tasks"))), resolver.taskSummary);
    resources.events = entries(idsOf(forKey(QStringLiteral("events"))), resolver.eventSummary);
    const QStringList comIds = idsOf(forKey(QStringLiteral("communications")));
    if (!comIds.isEmpty()) {
        const QHash<QString, QString> summaries =
            resolver.communicationSummaries ? resolver.communicationSummaries(comIds) : QHash<QString, QString>();
        for (const QString &id : comIds)
            resources.communications << (summaries.contains(id) ? std::optional<QString>(summaries.value(id))
                                                                 : std::nullopt);
    }
    for (const platform::ManagedObject *file : forKey(QStringLiteral("files")))
        resources.filePaths << file->valueForKey(QStringLiteral("path")).toString();
    return resources;
}

QList<WABProjectCardRecord> cardRecords(const QList<WABProject *> &projects)
{
    const WABProjectResourceResolver resolver = WABProjectResourceResolver::defaults();
    QList<WABProjectCardRecord> cards;
    for (const WABProject *project : projects)
        if (project)
            cards << WABProjectCardRecordFromProject(*project, resolver);
    return cards;
}

} // namespace

std::optional<QString> WABSummaryOfICalendar(const QString &icalendar)
{
    QString unfolded = icalendar;
    unfolded.replace(QRegularExpression(QStringLiteral("\r?\n[ \t]")), QString());
    static const QRegularExpression summary(QStringLiteral("^SUMMARY(?:;[^:\r\n]*)?:(.*?)\r?$"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = summary.match(unfolded);
    if (!match.hasMatch())
        return std::nullopt;
    QString text = match.captured(1);
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\N"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\,"), QStringLiteral(","))
        .replace(QStringLiteral("\\;"), QStringLiteral(";"))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return text;
}

WABProjectResourceResolver WABProjectResourceResolver::defaults()
{
    WABProjectResourceResolver resolver;
    resolver.contactName = [](const QString &id) -> std::optional<QString> {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)) : nullptr;
        return person ? std::optional<QString>(person->displayName()) : std::nullopt;
    };
    resolver.taskSummary = [](const QString &id) {
        return WABSummaryOfICalendar(WABProjectRecordLookup::shared().taskICalendar(id).value_or(QString()));
    };
    resolver.eventSummary = [](const QString &id) {
        return WABSummaryOfICalendar(WABProjectRecordLookup::shared().eventICalendar(id).value_or(QString()));
    };
    resolver.communicationSummaries = [](const QStringList &ids) {
        const WABProjectRecordLookup lookup = WABProjectRecordLookup::shared();
        return lookup.communicationSummaries ? lookup.communicationSummaries(ids) : QHash<QString, QString>();
    };
    return resolver;
}

WABProjectCardRecord WABProjectCardRecordFromProject(const WABProject &project,
                                                     const WABProjectResourceResolver &resolver)
{
    WABProjectCardRecord card;
    card.summary = project.summary();
    card.note = project.note();
    card.start = project.dtstart();
    card.end = project.dtend();
    card.completed = project.completedDate();
    card.location = project.location();
    card.url = project.url();
    card.status = project.status();
    card.priorityStars = project.priority();
    card.percentComplete = int(project.percentComplete());
    QList<WABProjectStep *> steps;
    if (const WABProjectProcess *process = project.process()) {
        card.hasProcess = true;
        card.processName = process->name();
        card.isDefaultProcess = process->isDefaultProcess();
        card.domain = process->domain();
        steps = process->orderedSteps();
    } else {
        steps = project.steps();
    }
    for (const WABProjectStep *step : steps) {
        WABProjectCardStep s;
        s.summary = step->summary();
        s.due = step->dtend();
        s.status = step->status();
        s.completedDate = step->completedDate();
        s.description = step->textualDescription();
        s.resources = resourcesOf([step](const QString &key) { return step->resourcesForKey(key); }, resolver);
        card.steps << s;
    }
    const QSet<QString> categoryIds = project.categoryIds();
    QStringList categories(categoryIds.begin(), categoryIds.end());
    categories.sort(); // a set has no order of its own: print in a stable one
    card.categoryIds = categories;
    card.primaryCategoryId = project.primaryCategoryId();
    card.resources = resourcesOf([&project](const QString &key) { return project.resourcesForKey(key); }, resolver);
    for (const WABProjectCustomField *field : project.customFields())
        card.customFields << qMakePair(field->label(), field->value());
    return card;
}

WABProjectPrintController::WABProjectPrintController(const QList<WABProject *> &projects,
                                                     WABPrintTemplateStore *dataSource, QObject *parent)
    : WABProjectPrintController(cardRecords(projects), dataSource, parent)
{
}

WABProjectPrintController::WABProjectPrintController(const QList<WABProjectCardRecord> &projects,
                                                     WABPrintTemplateStore *dataSource, QObject *parent)
    : WABRecordPrintController(
          Kind{QStringLiteral("WABProjectPrint"), projectCountText(projects.size()),
               QStringLiteral("3.2_HELP_PROJECT_PRINT"),
               QStringLiteral("Project"), QStringLiteral("ProjectCardTemplate"),
               QStringLiteral("ProjectListTemplate"), QStringLiteral("PrintProjectStrings")},
          [&projects] {
              auto cards = std::make_unique<WABCardsProjectPrintController>();
              cards->setProjects(projects);
              return cards;
          }(),
          dataSource, parent)
{
}

WABCardsProjectPrintController *WABProjectPrintController::cardsController() const
{
    return static_cast<WABCardsProjectPrintController *>(cardsLayout());
}
