#pragma once

// How a contact search reads the text typed in a search field, shared by
// the people picker and the shared contacts table: the query made from the
// text, its words, and whether a search that continues the previous one
// may look only through the contacts it found last time.

#include <QString>
#include <QStringList>

namespace WABKContactSearchQuery {

// Trimmed, then every run of three spaces and then every run of two made
// one (one pass each, so a run of five leaves two).
QString normalizedQuery(const QString &query);

// The words of a query: one in double quotes at both ends is one phrase
// (every quote dropped); one that only begins with a quote loses its quotes
// and splits at spaces; any other splits at spaces, quotes kept inside its
// words. A run of spaces between two words separates them once: it leaves
// no empty word (which no contact holds, so searching for all words would
// find nothing). A phrase of nothing stays one empty word.
QStringList queryWords(const QString &query);

// Whether the query continues the previous search: it begins with the
// previous text, ignoring case. The previous text is a literal prefix ("*"
// and "?" are plain characters): as a pattern it would narrow to contacts
// the literal words of the previous search never selected.
bool continuesSearch(const QString &query, const QString &previous);

// Where the previous text is taken out of a query that continues it.
enum class Removal {
    Everywhere, // every occurrence, left to right, not overlapping
    Leading,    // only within the query's first previous.size() characters
};
// The query with the previous text taken out (literal, with case); times
// tells how many times it was. An empty previous text takes nothing out.
QString withoutPrevious(const QString &query, const QString &previous, Removal removal,
                        qsizetype *times = nullptr);

// Whether a search may look through the contacts listed now instead of the
// whole list: the query continues the previous search and either all words
// must match or the part the query adds (the previous text taken out) holds
// no space, that is no new word that could find others.
bool narrows(const QString &query, const QString &previous, bool allWords, Removal removal);

// What the log says when a continued query's previous text was not taken
// out exactly once (the narrowing rule went wrong); the caller puts who is
// speaking before it.
QString removalProblem(qsizetype times);

} // namespace WABKContactSearchQuery
