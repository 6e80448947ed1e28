#pragma once

#include "platform/foundation/Expression.h"
#include "platform/foundation/ValueComparison.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

// A comparison of two expressions:  left <operator>[options] right,
// with an optional modifier in front (ANY/SOME, ALL, NONE).
struct ComparisonNode
{
    enum Operator {
        Equal,          // == =
        NotEqual,       // != <>
        Less,           // <
        LessOrEqual,    // <= =<
        Greater,        // >
        GreaterOrEqual, // >= =>
        Between,        // BETWEEN {lo, hi}: lo <= left <= hi (right is an aggregate or a 2-list)
        In,             // IN: left is an element of the right list (or a substring of the right string)
        Contains,       // CONTAINS: right is an element of the left list (or a substring of the left string)
        BeginsWith,     // BEGINSWITH
        EndsWith,       // ENDSWITH
        Like,           // LIKE: * any run, ? one character, whole string
        Matches,        // MATCHES: regular expression over the whole string
    };
    enum Modifier {
        Direct, // no modifier
        Any,    // ANY / SOME: true when one element of the left collection matches
        All,    // ALL: every element matches (true for an empty collection)
        None,   // NONE: no element matches
    };

    Expression left;
    Expression right;
    Operator op = Equal;
    ComparisonOptions options; // CaseInsensitive [c], DiacriticInsensitive [d]
    Modifier modifier = Direct;
};

// The predicate tree. True/False have no children; Comparison uses
// `comparison`; And/Or have two or more subpredicates (an empty And is true,
// an empty Or false); Not has exactly one.
struct PredicateNode
{
    enum Kind { True, False, Comparison, And, Or, Not };

    Kind kind = True;
    ComparisonNode comparison;
    QList<std::shared_ptr<const PredicateNode>> subpredicates;
};

// A value type holding a shared, immutable predicate tree.
//
// Format syntax (keywords in any case):
//   comparisons  ==  =  !=  <>  <  <=  =<  >  >=  =>  BETWEEN  IN  CONTAINS
//                BEGINSWITH  ENDSWITH  LIKE  MATCHES, each may carry [c] [d] [cd]
//   compounds    AND &&  OR ||  NOT !  and parentheses
//   modifiers    ANY SOME ALL NONE before the left expression
//   constants    "text" 'text' (backslash escapes), numbers, nil NULL, YES NO TRUE
//                FALSE, {a, b}, CAST(<seconds since 2001-01-01 UTC>, "NSDate")
//   other        key paths (through relationships, @count @sum @avg @min @max
//                @unionOfObjects @distinctUnionOfObjects), SELF, $VARIABLE, now(),
//                SUBQUERY(collection, $x, predicate) with .@count after it,
//                TRUEPREDICATE FALSEPREDICATE
//   arguments    %@ any value, as one constant (a string is never read as syntax);
//                %K a key path (checked to be one); %d %i %ld %lld %u %f %lf numbers.
//                A placeholder inside quotes is ordinary text.
//
// Values from users or files must enter a predicate only as arguments (%@),
// never by pasting them into the format text: that is what keeps them
// constants here and bound parameters in SQL.
//
// Evaluation follows the classic key-value rules:
// - nil equals only nil; an ordering comparison with nil is false;
// - numbers, strings, dates compare by compareValues; [c] folds case, [d] drops
//   diacritics;
// - a collection on the left of CONTAINS is tested for membership of the right
//   value; a string on the left for a substring;
// - a collection reached through a to-many key path with no modifier is
//   compared as a whole (an equality with a list is list equality); write
//   ANY/ALL/NONE to compare its elements;
// - IN takes a list (membership) or a string (substring);
// - an unbound variable reads as nil.
class Predicate
{
public:
    Predicate(); // invalid
    explicit Predicate(std::shared_ptr<const PredicateNode> root);

    // Parses a format; on a syntax error answers an invalid predicate and sets
    // *error. Never throws.
    static Predicate predicateWithFormat(const QString &format, const QVariantList &arguments = {},
                                         QString *error = nullptr);
    static Predicate truePredicate();
    static Predicate falsePredicate();
    static Predicate andPredicateWithSubpredicates(const QList<Predicate> &subpredicates);
    static Predicate orPredicateWithSubpredicates(const QList<Predicate> &subpredicates);
    static Predicate notPredicateWithSubpredicate(const Predicate &subpredicate);
    static Predicate comparisonPredicate(const Expression &left, const Expression &right,
                                         ComparisonNode::Operator op,
                                         ComparisonNode::Modifier modifier = ComparisonNode::Direct,
                                         ComparisonOptions options = ComparisonOption::None);

    bool isValid() const;
    // The root of the tree (null for an invalid predicate).
    const std::shared_ptr<const PredicateNode> &root() const;

    // An invalid predicate answers false.
    bool evaluateWithObject(const QVariant &object, const QVariantMap &variables = {}) const;

    // A copy with each $VARIABLE found in the map made a constant; variables
    // not in the map stay.
    Predicate predicateWithSubstitutionVariables(const QVariantMap &variables) const;

    // Text that parses back into the same predicate (constants written as
    // literals); empty for an invalid predicate.
    QString predicateFormat() const;

private:
    std::shared_ptr<const PredicateNode> m_root;
};

} // namespace platform
