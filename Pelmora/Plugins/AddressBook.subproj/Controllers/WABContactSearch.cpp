#include "WABContactSearch.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABMultiValue.h"

namespace WABContactSearch {

QString cleanText(const QString &text)
{
    QString cleaned = text.trimmed();
    // Any run of spaces is one separator.
    while (cleaned.contains(QLatin1String("  ")))
        cleaned.replace(QLatin1String("  "), QLatin1String(" "));
    return cleaned;
}

bool isRefinement(const QString &text, const QString &previous)
{
    if (previous.isEmpty())
        return false;
    return text.startsWith(previous, Qt::CaseInsensitive);
}

QString restAfter(const QString &text, const QString &previous)
{
    if (!isRefinement(text, previous))
        return text;
    return text.mid(previous.size());
}

Words splitWords(const QString &text)
{
    Words result;
    const QLatin1Char quote('"');
    QString plain = text;
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote)) {
        plain.remove(quote);
        result.storedText = plain;
        if (!plain.isEmpty())
            result.words << plain;
        return result;
    }
    if (text.startsWith(quote))
        plain.remove(quote);
    result.storedText = plain;
    for (const QString &word : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result.words << word;
    return result;
}

QString folded(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded();
}

bool textMatches(const QString &text, const QStringList &words, const Options &options)
{
    if (words.isEmpty())
        return true;
    const QString haystack = options.caseSensitive ? text : folded(text);
    for (const QString &word : words) {
        const bool found = haystack.contains(options.caseSensitive ? word : folded(word));
        if (options.allWords && !found)
            return false;
        if (!options.allWords && found)
            return true;
    }
    return options.allWords;
}

QString customFieldNames(const WCKPerson &person)
{
    const auto fields = platform::ABMultiValue::fromVariant(person.valueForProperty(kWCKCustomFieldProperty));
    if (!fields)
        return {};
    QStringList names;
    for (int i = 0; i < fields->count(); ++i)
        names << fields->labelAtIndex(i);
    return names.join(QLatin1Char('\n'));
}

QList<WCKPersonPtr> filter(const QList<WCKPersonPtr> &candidates, const QStringList &words, const Options &options)
{
    QList<WCKPersonPtr> results;
    for (const WCKPersonPtr &person : candidates) {
        if (!person)
            continue;
        if (textMatches(person->flatStringRepresentation(), words, options)) {
            results << person;
            continue;
        }
        const QString names = customFieldNames(*person);
        if (!names.isEmpty() && textMatches(names, words, options))
            results << person;
    }
    return results;
}

} // namespace WABContactSearch
