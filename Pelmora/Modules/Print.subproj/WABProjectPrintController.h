#pragma once

#include "WABProjectCardContent.h"
#include "WABRecordPrintController.h"

#include <functional>

class WABCardsProjectPrintController;
class WABPrintTemplateStore;
class WABProject;

// The print window of projects: cards of the projects in the order given,
// with templates from the project print-template store.
class WABProjectPrintController : public WABRecordPrintController
{
    Q_OBJECT
public:
    // The projects' contents are read now: the window prints them as they
    // were when it was opened.
    WABProjectPrintController(const QList<WABProject *> &projects, WABPrintTemplateStore *dataSource,
                              QObject *parent = nullptr);
    WABProjectPrintController(const QList<WABProjectCardRecord> &projects, WABPrintTemplateStore *dataSource,
                              QObject *parent = nullptr);

    WABCardsProjectPrintController *cardsController() const;
};

// How a project card finds the records its resources name; each answers
// none for a record that is gone. The communications are found through the
// communication store's record manager.
struct WABProjectResourceResolver
{
    std::function<std::optional<QString>(const QString &uniqueId)> contactName;
    std::function<std::optional<QString>(const QString &uniqueId)> taskSummary;
    std::function<std::optional<QString>(const QString &uniqueId)> eventSummary;
    // The summaries of the communications found, by unique id.
    std::function<QHash<QString, QString>(const QStringList &uniqueIds)> communicationSummaries;

    static WABProjectResourceResolver defaults();
};

// What a project card prints of a project of the store.
WABProjectCardRecord WABProjectCardRecordFromProject(const WABProject &project,
                                                     const WABProjectResourceResolver &resolver);

// The SUMMARY of the first component of an iCalendar text, unfolded and
// unescaped; none when there is no such text.
std::optional<QString> WABSummaryOfICalendar(const QString &icalendar);
