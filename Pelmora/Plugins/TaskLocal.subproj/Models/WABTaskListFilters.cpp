#include "WABTaskListFilters.h"
#include "WABTasksString.h"

#include "WBRKCalendarConstants.h"

#include <QCoreApplication>

namespace WABTaskListFilters {

QString normalizedSearchText(const QString &text)
{
    QString normalized = text.trimmed();
    normalized.replace(QStringLiteral("   "), QStringLiteral(" "));
    normalized.replace(QStringLiteral("  "), QStringLiteral(" "));
    return normalized;
}

QStringList searchWords(const QString &normalized)
{
    if (normalized.isEmpty())
        return {};
    QString text = normalized;
    const QChar quote(u'"');
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote)) {
        text.remove(quote);
        return text.isEmpty() ? QStringList() : QStringList{text};
    }
    if (text.startsWith(quote))
        text.remove(quote);
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    return words;
}

platform::Predicate searchPredicate(const QString &text, int syntax, bool caseSensitive)
{
    const QStringList words = searchWords(normalizedSearchText(text));
    if (words.isEmpty())
        return {};
    const QString op = caseSensitive ? QStringLiteral("CONTAINS") : QStringLiteral("CONTAINS[cd]");
    QList<platform::Predicate> attributes;
    for (const char *attribute : {"summary", "location", "url", "note"}) {
        QList<platform::Predicate> perWord;
        for (auto word = words.crbegin(); word != words.crend(); ++word)
            perWord << platform::Predicate::predicateWithFormat(QStringLiteral("%K ") + op + QStringLiteral(" %@"),
                                                                {QString::fromLatin1(attribute), *word});
        attributes << (syntax != 0 ? platform::Predicate::andPredicateWithSubpredicates(perWord)
                                   : platform::Predicate::orPredicateWithSubpredicates(perWord));
    }
    return platform::Predicate::orPredicateWithSubpredicates(attributes);
}

platform::Predicate statusPredicate(int segment)
{
    const int cancelled = WBRKStatusCancelled;
    const int completed = WBRKStatusCompleted;
    const int inProcess = WBRKStatusInProcess;
    switch (segment) {
    case 1:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status != %d AND status != %d"),
                                                        {cancelled, completed});
    case 2:
        return platform::Predicate::predicateWithFormat(
            QStringLiteral("status != %d AND status != %d AND status != %d"), {cancelled, completed, inProcess});
    case 3:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %d"), {inProcess});
    case 4:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %d"), {completed});
    case 5:
        return platform::Predicate::predicateWithFormat(QStringLiteral("status = %d"), {cancelled});
    default:
        return {};
    }
}

QString countLine(int selected, int arranged, bool searchActive)
{
    const QString found = searchActive ? WABTasksString(" found") : QString();
    if (selected > 0)
        return WABTasksString("%1 task%2 of %3%4")
            .arg(selected)
            .arg(selected != 1 ? WABTasksString("s") : QString())
            .arg(arranged)
            .arg(found);
    if (arranged > 0)
        return WABTasksString("%1 task%2%3").arg(arranged).arg(arranged != 1 ? WABTasksString("s") : QString()).arg(found);
    return WABTasksString("No task");
}

} // namespace WABTaskListFilters
