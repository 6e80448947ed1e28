#pragma once

#include "platform/foundation/Predicate.h"

#include <QString>
#include <QStringList>

// The search texts of the communication center (the main search field over
// the records, the people field over the contacts): the text is cut into
// words, and each word enters the predicate as a constant, so quotes,
// backslashes, "%" or "$" in it match themselves.
namespace WABComCenterSearch {

// Trimmed, with every run of spaces made one space.
QString normalized(const QString &text);
// What a text that only begins with a double quote loses before it is split:
// every double quote (the records' search) or that first one alone (the
// people's search).
enum class LeadingQuote { RemovesEveryQuote, RemovesItself };
// The words of a text: a text between double quotes is one phrase (quotes
// removed); otherwise a leading quote is dropped and the text is split at
// spaces. A text of spaces (or quotes) only gives no word: no search.
QStringList words(const QString &text, LeadingQuote leading = LeadingQuote::RemovesEveryQuote);

// "keyPath CONTAINS[cd] word" for every word, joined with AND (allWords) or
// OR; [cd] unless caseSensitive; an empty key path tests the object itself. No word gives an invalid predicate (no
// filter).
platform::Predicate predicateForWords(const QStringList &words, const QString &keyPath, bool allWords,
                                      bool caseSensitive);

} // namespace WABComCenterSearch
