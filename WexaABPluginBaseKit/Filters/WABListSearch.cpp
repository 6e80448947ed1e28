#include "WABListSearch.h"

#include "WBRKTodoGroup.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace WABListSearch {

QString normalizedSearchText(const QString &text)
{
    // Every run collapses, however long: two passes of fixed widths would
    // leave two spaces of a run of five.
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    return text.trimmed().replace(spaces, QStringLiteral(" "));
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
    return text.split(u' ', Qt::SkipEmptyParts);
}

platform::Predicate searchPredicate(const QStringList &words, const QStringList &fields, int syntax,
                                    bool caseSensitive)
{
    if (words.isEmpty())
        return {};
    const QString op = caseSensitive ? QStringLiteral("CONTAINS") : QStringLiteral("CONTAINS[cd]");
    QList<platform::Predicate> perField;
    for (const QString &field : fields) {
        QList<platform::Predicate> perWord;
        for (auto word = words.crbegin(); word != words.crend(); ++word)
            perWord << platform::Predicate::predicateWithFormat(QStringLiteral("%K ") + op + QStringLiteral(" %@"),
                                                                {field, *word});
        perField << (syntax != 0 ? platform::Predicate::andPredicateWithSubpredicates(perWord)
                                 : platform::Predicate::orPredicateWithSubpredicates(perWord));
    }
    return platform::Predicate::orPredicateWithSubpredicates(perField);
}

platform::Predicate calendarSearchPredicate(const QString &text, int syntax, bool caseSensitive)
{
    return searchPredicate(
        searchWords(normalizedSearchText(text)),
        {QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("url"), QStringLiteral("note")}, syntax,
        caseSensitive);
}

QString textOfSender(QObject *sender)
{
    if (auto *field = qobject_cast<QLineEdit *>(sender))
        return field->text();
    return sender ? sender->property("text").toString() : QString();
}

QString applyToSource(WBRKTodoGroup *source, const QString &text, int syntax, bool caseSensitive)
{
    Q_ASSERT(source);
    const QString normalized = normalizedSearchText(text);
    source->setSearch(normalized);
    source->setSearchPredicate(calendarSearchPredicate(normalized, syntax, caseSensitive));
    return normalized;
}

} // namespace WABListSearch
