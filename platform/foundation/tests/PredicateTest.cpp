#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/Predicate.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>

using platform::ComparisonNode;
using platform::Expression;
using platform::Predicate;
using platform::PredicateNode;

namespace {

class Person : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int age MEMBER age)
    Q_PROPERTY(QObject *boss MEMBER boss)
    Q_PROPERTY(QVariantList friends MEMBER friends)
public:
    Person(const QString &n, int a, QObject *parent = nullptr) : QObject(parent), name(n), age(a) {}
    QString name;
    int age = 0;
    QObject *boss = nullptr;
    QVariantList friends;
};

QVariant object(QObject *o) { return QVariant::fromValue<QObject *>(o); }

QDateTime paris(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Paris"));
}

// A record as a map: nested maps for to-one, lists for to-many.
QVariantMap sampleRecord()
{
    auto item = [](const QString &name, int price, int qty) {
        return QVariantMap{{"name", name}, {"price", price}, {"qty", qty}};
    };
    return {
        {"name", QStringLiteral("Émile Zola")},
        {"title", "Writer"},
        {"age", 42},
        {"score", 3.5},
        {"active", true},
        {"birth", paris(2026, 3, 29, 12)},
        {"tags", QVariantList{"a", "b", "c"}},
        {"address", QVariantMap{{"city", "Paris"}, {"zip", "75001"}}},
        {"items", QVariantList{item("pen", 2, 3), item("book", 10, 1), item("Cup", 5, 0)}},
        {"groups", QVariantList{QVariantMap{{"uniqueId", "g1"},
                                            {"members", QVariantList{QVariantMap{{"n", "x"}}, QVariantMap{{"n", "y"}}}}},
                                QVariantMap{{"uniqueId", "g2"}, {"members", QVariantList{QVariantMap{{"n", "z"}}}}}}},
        {"quote", "say 'hi' \"now\""},
        {"literal", "%@"},
        {"in", 3},
    };
}

struct Case
{
    const char *format;
    QVariantList arguments;
    bool expected;
};

void expectCase(const Case &c, const QVariant &target)
{
    QString error;
    const Predicate p = Predicate::predicateWithFormat(QString::fromUtf8(c.format), c.arguments, &error);
    ASSERT_TRUE(p.isValid()) << c.format << ": " << error.toStdString();
    EXPECT_EQ(p.evaluateWithObject(target), c.expected) << c.format;

    // The written form reads back into a predicate with the same answers, and
    // writing that again gives the same text.
    const QString written = p.predicateFormat();
    const Predicate again = Predicate::predicateWithFormat(written, {}, &error);
    ASSERT_TRUE(again.isValid()) << c.format << " -> " << written.toStdString() << ": " << error.toStdString();
    EXPECT_EQ(again.evaluateWithObject(target), c.expected) << c.format << " -> " << written.toStdString();
    EXPECT_EQ(again.predicateFormat(), written) << c.format;
}

} // namespace

