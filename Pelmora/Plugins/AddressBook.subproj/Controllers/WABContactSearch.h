#pragma once

// The contact search of the contacts module: how the typed text is cleaned,
// when a new text refines the previous one, how it splits into words and
// which persons match. Kept apart from the list controller so each rule can
// be checked on its own.

#include "WCKPerson.h"

#include <QList>
#include <QString>
#include <QStringList>

class WABKPersonTextCache;

namespace WABContactSearch {

// Leading and trailing white space removed, runs of spaces made one.
QString cleanText(const QString &text);

// True when text extends previous, the previous text taken literally ("*"
// and "?" are plain characters) and compared with the search's own case
// rule: a case-sensitive search refines only a previous text of the same
// case, since the persons that text kept need not hold the new one. An
// empty previous text refines nothing.
bool isRefinement(const QString &text, const QString &previous, Qt::CaseSensitivity sensitivity);
// How often the previous text occurs, exactly, among as many first
// characters of text as it is long (0 or 1; 0 for an empty previous text).
int previousTextOccurrences(const QString &text, const QString &previous);
// What follows the previous text when it begins text exactly once; the
// whole text otherwise.
QString restAfter(const QString &text, const QString &previous);

struct Words
{
    QStringList words;
    // The text as the node remembers it (quotes removed).
    QString storedText;
};
// A text inside double quotes is one phrase; a leading quote alone drops
// every quote; otherwise the text splits at each space.
Words splitWords(const QString &text);

struct Options
{
    bool allWords = true;
    bool caseSensitive = false;
};

// Whether the words occur in the text (all of them, or one of them); no
// words occur in every text.
bool textMatches(const QString &text, const QStringList &words, const Options &options);
// The candidates, in order, whose flat text, or whose custom field names,
// hold the words; their texts are read from (and kept in) texts.
QList<WCKPersonPtr> filter(const QList<WCKPersonPtr> &candidates, const QStringList &words, const Options &options,
                           WABKPersonTextCache &texts);

} // namespace WABContactSearch
