#pragma once

#include <QDateTime>

class QLineEdit;
class WTKLabelDateWidgetProtocol;

// The delegate of a date row, told by the day, month and year transformers
// when an edit of one field rebuilt the row's date. A delegate answers only
// what it needs: the default does nothing.
class WTKDateReferenceRowViewDelegate
{
public:
    virtual ~WTKDateReferenceRowViewDelegate() = default;
    virtual void updateValue(const QDateTime &date, WTKLabelDateWidgetProtocol *rowView)
    {
        Q_UNUSED(date);
        Q_UNUSED(rowView);
    }
};

// What a date, date-time or duration row answers to the value transformers
// bound to its unit fields. The reverse transformations rebuild a whole value
// from the edited text plus the row's other fields, which they read here. A
// field the row does not have answers null; its value counts as 0.
class WTKLabelDateWidgetProtocol
{
public:
    virtual ~WTKLabelDateWidgetProtocol() = default;

    virtual QLineEdit *dayTextField() const { return nullptr; }
    virtual QLineEdit *monthTextField() const { return nullptr; }
    virtual QLineEdit *yearTextField() const { return nullptr; }
    virtual QLineEdit *hourTextField() const { return nullptr; }
    virtual QLineEdit *minuteTextField() const { return nullptr; }
    virtual QLineEdit *AMPMTextField() const { return nullptr; }
    virtual QLineEdit *secondTextField() const { return nullptr; }

    // The day field admits at most `maxValue` (the length of the shown month).
    virtual void setDayTextFieldMaxValue(qint64 maxValue) { Q_UNUSED(maxValue); }

    // Shows or hides the date fields (the row's check box ticked or not).
    virtual void showComponents() {}
    virtual void hideComponents() {}

    // Null when the row has none.
    virtual WTKDateReferenceRowViewDelegate *delegate() const { return nullptr; }
};
