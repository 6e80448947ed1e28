#include "WABProjectCardContent.h"

#include "WABProjectLabels.h"
#include "WABPrintText.h"
#include "WBRKPriorityScale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace {

QString title(const char *key)
{
    return WABHumanReadableProjectProperty(QString::fromLatin1(key));
}

QString joined(const QStringList &found, const QString &emptyText, bool empty)
{
    return empty ? emptyText : found.join(QStringLiteral(", "));
}

void appendResources(QList<WABProjectCardItem> &items, const WABProjectResources &resources,
                     WABProjectCardItem::Kind kind)
{
    const auto row = [&](const char *label, const QString &text) {
        items.append({kind, WABProjectLocalizedString(QString::fromUtf8(label)), text, true});
    };
    row("Contacts", WABProjectContactsText(resources.contacts));
    row("Tasks", WABProjectEntriesText(resources.tasks, printProjectString("No tasks")));
    row("Events", WABProjectEntriesText(resources.events, printProjectString("No events")));
    row("Comm.", WABProjectEntriesText(resources.communications, printProjectString("No communications")));
    row("Files", WABProjectFilesText(resources.filePaths));
}

} // namespace

QString WABProjectContactsText(const QList<WABProjectResources::Contact> &contacts)
{
    QStringList found;
    for (const auto &contact : contacts) {
        const QString role = contact.role.isEmpty() ? printProjectString("None") : contact.role;
        found << contact.name.value_or(QString()) + QStringLiteral(" (") + role + QLatin1Char(')');
    }
    return joined(found, printProjectString("No contacts"), contacts.isEmpty());
}

QString WABProjectEntriesText(const QList<std::optional<QString>> &entries, const QString &emptyText)
{
    QStringList found;
    for (const auto &entry : entries)
        if (entry)
            found << *entry;
    return joined(found, emptyText, entries.isEmpty());
}

QString WABProjectFilesText(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return joined(names, printProjectString("No files"), paths.isEmpty());
}

QString WABProjectProcessText(const WABProjectCardRecord &project)
{
    QString text = project.isDefaultProcess ? printProjectString("No Defined Process") : project.processName;
    if (!project.domain.isEmpty())
        text += QStringLiteral(" (%1)").arg(project.domain);
    const qsizetype n = project.steps.size();
    if (n == 1)
        text += printProjectString(" - 1 step");
    else if (n == 0)
        text += printProjectString(" - No step");
    else
        text += printProjectString(" - %1 steps").arg(n);
    return text;
}

WABProjectCardContent WABProjectCardContentForRecord(const WABProjectCardRecord &p, const QSet<QString> &ticked)
{
    using Kind = WABProjectCardItem::Kind;
    WABProjectCardContent card;
    const auto on = [&](const char *key) { return ticked.contains(QString::fromLatin1(key)); };
    card.headline = on("summary") && !p.summary.isEmpty() ? p.summary : printProjectString("No Title");

    QList<WABProjectCardItem> &items = card.items;
    const auto row = [&](const char *key, const std::optional<QString> &text) {
        if (on(key) && text)
            items.append({Kind::Row, title(key), *text, false});
    };
    const auto date = [](const QDateTime &d) -> std::optional<QString> {
        return d.isValid() ? std::optional<QString>(shortDate(d)) : std::nullopt;
    };
    const auto nonEmpty = [](const QString &s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
    row("dtstart", date(p.start));
    row("dtend", date(p.end));
    row("location", nonEmpty(p.location));
    row("url", nonEmpty(p.url));
    row("status", nonEmpty(WABHumanReadableProjectStatus(p.status)));
    row("priority", WBRKPriorityScale::number2priority(WBRKPriorityScale::stars2number(p.priorityStars)));
    row("completedDate", date(p.completed));
    row("percentComplete", QString::asprintf("%d %%", p.percentComplete));
    if (p.hasProcess)
        row("process", WABProjectProcessText(p));

    if (on("steps") && !p.steps.isEmpty()) {
        items.append({Kind::Heading, title("steps"), {}, false});
        for (int i = 0; i < p.steps.size(); ++i) {
            const WABProjectCardStep &step = p.steps[i];
            items.append({Kind::StepHeader, {},
                          printProjectString("Step #%1 - ").arg(i + 1)
                              + (step.summary.isEmpty() ? printProjectString("No Title") : step.summary),
                          false});
            if (step.due.isValid())
                items.append({Kind::StepRow, title("due"), shortDate(step.due), false});
            if (step.status) {
                const QString status = WABHumanReadableStepStatus(*step.status);
                if (!status.isNull())
                    items.append({Kind::StepRow, title("status"), status, false});
            }
            if (step.completedDate.isValid())
                items.append({Kind::StepRow, title("completedDate"), shortDate(step.completedDate), false});
            if (on("stepsresources")) {
                items.append({Kind::Heading, QStringLiteral("    ") + title("stepsresources"), {}, false});
                appendResources(items, step.resources, Kind::StepRow);
            }
            if (!step.description.isEmpty())
                items.append({Kind::StepRow, title("note"), step.description, false});
        }
    }
    if (on("category") && !p.categoryIds.isEmpty()) {
        items.append({Kind::Heading, title("category"), {}, false});
        items.append({Kind::CategoryBlock, p.primaryCategoryId, p.categoryIds.join(QLatin1Char(',')), false});
    }
    if (on("projectresources")) {
        items.append({Kind::Heading, title("projectresources"), {}, false});
        appendResources(items, p.resources, Kind::Row);
    }
    if (on("customfields") && !p.customFields.isEmpty()) {
        items.append({Kind::Heading, title("customfields"), {}, true});
        for (const auto &[label, value] : p.customFields)
            items.append({Kind::CustomField, label, value, true});
    }
    if (on("note") && !p.note.isEmpty())
        items.append({Kind::Comment, title("note"), p.note, false});
    return card;
}
