#include "platform/foundation/Predicate.h"

#include "platform/foundation/PredicateInternal.h"

#include <QStringList>

namespace platform {

namespace {

std::shared_ptr<const PredicateNode> makeNode(PredicateNode::Kind kind,
                                              QList<std::shared_ptr<const PredicateNode>> children = {})
{
    auto node = std::make_shared<PredicateNode>();
    node->kind = kind;
    node->subpredicates = std::move(children);
    return node;
}

QList<std::shared_ptr<const PredicateNode>> rootsOf(const QList<Predicate> &predicates, bool *allValid)
{
    QList<std::shared_ptr<const PredicateNode>> roots;
    *allValid = true;
    for (const Predicate &p : predicates) {
        *allValid = *allValid && p.isValid();
        roots.append(p.root());
    }
    return roots;
}

QString operatorText(ComparisonNode::Operator op)
{
    switch (op) {
    case ComparisonNode::Equal: return QStringLiteral("==");
    case ComparisonNode::NotEqual: return QStringLiteral("!=");
    case ComparisonNode::Less: return QStringLiteral("<");
    case ComparisonNode::LessOrEqual: return QStringLiteral("<=");
    case ComparisonNode::Greater: return QStringLiteral(">");
    case ComparisonNode::GreaterOrEqual: return QStringLiteral(">=");
    case ComparisonNode::Between: return QStringLiteral("BETWEEN");
    case ComparisonNode::In: return QStringLiteral("IN");
    case ComparisonNode::Contains: return QStringLiteral("CONTAINS");
    case ComparisonNode::BeginsWith: return QStringLiteral("BEGINSWITH");
    case ComparisonNode::EndsWith: return QStringLiteral("ENDSWITH");
    case ComparisonNode::Like: return QStringLiteral("LIKE");
    case ComparisonNode::Matches: return QStringLiteral("MATCHES");
    }
    return {};
}

QString modifierText(ComparisonNode::Modifier modifier)
{
    switch (modifier) {
    case ComparisonNode::Direct: return {};
    case ComparisonNode::Any: return QStringLiteral("ANY ");
    case ComparisonNode::All: return QStringLiteral("ALL ");
    case ComparisonNode::None: return QStringLiteral("NONE ");
    }
    return {};
}

// Substitution: every variable in `variables` becomes a constant, except one
// that a subquery binds for its own predicate.
Expression substituted(const Expression &expression, const QVariantMap &variables);

std::shared_ptr<const PredicateNode> substitutedNode(const std::shared_ptr<const PredicateNode> &node,
                                                     const QVariantMap &variables)
{
    if (!node)
        return node;
    auto copy = std::make_shared<PredicateNode>(*node);
    for (auto &child : copy->subpredicates)
        child = substitutedNode(child, variables);
    if (copy->kind == PredicateNode::Comparison) {
        copy->comparison.left = substituted(copy->comparison.left, variables);
        copy->comparison.right = substituted(copy->comparison.right, variables);
    }
    return copy;
}

Expression substituted(const Expression &expression, const QVariantMap &variables)
{
    if (expression.kind == Expression::Variable) {
        const auto it = variables.constFind(expression.name);
        return it == variables.constEnd() ? expression : Expression::constantValue(*it);
    }
    Expression copy = expression;
    for (Expression &argument : copy.arguments)
        argument = substituted(argument, variables);
    if (copy.kind == Expression::Subquery) {
        QVariantMap inner = variables;
        inner.remove(copy.name);
        copy.predicate = substitutedNode(copy.predicate, inner);
    }
    return copy;
}

} // namespace

namespace detail {

QString nodeFormat(const PredicateNode &node)
{
    switch (node.kind) {
    case PredicateNode::True:
        return QStringLiteral("TRUEPREDICATE");
    case PredicateNode::False:
        return QStringLiteral("FALSEPREDICATE");
    case PredicateNode::Comparison: {
        const ComparisonNode &c = node.comparison;
        QString options;
        if (c.options & ComparisonOption::CaseInsensitive)
            options += QLatin1Char('c');
        if (c.options & ComparisonOption::DiacriticInsensitive)
            options += QLatin1Char('d');
        if (!options.isEmpty())
            options = QLatin1Char('[') + options + QLatin1Char(']');
        return modifierText(c.modifier) + c.left.expressionFormat() + QLatin1Char(' ') + operatorText(c.op)
               + options + QLatin1Char(' ') + c.right.expressionFormat();
    }
    case PredicateNode::Not: {
        if (node.subpredicates.isEmpty() || !node.subpredicates.first())
            return QStringLiteral("NOT TRUEPREDICATE");
        // Parentheses only around a compound: each pair is one more level of
        // nesting for the parser, and a chain of NOTs that parsed within its
        // limit must read back when written.
        const PredicateNode &child = *node.subpredicates.first();
        const QString text = nodeFormat(child);
        const bool group = child.kind == PredicateNode::And || child.kind == PredicateNode::Or;
        return QLatin1String("NOT ") + (group ? QLatin1Char('(') + text + QLatin1Char(')') : text);
    }
    case PredicateNode::And:
    case PredicateNode::Or: {
        if (node.subpredicates.isEmpty())
            return node.kind == PredicateNode::And ? QStringLiteral("TRUEPREDICATE")
                                                   : QStringLiteral("FALSEPREDICATE");
        QStringList parts;
        for (const auto &child : node.subpredicates) {
            if (!child)
                continue;
            const QString text = nodeFormat(*child);
            const bool group = child->kind == PredicateNode::And || child->kind == PredicateNode::Or;
            parts << (group ? QLatin1Char('(') + text + QLatin1Char(')') : text);
        }
        return parts.join(node.kind == PredicateNode::And ? QLatin1String(" AND ") : QLatin1String(" OR "));
    }
    }
    return {};
}

} // namespace detail

Predicate::Predicate() = default;

Predicate::Predicate(std::shared_ptr<const PredicateNode> root) : m_root(std::move(root)) {}

Predicate Predicate::predicateWithFormat(const QString &format, const QVariantList &arguments, QString *error)
{
    if (error)
        error->clear();
    return Predicate(detail::parsePredicate(format, arguments, error));
}

Predicate Predicate::truePredicate() { return Predicate(makeNode(PredicateNode::True)); }

Predicate Predicate::falsePredicate() { return Predicate(makeNode(PredicateNode::False)); }

Predicate Predicate::andPredicateWithSubpredicates(const QList<Predicate> &subpredicates)
{
    bool valid = false;
    auto roots = rootsOf(subpredicates, &valid);
    return valid ? Predicate(makeNode(PredicateNode::And, roots)) : Predicate();
}

Predicate Predicate::orPredicateWithSubpredicates(const QList<Predicate> &subpredicates)
{
    bool valid = false;
    auto roots = rootsOf(subpredicates, &valid);
    return valid ? Predicate(makeNode(PredicateNode::Or, roots)) : Predicate();
}

Predicate Predicate::notPredicateWithSubpredicate(const Predicate &subpredicate)
{
    return subpredicate.isValid() ? Predicate(makeNode(PredicateNode::Not, {subpredicate.root()})) : Predicate();
}

Predicate Predicate::comparisonPredicate(const Expression &left, const Expression &right,
                                         ComparisonNode::Operator op, ComparisonNode::Modifier modifier,
                                         ComparisonOptions options)
{
    auto node = std::make_shared<PredicateNode>();
    node->kind = PredicateNode::Comparison;
    node->comparison = {left, right, op, options, modifier};
    return Predicate(std::move(node));
}

bool Predicate::isValid() const { return m_root != nullptr; }

const std::shared_ptr<const PredicateNode> &Predicate::root() const { return m_root; }

bool Predicate::evaluateWithObject(const QVariant &object, const QVariantMap &variables) const
{
    return m_root && detail::evaluateNode(*m_root, object, variables);
}

Predicate Predicate::predicateWithSubstitutionVariables(const QVariantMap &variables) const
{
    return Predicate(substitutedNode(m_root, variables));
}

QString Predicate::predicateFormat() const
{
    return m_root ? detail::nodeFormat(*m_root) : QString();
}

} // namespace platform
