#include "WABCalendarImportReport.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include <QFileInfo>

namespace WABCalendarImportReport {

namespace {

using Verdict = WBRKICSImporter::FileCheck::Verdict;
using FileOutcome = WABCalendarImportEngine::FileOutcome;

QString counted(int count, const char *one, const char *many)
{
    return count == 1 ? tasksString(one) : tasksString(many).replace(QLatin1String("%d"), QString::number(count));
}

QString quoted(const FileOutcome &outcome)
{
    return QStringLiteral("\u201c%1\u201d").arg(QFileInfo(outcome.path).fileName());
}

// Why a file gave nothing, after its name.
QString problemOf(const FileOutcome &outcome)
{
    switch (outcome.verdict) {
    case Verdict::Unreadable:
        return tasksString("could not be read.");
    case Verdict::NotACalendar:
        return tasksString("is not a calendar file.");
    case Verdict::Incomplete:
        return tasksString("is incomplete: it stops before the end of its calendar.");
    case Verdict::SchedulingMessage:
        return tasksString("is an invitation or a reply, not a calendar to import: open the file to answer it.");
    case Verdict::NothingToImport:
    case Verdict::Importable:
        break;
    }
    return tasksString("holds no event or task to import.");
}

// What a store that did not keep everything did not keep.
struct Lost
{
    int count = 0;
    QString problem;
};

} // namespace

QString countText(int events, int tasks)
{
    if (events > 0 && tasks > 0)
        return tasksString("%1 and %2")
            .arg(counted(events, "1 event", "%d events"), counted(tasks, "1 task", "%d tasks"));
    if (events > 0)
        return counted(events, "1 event", "%d events");
    if (tasks > 0)
        return counted(tasks, "1 task", "%d tasks");
    return tasksString("no event or task");
}

std::optional<platform::AlertRequest> alertFor(const QList<FileOutcome> &outcomes, bool cancelled,
                                               const Keeping &eventsKept, const Keeping &tasksKept)
{
    if (outcomes.isEmpty())
        return std::nullopt;
    // Only what a store saved counts as imported.
    int events = 0;
    int tasks = 0;
    Lost lostEvents{0, eventsKept.problem};
    Lost lostTasks{0, tasksKept.problem};
    int olderEvents = 0;
    int olderTasks = 0;
    QStringList failedFiles; // files that gave nothing, and why
    QStringList leftOut;     // items of a file that were not imported
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        const FileOutcome &outcome = outcomes.at(i);
        // A file whose last save failed still has in its store what its
        // batches saved while it was read.
        if (i < eventsKept.filesSaved) {
            events += outcome.events;
        } else {
            events += outcome.eventsSaved;
            lostEvents.count += outcome.events - outcome.eventsSaved;
        }
        if (i < tasksKept.filesSaved) {
            tasks += outcome.tasks;
        } else {
            tasks += outcome.tasksSaved;
            lostTasks.count += outcome.tasks - outcome.tasksSaved;
        }
        if (outcome.cancelled) {
            failedFiles << tasksString("%1 was not imported: the import was cancelled while it was read.")
                               .arg(quoted(outcome));
            continue;
        }
        olderEvents += outcome.olderEvents;
        olderTasks += outcome.olderTasks;
        if (outcome.eventsWithoutStart > 0) {
            (outcome.events + outcome.tasks == 0 ? failedFiles : leftOut)
                << tasksString("%1 holds %2 without a start, which the import leaves out.")
                       .arg(quoted(outcome), countText(outcome.eventsWithoutStart, 0));
            continue;
        }
        // A cancelled run stops before its last files: they gave nothing,
        // but not for a fault of theirs.
        if (outcome.events + outcome.tasks == 0 && !cancelled)
            failedFiles << QStringLiteral("%1 %2").arg(quoted(outcome), problemOf(outcome));
    }
    const bool imported = events + tasks > 0;
    const bool lost = lostEvents.count + lostTasks.count > 0;
    platform::AlertRequest request;
    request.style = lost ? platform::AlertRequest::Style::Critical
        : failedFiles.isEmpty() && leftOut.isEmpty() ? platform::AlertRequest::Style::Informational
                                                     : platform::AlertRequest::Style::Warning;
    if (lost)
        request.messageText = tasksString("Import failed");
    else if (cancelled)
        request.messageText = tasksString("Import cancelled");
    else if (!imported)
        request.messageText = tasksString("Nothing was imported");
    else if (!failedFiles.isEmpty())
        request.messageText = tasksString("Some files could not be imported");
    else if (!leftOut.isEmpty())
        request.messageText = tasksString("Some events could not be imported");
    else
        request.messageText = tasksString("Import finished");
    QStringList lines;
    if (imported)
        lines << tasksString("Imported: %1.").arg(countText(events, tasks));
    else if (cancelled && !lost)
        lines << tasksString("Nothing was imported.");
    const auto notSaved = [&lines](const QString &what, const QString &problem) {
        lines << tasksString("%1 could not be saved: %2").arg(what, problem);
    };
    if (lostEvents.count > 0)
        notSaved(countText(lostEvents.count, 0), lostEvents.problem);
    if (lostTasks.count > 0)
        notSaved(countText(0, lostTasks.count), lostTasks.problem);
    if (olderEvents + olderTasks > 0)
        lines << tasksString("Left out as older versions of an item the file holds again (the same UID): %1.")
                     .arg(countText(olderEvents, olderTasks));
    lines << failedFiles << leftOut;
    request.informativeText = lines.join(QLatin1Char('\n'));
    return request;
}

} // namespace WABCalendarImportReport