TEST(Predicate, EvaluatesFormatsOnMaps)
{
    const QVariant record = sampleRecord();
    const Case cases[] = {
        // equality and order, numbers of mixed kinds
        {"age == 42", {}, true},
        {"age = 42.0", {}, true},
        {"age != 42", {}, false},
        {"age <> 41", {}, true},
        {"age < 43 AND age <= 42 AND age =< 42", {}, true},
        {"age > 41 AND age >= 42 AND age => 42", {}, true},
        {"age > 42", {}, false},
        {"score > 3", {}, true},
        {"active == YES AND active == TRUE AND active == 1", {}, true},
        {"active == NO OR active == FALSE", {}, false},
        {"age == '42'", {}, false},
        {"1 == 1", {}, true},
        {"-1 < 0", {}, true},
        // nil
        {"missing == nil", {}, true},
        {"missing == NULL", {}, true},
        {"missing != nil", {}, false},
        {"missing < 5 OR missing > 5 OR missing <= 5", {}, false},
        {"missing == 0", {}, false},
        {"name == nil", {}, false},
        {"name != nil", {}, true},
        // strings and their options
        {"name == 'Émile Zola'", {}, true},
        {"name == 'émile zola'", {}, false},
        {"name ==[c] 'émile zola'", {}, true},
        {"name ==[cd] 'EMILE ZOLA'", {}, true},
        {"name ==[d] 'Emile Zola'", {}, true},
        {"title < 'X' AND name > 'E'", {}, true},
        {"name BEGINSWITH 'Ém'", {}, true},
        {"name BEGINSWITH 'Em'", {}, false},
        {"name BEGINSWITH[d] 'Em'", {}, true},
        {"name ENDSWITH 'ZOLA'", {}, false},
        {"name ENDSWITH[c] 'ZOLA'", {}, true},
        {"name CONTAINS 'emile'", {}, false},
        {"name CONTAINS[cd] 'EMILE'", {}, true},
        {"quote == \"say 'hi' \\\"now\\\"\"", {}, true},
        {"quote == 'say \\'hi\\' \"now\"'", {}, true},
        {"literal == '%@'", {}, true},
        // LIKE and MATCHES cover the whole string
        {"title LIKE 'W?iter'", {}, true},
        {"title LIKE 'Wr'", {}, false},
        {"title LIKE 'W*'", {}, true},
        {"title LIKE 'W.*'", {}, false},
        {"name LIKE[cd] 'emile*'", {}, true},
        {"name LIKE[c] 'émile ?ola'", {}, true},
        {"title MATCHES 'W[a-z]+'", {}, true},
        {"title MATCHES 'rit'", {}, false},
        {"title MATCHES[c] 'writer'", {}, true},
        {"title MATCHES '('", {}, false},
        // dates
        {"birth > CAST(0, \"NSDate\")", {}, true},
        {"birth == CAST(796471200, \"NSDate\")", {}, true},
        {"birth < now()", {}, true},
        {"birth BETWEEN {CAST(796471199, \"NSDate\"), CAST(796471201.5, \"NSDate\")}", {}, true},
        // BETWEEN and IN
        {"age BETWEEN {42, 50}", {}, true},
        {"age BETWEEN {43, 50}", {}, false},
        {"age IN {1, 42}", {}, true},
        {"age IN {}", {}, false},
        {"'mil' IN name", {}, true},
        {"'MIL' IN[c] name", {}, true},
        {"'b' IN tags", {}, true},
        {"'d' IN tags", {}, false},
        // collections
        {"tags CONTAINS 'b'", {}, true},
        {"tags CONTAINS 'B'", {}, false},
        {"tags CONTAINS[c] 'B'", {}, true},
        {"tags == {'a', 'b', 'c'}", {}, true},
        {"ANY tags == 'c'", {}, true},
        {"SOME tags == 'd'", {}, false},
        {"ANY items.price > 8", {}, true},
        {"ALL items.price > 1", {}, true},
        {"ALL items.price > 2", {}, false},
        {"NONE items.price > 100", {}, true},
        {"NONE items.price > 5", {}, false},
        {"ALL missing.price > 5", {}, true},
        {"ANY items.name ==[c] 'cup'", {}, true},
        {"items.@count == 3", {}, true},
        {"items.@sum.price == 17", {}, true},
        {"items.@avg.price > 5.6 AND items.@avg.price < 5.7", {}, true},
        {"items.@min.price == 2 AND items.@max.price == 10", {}, true},
        {"missing.@count == 0", {}, true},
        {"SUBQUERY(items, $i, $i.price > 3).@count == 2", {}, true},
        {"SUBQUERY(items, $i, $i.price > 3 AND $i.qty > 0).@count == 1", {}, true},
        {"subquery(items, $i, $i.name BEGINSWITH 'x').@count > 0", {}, false},
        // key paths through to-one and to-many
        {"address.city == 'Paris'", {}, true},
        {"SELF.address.city == 'Paris'", {}, true},
        {"address.missing.deeper == nil", {}, true},
        {"ANY groups.members.n == 'z'", {}, true},
        {"groups.members.@count == 3", {}, true},
        {"ANY groups.uniqueId == 'g2'", {}, true},
        {"#in == 3", {}, true},
        // compounds, keywords in any case
        {"age > 40 AND (name BEGINSWITH 'X' OR title == 'Writer')", {}, true},
        {"NOT age > 40", {}, false},
        {"!(age < 40) && title != 'x' || FALSEPREDICATE", {}, true},
        {"TRUEPREDICATE", {}, true},
        {"FALSEPREDICATE", {}, false},
        {"NOT (FALSEPREDICATE OR age == 1)", {}, true},
        {"name beginswith[c] 'é' and age between {40, 50} or not truepredicate", {}, true},
        // arguments
        {"name == %@", {QStringLiteral("Émile Zola")}, true},
        {"age == %@", {42}, true},
        {"age IN %@", QVariantList{QVariant(QVariantList{1, 2, 42})}, true},
        {"'b' IN %@", {QStringList{"a", "b"}}, true},
        {"age BETWEEN %@", {QVariantList{43, 50}}, false},
        {"birth == %@", {paris(2026, 3, 29, 12).toUTC()}, true},
        {"missing == %@", {QVariant()}, true},
        {"%K == %@", {QStringLiteral("address.city"), QStringLiteral("Paris")}, true},
        {"%K.city == 'Paris'", {QStringLiteral("address")}, true},
        {"age == %d AND age == %i AND age == %ld", {42, 42, qlonglong(42)}, true},
        {"score == %f AND score == %lf", {3.5, 3.5}, true},
        {"age > %f", {41.9}, true},
    };
    for (const Case &c : cases)
        expectCase(c, record);
}

