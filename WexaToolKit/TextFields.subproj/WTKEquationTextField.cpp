#include "WTKEquationTextField.h"

#include "WTKExpressionEvaluator.h"
#include "WFKStringAdditions.h"

#include <QLocale>

#include <cmath>
#include <limits>

void WTKEquationTextField::ListDeleter::operator()(_token_info *list) const { free_list(list); }
void WTKEquationTextField::TreeDeleter::operator()(_parse_node *tree) const { free_tree(tree); }

WTKEquationTextField::WTKEquationTextField(QWidget *parent)
    : QLineEdit(parent), m_doubleValue(std::numeric_limits<double>::quiet_NaN())
{
    // Return, Tab or a click elsewhere compute the formula as editing ends.
    connect(this, &QLineEdit::editingFinished, this, &WTKEquationTextField::computeEquation);
}

WTKEquationTextField::~WTKEquationTextField() = default;

void WTKEquationTextField::setDoubleValue(double value)
{
    m_doubleValue = value;
    setText(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

QString WTKEquationTextField::expandedFormula(const QString &text) const
{
    QString copy = text;
    for (const auto &[key, equation] : m_macros) {
        WFKStringAdditions::replaceRegexString(copy, key, QStringLiteral("(%1)").arg(equation));
        // The macro's own multiplications were kept apart from the argument
        // wildcard as "#"; they become "*" again once it is expanded. Without
        // any macro a "#" stays and the formula is refused.
        WFKStringAdditions::replaceString(copy, QStringLiteral("#"), QStringLiteral("*"));
    }
    copy.replace(QLatin1Char(','), QLatin1Char('.'));
    return copy.mid(1);
}

void WTKEquationTextField::computeEquation()
{
    const QString value = text();
    if (!value.startsWith(QLatin1Char('=')))
        return;
    const QByteArray formula = expandedFormula(value).toUtf8();
    m_localTree.reset();
    m_localList.reset(make_token_list(formula.constData()));
    m_localTree.reset(make_parse_tree(m_localList.get()));
    if (m_localTree)
        setDoubleValue(eval_tree(m_localTree.get(), 0));
}

void WTKEquationTextField::addMacro(const QString &name, const QString &equation)
{
    QString key = name;
    key.replace(QLatin1Char('x'), QLatin1Char('*'));
    for (const auto &macro : std::as_const(m_macros))
        if (macro.first == key)
            return;
    QString stored = equation;
    stored.replace(QLatin1Char('*'), QLatin1Char('#'));
    stored.replace(QLatin1Char('x'), QLatin1Char('*'));
    m_macros.append({key, stored});
}

void WTKEquationTextField::removeMacro(const QString &name)
{
    QString key = name;
    key.replace(QLatin1Char('x'), QLatin1Char('*'));
    m_macros.removeIf([&key](const QPair<QString, QString> &macro) { return macro.first == key; });
}

void WTKEquationTextField::removeAllMacros()
{
    m_macros.clear();
}
