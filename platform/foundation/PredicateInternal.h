#pragma once

// Shared between the predicate's parser, evaluator and writer; not part of
// the interface of the layer.

#include "platform/foundation/Predicate.h"

namespace platform::detail {

using NodePtr = std::shared_ptr<const PredicateNode>;

NodePtr parsePredicate(const QString &format, const QVariantList &arguments, QString *error);
bool evaluateNode(const PredicateNode &node, const QVariant &object, const QVariantMap &variables);
QString nodeFormat(const PredicateNode &node);

// Seconds since 2001-01-01 00:00:00 UTC <-> moments. Beyond about 95,000
// years either way (and for NaN) there is no date: an invalid QDateTime.
QDateTime dateFromReferenceSeconds(double seconds);
double referenceSecondsFromDate(const QDateTime &date);

// Whether a word is reserved by the format syntax (then a key needs "#").
bool isReservedWord(const QString &word);

} // namespace platform::detail
