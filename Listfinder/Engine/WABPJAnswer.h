#pragma once

// Reading the directory service's answers. An answer is treated as text and
// cut by literal "<tag>*</tag>" patterns (no XML parser); every value is
// data only and goes into a contact record, never into a path or a command.

#include "WCKPerson.h"

#include <QList>
#include <QString>

#include <optional>

namespace WABPJAnswer {

enum class Kind { White, Yellow };

// The head of an answer: what the service says about the whole search.
struct Head
{
    std::optional<qint64> total; // absent when there is no "<total>"
    qint64 count = 0;            // records a page; 0 when absent
    bool restricted = false;
    QString moreResultsUrl;      // "<rurl>" when restricted
};

// Integers as the original platform reads them: leading spaces, an optional
// sign, decimal digits; 0 when there are none.
qint64 integerValue(const QString &text);
// True when the text begins, after spaces, with Y, y, T, t or a digit 1 to 9.
bool boolValue(const QString &text);
// The last-part rule: a value holding ">" keeps only what follows its last ">".
QString lastPart(const QString &value);

Head readHead(const QString &answer);

// The criteria of a search and where its results come from.
struct RecordContext
{
    Kind kind = Kind::White;
    QString countryCode; // of the search; may be empty
};

// The records of one answer (the part before the first record separator is
// the head and is dropped). At most maxRecords are made.
QList<WCKPersonPtr> records(const QString &answer, const RecordContext &context, int maxRecords);

// The name of a country code in the contact library's country list; empty
// when it is not listed.
QString countryName(const QString &code);

} // namespace WABPJAnswer