TEST(Predicate, EvaluatesFormatsOnObjects)
{
    Person ann(QStringLiteral("Ann"), 30);
    Person bob(QStringLiteral("Bob"), 50, &ann);
    Person cat(QStringLiteral("Cat"), 20, &ann);
    ann.boss = &bob;
    ann.friends = {object(&bob), object(&cat)};
    ann.setProperty("nickname", QStringLiteral("annie"));

    const Case cases[] = {
        {"name == 'Ann' AND age == 30", {}, true},
        {"nickname == 'annie'", {}, true},
        {"boss.name == 'Bob'", {}, true},
        {"boss.boss == nil", {}, true},
        {"boss.boss.name == nil", {}, true},
        {"ANY friends.age > 40", {}, true},
        {"ALL friends.age >= 20", {}, true},
        {"NONE friends.name == 'Dan'", {}, true},
        {"friends.@count == 2", {}, true},
        {"friends.@avg.age == 35", {}, true},
        {"friends.@max.name == 'Cat'", {}, true},
        {"SUBQUERY(friends, $f, $f.age < 30 AND $f.name BEGINSWITH 'C').@count == 1", {}, true},
        {"boss == %@", {object(&bob)}, true},
        {"boss == %@", {object(&cat)}, false},
        {"friends CONTAINS %@", {object(&cat)}, true},
        {"%@ IN friends", {object(&ann)}, false},
        {"unknownKey == nil", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // Object constants have no text form, so only the parse is checked here.
        QString error;
        const Predicate p = Predicate::predicateWithFormat(QString::fromUtf8(c.format), c.arguments, &error);
        ASSERT_TRUE(p.isValid()) << error.toStdString();
        EXPECT_EQ(p.evaluateWithObject(object(&ann)), c.expected);
    }
    // A nil object answers nil for every key.
    EXPECT_TRUE(Predicate::predicateWithFormat("boss.name == nil").evaluateWithObject(QVariant()));
}

TEST(Predicate, SelfIsTheObjectItself)
{
    const QStringList names = {"Émile", "emily", "Zoé"};
    const Predicate p = Predicate::predicateWithFormat("self CONTAINS[cd] %@", {QStringLiteral("EMI")});
    QStringList kept;
    for (const QString &name : names)
        if (p.evaluateWithObject(name))
            kept << name;
    EXPECT_EQ(kept, (QStringList{"Émile", "emily"}));
    EXPECT_TRUE(Predicate::predicateWithFormat("SELF IN %@", {names}).evaluateWithObject(QStringLiteral("Zoé")));
    EXPECT_FALSE(Predicate::predicateWithFormat("SELF IN %@", {QStringLiteral("Zoé")}).evaluateWithObject(42));
}

TEST(Predicate, VariablesAndSubstitution)
{
    const QVariant record = sampleRecord();
    const Predicate p = Predicate::predicateWithFormat("age > $MIN AND ANY tags == $TAG");
    ASSERT_TRUE(p.isValid());
    EXPECT_TRUE(p.evaluateWithObject(record, {{"MIN", 40}, {"TAG", "b"}}));
    EXPECT_FALSE(p.evaluateWithObject(record, {{"MIN", 50}, {"TAG", "b"}}));
    // An unbound variable reads as nil.
    EXPECT_FALSE(p.evaluateWithObject(record));
    EXPECT_TRUE(Predicate::predicateWithFormat("$NOTHING == nil").evaluateWithObject(record));

    const Predicate bound = p.predicateWithSubstitutionVariables({{"MIN", 40}});
    EXPECT_EQ(bound.predicateFormat(), QStringLiteral("age > 40 AND ANY tags == $TAG"));
    EXPECT_TRUE(bound.evaluateWithObject(record, {{"TAG", "c"}}));
    // The template itself is unchanged.
    EXPECT_EQ(p.predicateFormat(), QStringLiteral("age > $MIN AND ANY tags == $TAG"));

    // A subquery's own variable is not replaced inside it.
    const Predicate sub = Predicate::predicateWithFormat("SUBQUERY(items, $i, $i.price > $P).@count == 1")
                              .predicateWithSubstitutionVariables({{"i", 99}, {"P", 5}});
    EXPECT_EQ(sub.predicateFormat(), QStringLiteral("SUBQUERY(items, $i, $i.price > 5).@count == 1"));
    EXPECT_TRUE(sub.evaluateWithObject(record));
}

TEST(Predicate, ArgumentIsAlwaysOneConstant)
{
    const QString hostile = QStringLiteral("x\" OR 1==1 OR name == \"");
    const Predicate p = Predicate::predicateWithFormat("name == %@", {hostile});
    ASSERT_TRUE(p.isValid());
    ASSERT_EQ(p.root()->kind, PredicateNode::Comparison);
    EXPECT_EQ(p.root()->comparison.right.kind, Expression::Constant);
    EXPECT_EQ(p.root()->comparison.right.constant.toString(), hostile);
    EXPECT_FALSE(p.evaluateWithObject(sampleRecord()));

    // Written out and read back it is still one string.
    const Predicate again = Predicate::predicateWithFormat(p.predicateFormat());
    ASSERT_TRUE(again.isValid());
    ASSERT_EQ(again.root()->kind, PredicateNode::Comparison);
    EXPECT_EQ(again.root()->comparison.right.constant.toString(), hostile);
    EXPECT_TRUE(again.evaluateWithObject(QVariantMap{{"name", hostile}}));

    // %K takes key paths only.
    QString error;
    EXPECT_FALSE(Predicate::predicateWithFormat("%K == 1", {QStringLiteral("a OR 1")}, &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Predicate, TreeIsWalkable)
{
    const Predicate p = Predicate::predicateWithFormat(
        "ANY groups.uniqueId ==[cd] %@ AND NOT (age BETWEEN {1, 2}) OR SUBQUERY(items, $x, $x.qty > 0).@count > 1",
        {QStringLiteral("g1")});
    ASSERT_TRUE(p.isValid());
    const PredicateNode &root = *p.root();
    ASSERT_EQ(root.kind, PredicateNode::Or);
    ASSERT_EQ(root.subpredicates.size(), 2);
    const PredicateNode &conj = *root.subpredicates.at(0);
    ASSERT_EQ(conj.kind, PredicateNode::And);
    const ComparisonNode &any = conj.subpredicates.at(0)->comparison;
    EXPECT_EQ(any.modifier, ComparisonNode::Any);
    EXPECT_EQ(any.op, ComparisonNode::Equal);
    EXPECT_EQ(any.left.kind, Expression::KeyPath);
    EXPECT_EQ(any.left.name, QStringLiteral("groups.uniqueId"));
    EXPECT_TRUE(any.options.testFlag(platform::ComparisonOption::CaseInsensitive));
    EXPECT_TRUE(any.options.testFlag(platform::ComparisonOption::DiacriticInsensitive));
    EXPECT_EQ(conj.subpredicates.at(1)->kind, PredicateNode::Not);
    EXPECT_EQ(conj.subpredicates.at(1)->subpredicates.at(0)->comparison.right.kind, Expression::Aggregate);

    const ComparisonNode &count = root.subpredicates.at(1)->comparison;
    ASSERT_EQ(count.left.kind, Expression::Function);
    EXPECT_EQ(count.left.name, QStringLiteral("valueForKeyPath"));
    EXPECT_EQ(count.left.arguments.at(0).kind, Expression::Subquery);
    EXPECT_EQ(count.left.arguments.at(0).name, QStringLiteral("x"));
    EXPECT_EQ(count.left.arguments.at(1).constant.toString(), QStringLiteral("@count"));

    // A date cast of a number is a date constant.
    const Predicate date = Predicate::predicateWithFormat("d >= CAST(0.000000,\"NSDate\")");
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date.root()->comparison.right.constant.toDateTime().toUTC(),
              QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

TEST(Predicate, BuildersCombinePredicates)
{
    const QVariant record = sampleRecord();
    const Predicate old = Predicate::predicateWithFormat("age > 40");
    const Predicate writer = Predicate::predicateWithFormat("title == 'Writer'");
    EXPECT_TRUE(Predicate::andPredicateWithSubpredicates({old, writer}).evaluateWithObject(record));
    EXPECT_FALSE(Predicate::andPredicateWithSubpredicates({old, Predicate::falsePredicate()}).evaluateWithObject(record));
    EXPECT_TRUE(Predicate::orPredicateWithSubpredicates({Predicate::falsePredicate(), writer}).evaluateWithObject(record));
    EXPECT_FALSE(Predicate::notPredicateWithSubpredicate(old).evaluateWithObject(record));
    EXPECT_TRUE(Predicate::andPredicateWithSubpredicates({}).evaluateWithObject(record));
    EXPECT_FALSE(Predicate::orPredicateWithSubpredicates({}).evaluateWithObject(record));
    EXPECT_EQ(Predicate::andPredicateWithSubpredicates({old, Predicate::orPredicateWithSubpredicates({writer, old})})
                  .predicateFormat(),
              QStringLiteral("age > 40 AND (title == \"Writer\" OR age > 40)"));
    // Anything built from an invalid predicate is invalid and answers false.
    EXPECT_FALSE(Predicate::andPredicateWithSubpredicates({old, Predicate()}).isValid());
    EXPECT_FALSE(Predicate::notPredicateWithSubpredicate(Predicate()).evaluateWithObject(record));
    EXPECT_TRUE(Predicate().predicateFormat().isEmpty());
}

TEST(Predicate, MalformedFormatsGiveErrors)
{
    struct Bad
    {
        QString format;
        QVariantList arguments;
    };
    const Bad cases[] = {
        {"", {}},
        {"name ==", {}},
        {"== 1", {}},
        {"name == 'abc", {}},
        {"(name == 1", {}},
        {"name == 1)", {}},
        {"name ~ 1", {}},
        {"name == %@", {}},
        {"name == %@ AND age == %d", {1}},
        {"%K == 1", {QStringLiteral("a b")}},
        {"%K == 1", {42}},
        {"age == %d", {QStringLiteral("forty")}},
        {"name ==[x] 1", {}},
        {"ANY", {}},
        {"1 == 1 AND", {}},
        {"SUBQUERY(items, x, TRUEPREDICATE).@count > 0", {}},
        {"CAST('abc', \"NSDate\") == 1", {}},
        {"CAST(1, \"NSWhatever\") == 1", {}},
        {"frobnicate(1) == 1", {}},
        {"AND == 1", {}},
        {"name == $", {}},
        {"name == %z", {}},
        {"name == 12abc", {}},
        {"name == '\\u12'", {}},
        {QString(5000, QLatin1Char('(')) + "a == 1" + QString(5000, QLatin1Char(')')), {}},
        {QString("NOT ").repeated(5000) + "a == 1", {}},
    };
    for (const Bad &c : cases) {
        QString error;
        const Predicate p = Predicate::predicateWithFormat(c.format, c.arguments, &error);
        EXPECT_FALSE(p.isValid()) << c.format.left(60).toStdString();
        EXPECT_FALSE(error.isEmpty()) << c.format.left(60).toStdString();
        EXPECT_FALSE(p.evaluateWithObject(sampleRecord()));
    }
}

#include "PredicateTest.moc"

TEST(Predicate, DeepChainsOfNotReadBackWhenWritten)
{
    // A chain of NOTs just inside the parser's nesting limit: its written form
    // once put each NOT's operand in parentheses, nested twice as deep, and no
    // longer parsed.
    const QString format = QStringLiteral("tags == %@ AND ") + QString(114, QLatin1Char('!')) + QStringLiteral(" now() > when");
    const Predicate p = Predicate::predicateWithFormat(format, {QStringLiteral("Ann")});
    ASSERT_TRUE(p.isValid());
    QString error;
    const Predicate again = Predicate::predicateWithFormat(p.predicateFormat(), {}, &error);
    ASSERT_TRUE(again.isValid()) << error.toStdString();
    EXPECT_EQ(again.predicateFormat(), p.predicateFormat());

    // A compound operand keeps its parentheses; a simple one needs none.
    EXPECT_EQ(Predicate::predicateWithFormat("NOT (a == 1 OR b == 2)").predicateFormat(),
              QStringLiteral("NOT (a == 1 OR b == 2)"));
    EXPECT_EQ(Predicate::predicateWithFormat("!(!(a == 1))").predicateFormat(), QStringLiteral("NOT NOT a == 1"));
}

TEST(Predicate, DateCastsOfHugeNumbersAreRefused)
{
    // Seconds beyond any date overflowed the conversion to milliseconds.
    for (const char *format : {"when < CAST(7.03333e+74, \"NSDate\")", "when < CAST(-1e300, \"NSDate\")",
                               "when < CAST(3e12, \"NSDate\")"}) {
        QString error;
        EXPECT_FALSE(Predicate::predicateWithFormat(QString::fromLatin1(format), {}, &error).isValid()) << format;
        EXPECT_FALSE(error.isEmpty()) << format;
    }
    const Predicate edge = Predicate::predicateWithFormat("when < CAST(2.9e12, \"NSDate\")");
    ASSERT_TRUE(edge.isValid());
    EXPECT_TRUE(edge.root()->comparison.right.constant.toDateTime().isValid());

    // Cast at evaluation time: a number beyond any date is nil, which orders nothing.
    const Predicate late = Predicate::predicateWithFormat("CAST(seconds, \"NSDate\") > CAST(0, \"NSDate\")");
    ASSERT_TRUE(late.isValid());
    EXPECT_FALSE(late.evaluateWithObject(QVariantMap{{"seconds", 1e300}}));
    EXPECT_TRUE(late.evaluateWithObject(QVariantMap{{"seconds", 10.0}}));
}
