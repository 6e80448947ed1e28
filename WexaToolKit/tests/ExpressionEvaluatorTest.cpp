#include "WTKEquationTextField.h"
#include "WTKExpressionEvaluator.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// The value of a formula, or nullopt when it is refused.
std::optional<double> evaluate(const std::string &formula, double x = 0)
{
    _token_info *list = make_token_list(formula.c_str());
    EXPECT_NE(list, nullptr);
    _parse_node *tree = make_parse_tree(list);
    std::optional<double> value;
    if (tree) {
        value = eval_tree(tree, x);
        free_tree(tree);
    }
    free_list(list);
    return value;
}

// What the equation field shows after editing the text.
QString fieldShows(const QString &typed)
{
    WTKEquationTextField field;
    field.setText(typed);
    field.computeEquation();
    return field.text();
}

} // namespace

TEST(ExpressionEvaluator, FormulasAndWhatTheFieldShows)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char *typed; double value; bool refused; };
    const Case cases[] = {
        {"=1+2*3", 7, false},      {"=10-4-3", 3, false},    {"=2^3^2", 512, false},
        {"=-2^2", -4, false},      {"=2*-3", -6, false},     {"=2^-1", 0, true},
        {"=2^(-1)", 0.5, false},   {"=--3", 0, true},        {"=2x", 0, false},
        {"=2(3)", 6, false},       {"=2pi", 0, true},        {"=2 3", 0, true},
        {"=pi*2", 6.283185307179586, false},
        {"=SIN(0)+Cos(0)", 1, false}, {"=sin x", 0, true},   {"=sin[0]", 0, false},
        {"=sin{0}", 0, false},     {"=(1+2]", 0, true},      {"=[1+2]*{3}", 9, false},
        {"=1,5*2", 3, false},      {"=5.", 5, false},        {"=.5", 0, true},
        {"= 3", 3, false},         {"=", 0, true},           {"=2&3", 0, true},
        {"=2)", 0, true},          {"=1.2.3", 0, true},      {"=sqrt 4", 0, true},
        // Mended: the real cube root, and * and / group to the left.
        {"=cbrt(-8)", -2, false},  {"=cbrt(8)", 2, false},   {"=8/4/2", 1, false},
        {"=6/2*3", 9, false},      {"=1/2x", 0, false},      {"=u(0)", 1, false},
        {"=u(-1)", 0, false},      {"=sinc(0)", 1, false},   {"=log(100)", 2, false},
        {"=ln(e)", 1, false},      {"=abs(-2)", 2, false},   {"=sqrt(-1)", nan, false},
        {"=1/0", std::numeric_limits<double>::infinity(), false},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        const QString shown = fieldShows(typed);
        if (c.refused) {
            EXPECT_EQ(shown, typed) << c.typed << " stays as typed";
            continue;
        }
        bool ok = false;
        const double value = shown.toDouble(&ok);
        if (std::isnan(c.value)) {
            EXPECT_EQ(shown, QStringLiteral("nan")) << c.typed;
        } else if (std::isinf(c.value)) {
            EXPECT_EQ(shown, QStringLiteral("inf")) << c.typed;
        } else {
            ASSERT_TRUE(ok) << c.typed << " shows " << shown.toStdString();
            EXPECT_NEAR(value, c.value, 1e-12) << c.typed;
        }
    }
    EXPECT_EQ(fieldShows(QStringLiteral("3+4")), QStringLiteral("3+4")) << "no '=': not computed";
}

TEST(ExpressionEvaluator, TokensAndTheVariable)
{
    _token_info *list = make_token_list("exp");
    ASSERT_TRUE(list && list->next && list->next->next);
    EXPECT_EQ(list->kind, kTokenNumber) << "'e'";
    EXPECT_EQ(list->next->kind, kTokenVariable);
    EXPECT_EQ(list->next->next->kind, kTokenError);
    EXPECT_EQ(list->next->next->next, nullptr) << "nothing is read after an error token";
    free_list(list);

    list = make_token_list("\tx");
    EXPECT_EQ(list->kind, kTokenError) << "a tab is no blank";
    free_list(list);

    EXPECT_DOUBLE_EQ(*evaluate("x(x+1)", 3), 12);
    EXPECT_FALSE(evaluate("sinx")) << "'sinx' is sin followed by x, and a function needs a bracket";
}

