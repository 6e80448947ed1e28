#pragma once

#include "platform/foundation/Predicate.h"

#include <QString>
#include <QStringList>

// The search of the main window's field over a calendar list: the words of
// the typed text and the predicate that finds them. Words are arguments of
// the predicates, never syntax.
namespace WABListSearch {

// A text quoted at both ends is one phrase (quotes removed); otherwise the
// text (quotes removed when it starts with one) split at spaces.
QStringList searchWords(const QString &normalized);
// Each field must contain every word (syntax other than 0) or any word
// (syntax 0); one field matching suffices. Invalid (no search) without
// words.
platform::Predicate searchPredicate(const QStringList &words, const QStringList &fields, int syntax,
                                    bool caseSensitive);

} // namespace WABListSearch
