// Evaluates predicate trees in memory. This is the reference behaviour: the
// object store's SQL translation must give the same answers.

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/PredicateInternal.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace platform {

namespace {

QVariantList asList(const QVariant &value)
{
    if (isNil(value))
        return {};
    if (isKeyValueCollection(value))
        return value.toList();
    return {value};
}

bool bothStrings(const QVariant &a, const QVariant &b)
{
    return a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString;
}

// "*" any run, "?" one character, a backslash takes the next character as
// it is; the whole string must match.
QString likePattern(const QString &wildcard)
{
    QString pattern;
    for (qsizetype i = 0; i < wildcard.size(); ++i) {
        const QChar c = wildcard.at(i);
        if (c == QLatin1Char('\\') && i + 1 < wildcard.size())
            pattern += QRegularExpression::escape(QString(wildcard.at(++i)));
        else if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression::anchoredPattern(pattern);
}

bool regexMatches(const QString &pattern, const QString &text, bool caseInsensitive)
{
    // A filter tests the same pattern against many objects: keep the compiled
    // expressions of this thread, a bounded number of them.
    thread_local QHash<QString, QRegularExpression> compiled;
    const QString key = (caseInsensitive ? QLatin1Char('i') : QLatin1Char('s')) + pattern;
    auto it = compiled.find(key);
    if (it == compiled.end()) {
        if (compiled.size() >= 64)
            compiled.clear();
        QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption
                                                     | QRegularExpression::UseUnicodePropertiesOption;
        if (caseInsensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        it = compiled.insert(key, QRegularExpression(QRegularExpression::anchoredPattern(pattern), options));
    }
    return it->isValid() && it->match(text).hasMatch();
}

bool compareOne(const QVariant &left, const QVariant &right, const ComparisonNode &c)
{
    const ComparisonOptions options = c.options;
    const auto order = [&](auto test) {
        const auto result = compareValues(left, right, options);
        return result.has_value() && test(*result);
    };
    switch (c.op) {
    case ComparisonNode::Equal:
        return valuesEqual(left, right, options);
    case ComparisonNode::NotEqual:
        return !valuesEqual(left, right, options);
    case ComparisonNode::Less:
        return order([](int r) { return r < 0; });
    case ComparisonNode::LessOrEqual:
        return order([](int r) { return r <= 0; });
    case ComparisonNode::Greater:
        return order([](int r) { return r > 0; });
    case ComparisonNode::GreaterOrEqual:
        return order([](int r) { return r >= 0; });
    case ComparisonNode::Between: {
        const QVariantList bounds = asList(right);
        if (bounds.size() != 2)
            return false;
        const auto low = compareValues(left, bounds.at(0), options);
        const auto high = compareValues(left, bounds.at(1), options);
        return low && high && *low >= 0 && *high <= 0;
    }
    case ComparisonNode::In:
        if (bothStrings(left, right))
            return foldString(right.toString(), options).contains(foldString(left.toString(), options));
        if (!isKeyValueCollection(right))
            return false;
        for (const QVariant &element : asList(right))
            if (valuesEqual(left, element, options))
                return true;
        return false;
    case ComparisonNode::Contains:
        if (bothStrings(left, right))
            return foldString(left.toString(), options).contains(foldString(right.toString(), options));
        if (!isKeyValueCollection(left))
            return false;
        for (const QVariant &element : asList(left))
            if (valuesEqual(element, right, options))
                return true;
        return false;
    case ComparisonNode::BeginsWith:
        return bothStrings(left, right)
               && foldString(left.toString(), options).startsWith(foldString(right.toString(), options));
    case ComparisonNode::EndsWith:
        return bothStrings(left, right)
               && foldString(left.toString(), options).endsWith(foldString(right.toString(), options));
    case ComparisonNode::Like:
        return bothStrings(left, right)
               && regexMatches(likePattern(foldString(right.toString(), options)),
                               foldString(left.toString(), options), false);
    case ComparisonNode::Matches:
        // The pattern is a regular expression: only [c] applies to it, [d]
        // folds the text.
        return bothStrings(left, right)
               && regexMatches(right.toString(),
                               foldString(left.toString(), options & ComparisonOption::DiacriticInsensitive),
                               options.testFlag(ComparisonOption::CaseInsensitive));
    }
    return false;
}

QVariant castValue(const QVariant &value, const QString &type)
{
    if (isNil(value))
        return {};
    if (type == QLatin1String("NSDate")) {
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return value;
        bool ok = false;
        const double seconds = value.toDouble(&ok);
        const QDateTime date = ok ? detail::dateFromReferenceSeconds(seconds) : QDateTime();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    if (type == QLatin1String("NSNumber")) {
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return detail::referenceSecondsFromDate(value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                                                      : value.toDateTime());
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    if (type == QLatin1String("NSString"))
        return value.toString();
    return {};
}

} // namespace

QVariant Expression::expressionValueWithObject(const QVariant &object, const QVariantMap &variables) const
{
    switch (kind) {
    case Constant:
        return constant;
    case KeyPath:
        return valueForKeyPath(object, name);
    case Variable:
        return variables.value(name);
    case Self:
        return object;
    case Aggregate: {
        QVariantList values;
        for (const Expression &e : arguments)
            values.append(e.expressionValueWithObject(object, variables));
        return values;
    }
    case Subquery: {
        QVariantList matches;
        if (!predicate || arguments.isEmpty())
            return matches;
        QVariantMap inner = variables;
        for (const QVariant &element : asList(arguments.first().expressionValueWithObject(object, variables))) {
            inner.insert(name, element);
            if (detail::evaluateNode(*predicate, element, inner))
                matches.append(element);
        }
        return matches;
    }
    case Function:
        if (name == QLatin1String("now"))
            return QDateTime::currentDateTime();
        if (name == QLatin1String("valueForKeyPath") && arguments.size() == 2)
            return valueForKeyPath(arguments.at(0).expressionValueWithObject(object, variables),
                                   arguments.at(1).constant.toString());
        if (name == QLatin1String("CAST") && arguments.size() == 2)
            return castValue(arguments.at(0).expressionValueWithObject(object, variables),
                             arguments.at(1).constant.toString());
        return {};
    }
    return {};
}

namespace detail {

bool evaluateNode(const PredicateNode &node, const QVariant &object, const QVariantMap &variables)
{
    switch (node.kind) {
    case PredicateNode::True:
        return true;
    case PredicateNode::False:
        return false;
    case PredicateNode::Not:
        return !node.subpredicates.isEmpty() && node.subpredicates.first()
               && !evaluateNode(*node.subpredicates.first(), object, variables);
    case PredicateNode::And:
        for (const auto &child : node.subpredicates)
            if (!child || !evaluateNode(*child, object, variables))
                return false;
        return true;
    case PredicateNode::Or:
        for (const auto &child : node.subpredicates)
            if (child && evaluateNode(*child, object, variables))
                return true;
        return false;
    case PredicateNode::Comparison: {
        const ComparisonNode &c = node.comparison;
        const QVariant left = c.left.expressionValueWithObject(object, variables);
        const QVariant right = c.right.expressionValueWithObject(object, variables);
        switch (c.modifier) {
        case ComparisonNode::Direct:
            return compareOne(left, right, c);
        case ComparisonNode::Any:
            for (const QVariant &element : asList(left))
                if (compareOne(element, right, c))
                    return true;
            return false;
        case ComparisonNode::All:
            for (const QVariant &element : asList(left))
                if (!compareOne(element, right, c))
                    return false;
            return true;
        case ComparisonNode::None:
            for (const QVariant &element : asList(left))
                if (compareOne(element, right, c))
                    return false;
            return true;
        }
        return false;
    }
    }
    return false;
}

} // namespace detail

} // namespace platform
