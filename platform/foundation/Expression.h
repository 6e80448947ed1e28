#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

struct PredicateNode;

// One side of a comparison. The tree is plain data so that other layers (the
// object store's SQL translation) can walk it; build it with the factories.
//
//   kind        fields used                  format text
//   Constant    constant                     42, "text", nil, YES, {1, 2} of constants,
//                                            a date as CAST(<seconds since 2001>, "NSDate")
//   KeyPath     name = the key path          name, a.b.c, items.@count, items.@sum.price
//   Variable    name (without "$")           $NAME
//   Function    name, arguments              now(), CAST(x, "NSDate"), and
//                                            name "valueForKeyPath" with arguments
//                                            {operand, Constant(key path)} for a key path
//                                            read from something other than the evaluated
//                                            object, e.g. SUBQUERY(...).@count
//   Aggregate   arguments = the elements     {a, b}   (with a non-constant element)
//   Subquery    arguments = {collection},    SUBQUERY(collection, $x, predicate)
//               name = variable (no "$"),
//               predicate
//   Self        (nothing)                    SELF
//
// A date constant is a QDateTime; a nil constant an invalid QVariant; a list
// constant a QVariantList.
struct Expression
{
    enum Kind { Constant, KeyPath, Variable, Function, Aggregate, Subquery, Self };

    Kind kind = Constant;
    QVariant constant;
    QString name;
    QList<Expression> arguments;
    std::shared_ptr<const PredicateNode> predicate;

    static Expression constantValue(const QVariant &value);
    static Expression keyPath(const QString &path);
    static Expression variable(const QString &name);
    static Expression function(const QString &name, const QList<Expression> &arguments);
    static Expression aggregate(const QList<Expression> &elements);
    static Expression subquery(const Expression &collection, const QString &variable,
                               std::shared_ptr<const PredicateNode> predicate);
    static Expression self();

    // The expression's value for an object; variables come from the map.
    QVariant expressionValueWithObject(const QVariant &object, const QVariantMap &variables = {}) const;

    // Re-parseable text of the expression.
    QString expressionFormat() const;
};

} // namespace platform
