#pragma once

#include <QLineEdit>
#include <QList>
#include <QPair>

#include <memory>

struct _parse_node;
struct _token_info;

// A text field in which the user types a formula that begins with "=",
// such as "=12*3,5+sqrt(2)"; when editing ends the field replaces its text
// with the computed number (x is 0). A formula that cannot be computed stays
// as typed. Named one-argument macros are expanded first: with the macro
// "f(x)" = "x^2+1", "=f(3)*2" computes (3^2+1)*2.
class WTKEquationTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit WTKEquationTextField(QWidget *parent = nullptr);
    ~WTKEquationTextField() override;

    void computeEquation();

    // The macro name and its equation use "x" for the argument. A name
    // already defined keeps its first equation.
    void addMacro(const QString &name, const QString &equation);
    void removeMacro(const QString &name);
    void removeAllMacros();

    // The text the formula becomes before it is tokenized (macros expanded,
    // decimal commas made points), without the leading "=".
    QString expandedFormula(const QString &text) const;

    // The value last computed; NaN before the first one.
    double doubleValue() const { return m_doubleValue; }
    void setDoubleValue(double value);
    // Whether the last computation gave a tree.
    bool hasParseTree() const { return m_localTree != nullptr; }

private:
    struct ListDeleter { void operator()(_token_info *list) const; };
    struct TreeDeleter { void operator()(_parse_node *tree) const; };

    std::unique_ptr<_token_info, ListDeleter> m_localList;
    std::unique_ptr<_parse_node, TreeDeleter> m_localTree;
    // Macro key (the name with "*" for "x") and stored equation, in the
    // order they were defined.
    QList<QPair<QString, QString>> m_macros;
    double m_doubleValue;
};
