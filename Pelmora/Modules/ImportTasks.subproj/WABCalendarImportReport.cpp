#include "WABCalendarImportReport.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include <QFileInfo>

namespace WABCalendarImportReport {

namespace {

using Verdict = WBRKICSImporter::FileCheck::Verdict;

QString counted(int count, const char *one, const char *many)
{
    return count == 1 ? tasksString(one) : tasksString(many).replace(QLatin1String("%d"), QString::number(count));
}

// Why a file gave nothing, after its name.
QString problemOf(const WABCalendarImportEngine::FileOutcome &outcome)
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

std::optional<platform::AlertRequest> alertFor(const QList<WABCalendarImportEngine::FileOutcome> &outcomes,
                                               bool cancelled)
{
    if (outcomes.isEmpty())
        return std::nullopt;
    int events = 0;
    int tasks = 0;
    QStringList problems;
    for (const WABCalendarImportEngine::FileOutcome &outcome : outcomes) {
        events += outcome.events;
        tasks += outcome.tasks;
        if (outcome.events + outcome.tasks == 0)
            problems << QStringLiteral("\u201c%1\u201d %2").arg(QFileInfo(outcome.path).fileName(), problemOf(outcome));
    }
    // A cancelled run stops before its last files: they gave nothing, but
    // not for a fault of theirs.
    if (cancelled)
        problems.clear();
    platform::AlertRequest request;
    const bool imported = events + tasks > 0;
    request.style = problems.isEmpty() ? platform::AlertRequest::Style::Informational
                                       : platform::AlertRequest::Style::Warning;
    if (cancelled)
        request.messageText = tasksString("Import cancelled");
    else if (!imported)
        request.messageText = tasksString("Nothing was imported");
    else if (!problems.isEmpty())
        request.messageText = tasksString("Some files could not be imported");
    else
        request.messageText = tasksString("Import finished");
    QStringList lines;
    if (imported || cancelled)
        lines << tasksString("Imported: %1.").arg(countText(events, tasks));
    lines << problems;
    request.informativeText = lines.join(QLatin1Char('\n'));
    return request;
}

} // namespace WABCalendarImportReport
