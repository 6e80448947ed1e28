#include "WABMosswickCommands.h"

#include "WBRKTodo.h"

#include <QCoreApplication>

const WABSHMenuRules::Actions &WABMosswickCommands::actions()
{
    static const WABSHMenuRules::Actions taskActions{QStringLiteral("completeTask:"), QStringLiteral("newTaskMenuItemActivated:"),
        QStringLiteral("markTaskWithLabelActivated:"), QStringLiteral("insertInLocalTasks:"), QStringLiteral("changePriority:"), true};
    return taskActions;
}

WABSHMenuRules::ItemState WABMosswickCommands::validateMenuItem(const QString &action, const WABSHMenuRules::BrowserState &state,
    const QString &categoryId, int tag)
{
    return WABSHMenuRules::validateMenuItem(actions(), action, state, categoryId, tag);
}

QString WABMosswickCommands::statusLineText(int selectedCount, int listedCount, bool searchActive)
{
    static const WABSHMenuRules::StatusTexts texts{"MosswickStrings", QT_TRANSLATE_NOOP("MosswickStrings", "%1 task%2 of %3%4"),
        QT_TRANSLATE_NOOP("MosswickStrings", "%1 task%2%3"), QT_TRANSLATE_NOOP("MosswickStrings", "No task")};
    return WABSHMenuRules::statusLineText(texts, selectedCount, listedCount, searchActive);
}

QStringList WABMosswickCommands::searchWords(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QStringLiteral("   "), QStringLiteral(" "));
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (t.isEmpty())
        return {};
    const bool phrase = t.size() > 1 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'));
    if (t.startsWith(QLatin1Char('"')))
        t.remove(QLatin1Char('"'));
    if (phrase)
        return t.isEmpty() ? QStringList() : QStringList{t};
    return t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool WABMosswickCommands::matchesSearch(const SearchedTask &task, const QStringList &words, bool allWords, bool caseSensitive)
{
    if (words.isEmpty())
        return true;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString *field : {&task.summary, &task.location, &task.url, &task.note}) {
        int hits = 0;
        for (const QString &word : words)
            hits += field->contains(word, cs) ? 1 : 0;
        if (allWords ? hits == words.size() : hits > 0)
            return true;
    }
    return false;
}

WABMosswickCommands::Completion WABMosswickCommands::nextCompletion(int status, bool threeStateMode)
{
    if (threeStateMode) {
        if (status == InProcess)
            return {Completed, true, true};
        if (status == Completed)
            return {NoStatus, false, false};
        return {InProcess, false, false};
    }
    if (status == Completed)
        return {NoStatus, false, false};
    return {Completed, true, false};
}

bool WABMosswickCommands::mayComplete(bool peerIsEditable, bool quickEdited, bool isInvitation, bool isGeneratedOccurrence)
{
    return peerIsEditable && !quickEdited && !isInvitation && !isGeneratedOccurrence;
}

void WABMosswickCommands::applyNextCompletion(WBRKTodo *task, bool threeStateMode)
{
    const Completion next = nextCompletion(task->status().toInt(), threeStateMode);
    task->setStatus(next.status);
    task->setCompletedDate(next.completedNow ? QDateTime::currentDateTime() : QDateTime());
    if (next.fullPercent)
        task->setPercentComplete(100);
}