TEST(ExpressionEvaluator, DeepNestingIsRefusedLongFlatFormulasCompute)
{
    const std::string nested(100000, '(');
    EXPECT_FALSE(evaluate(nested + "1" + std::string(100000, ')')));
    EXPECT_FALSE(evaluate(std::string(300, '(') + "1" + std::string(300, ')'))) << "beyond 256 levels";
    EXPECT_TRUE(evaluate(std::string(200, '(') + "1" + std::string(200, ')')));
    std::string powers = "2";
    for (int i = 0; i < 1000; ++i)
        powers += "^1";
    EXPECT_FALSE(evaluate(powers)) << "a power chain nests as deep as it is long";

    // Sums and products of one level, however long, compute without
    // recursion: a megabyte of them, and a long chain of implicit products.
    std::string megabyte;
    megabyte.reserve(1 << 20);
    while (megabyte.size() < (1u << 20))
        megabyte += "1+";
    megabyte += "1";
    EXPECT_DOUBLE_EQ(*evaluate(megabyte), double((1u << 20) / 2 + 1));
    std::string products = "1";
    for (int i = 0; i < 100000; ++i)
        products += "(1)";
    EXPECT_DOUBLE_EQ(*evaluate(products), 1);
}

TEST(EquationTextField, MacrosExpandBeforeComputing)
{
    WTKEquationTextField field;
    field.addMacro(QStringLiteral("f(x)"), QStringLiteral("x^2+1"));
    field.addMacro(QStringLiteral("f(x)"), QStringLiteral("x"));
    EXPECT_EQ(field.expandedFormula(QStringLiteral("=f(3)*2")), QStringLiteral("(3^2+1)*2"))
        << "the first definition stays";
    field.setText(QStringLiteral("=f(3)*2"));
    field.computeEquation();
    EXPECT_EQ(field.text(), QStringLiteral("20"));

    field.addMacro(QStringLiteral("g(x)"), QStringLiteral("x*3"));
    field.setText(QStringLiteral("=g(2)+1"));
    field.computeEquation();
    EXPECT_EQ(field.text(), QStringLiteral("7")) << "the macro's own '*' stays a multiplication";

    field.addMacro(QStringLiteral("two"), QStringLiteral("2"));
    EXPECT_EQ(field.expandedFormula(QStringLiteral("=two+two")), QStringLiteral("(2)+(2)"))
        << "a name without x is replaced as plain text";

    field.removeMacro(QStringLiteral("f(x)"));
    field.setText(QStringLiteral("=f(3)*2"));
    field.computeEquation();
    EXPECT_EQ(field.text(), QStringLiteral("=f(3)*2"));
    EXPECT_FALSE(field.hasParseTree());

    field.removeAllMacros();
    EXPECT_EQ(field.expandedFormula(QStringLiteral("=two")), QStringLiteral("two"));
    field.setText(QStringLiteral("=2#3"));
    field.computeEquation();
    EXPECT_EQ(field.text(), QStringLiteral("=2#3")) << "a '#' is turned back only as a macro expands";
}

TEST(EquationTextField, EndingEditingComputes)
{
    WTKEquationTextField field;
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("=12*3,5"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("42"));
    EXPECT_DOUBLE_EQ(field.doubleValue(), 42);

    // Leaving the field computes a formula it was given, typed or not.
    struct Leave { const char *how; Qt::FocusReason reason; };
    for (const Leave &leave : {Leave{"Tab", Qt::TabFocusReason}, Leave{"click", Qt::MouseFocusReason}}) {
        WTKEquationTextField given;
        given.setText(QStringLiteral("=1+2"));
        QFocusEvent in(QEvent::FocusIn, leave.reason);
        QApplication::sendEvent(&given, &in);
        QFocusEvent out(QEvent::FocusOut, leave.reason);
        QApplication::sendEvent(&given, &out);
        EXPECT_EQ(given.text(), QStringLiteral("3")) << leave.how;
    }
}
