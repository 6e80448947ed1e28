#pragma once

#include "platform/foundation/Predicate.h"

#include <QString>
#include <QStringList>

class QObject;
class WBRKTodoGroup;

// The search of the main window's field over a calendar list: the words of
// the typed text and the predicate that finds them. Words are arguments of
// the predicates, never syntax.
namespace WABListSearch {

// Trimmed, every run of spaces made one.
QString normalizedSearchText(const QString &text);

// A text quoted at both ends is one phrase (quotes removed); otherwise the
// text (quotes removed when it starts with one) split at spaces.
QStringList searchWords(const QString &normalized);
// Each field must contain every word (syntax other than 0) or any word
// (syntax 0); one field matching suffices. Invalid (no search) without
// words.
platform::Predicate searchPredicate(const QStringList &words, const QStringList &fields, int syntax,
                                    bool caseSensitive);
// The predicate finding the text's words in a task's or an event's summary,
// location, url or note.
platform::Predicate calendarSearchPredicate(const QString &text, int syntax, bool caseSensitive);

// The text a search field sent: a line edit's, else the sender's "text".
QString textOfSender(QObject *sender);
// Gives a source row of a task or event list the typed text, normalized,
// and the predicate that finds it; answers the normalized text.
QString applyToSource(WBRKTodoGroup *source, const QString &text, int syntax, bool caseSensitive);

} // namespace WABListSearch
