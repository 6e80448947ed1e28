#pragma once

#include "WTKARTextField.h"
#include "WTKTimeFieldRules.h"

class WTKARAMPMTextField;

// The numeric fields of the date, time and percent rows: they keep the size
// their row gave them, select their whole text so each typed digit replaces
// it, read typed digits within a range and step with the arrow keys.

// "%0*d": the value with leading zeros to `digits` places (none for 0).
QString wtkUnitString(qint64 value, qint64 digits);
// The AM/PM text after typing: "AM" and "PM" stay, a text starting with a or
// A gives "AM", with p or P "PM", anything else "AM".
QString wtkTypedAMPM(const QString &text);
// The percent text: "5 %", or "5 % suffix".
QString wtkPercentText(qint64 value, const QString &suffix);
// The percent formatter of the percent row ("# %;0 %;(0 %)"): "12 %",
// "0 %", "(3 %)"; no value shows nothing.
QString wtkPercentFormat(const QVariant &value);

// A day, month, year, hour, minute or second, typed and stepped one section
// at a time as a date-time editor does. Typed digits build the value afresh
// each time the field takes the keyboard: a first digit that no longer value
// could start completes the field at once ("4" in a day), else a second digit
// completes it ("1" then "7" gives 17); a digit that cannot follow starts the
// value again. A complete field hands the keyboard to the next field of its
// row. Up and down step through the range, wrapping; an hour field with an
// AM/PM companion steps through the whole day, turning the half of the day
// at 12. Left and right move to the neighbouring field. A value is written
// through the field's binding (and its transformer) as soon as it is whole or
// when the field loses the keyboard; without a binding, controlTextDidChange
// tells the owner.
class WTKARUnitTextField : public WTKARTextField
{
    Q_OBJECT
public:
    explicit WTKARUnitTextField(const QRect &frame, QWidget *parent = nullptr);

    void setTextFieldMinValue(qint64 value) { m_minValue = value; }
    void setTextFieldMaxValue(qint64 value) { m_maxValue = value; }
    void setTextFieldDigits(qint64 digits) { m_digits = digits; }
    qint64 minValue() const { return m_minValue; }
    qint64 maxValue() const { return m_maxValue; }
    qint64 digits() const { return m_digits; }
    qint64 oldValue() const { return m_oldValue; }
    // The AM/PM field an hour field shows its half of the day in (not owned).
    void setAMPMField(WTKARAMPMTextField *field) { m_ampm = field; }
    WTKARAMPMTextField *ampmField() const { return m_ampm; }

    bool fieldEditorAlwaysSelectText() const override { return true; }
    void sizeToFit() override;
    void sizeToFitWithValue(const QString &value) override;
    void setObjectValue(const QVariant &value) override;
    bool doCommand(Command command) override;

protected:
    void textDidChange() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showValue(qint64 value);
    // Writes through the binding, else tells the owner.
    void commitStep();
    // Gives the keyboard to the next field of the row, when there is one.
    void moveToNextField();
    // Forgets the digits typed since the field took the keyboard.
    void resetTyping() { m_typing.reset(); }

    qint64 m_minValue = 0;
    qint64 m_maxValue = 0;
    qint64 m_oldValue = 0;
    qint64 m_digits = 0;

private:
    void typeDigit(int digit);
    // Ends a value typed only in part: written when it is in range, else the
    // value before it is shown again.
    void finishTyping();

    WTKARAMPMTextField *m_ampm = nullptr;
    WTKTimeFieldRules::SectionTyping m_typing;
    // A value typed in part and not yet written (a year of two digits).
    qint64 m_typed = 0;
    bool m_typedPending = false;
};

// "AM" or "PM": a typed p sets "PM", a or any other character "AM"; every
// arrow toggles.
class WTKARAMPMTextField : public WTKARUnitTextField
{
    Q_OBJECT
public:
    explicit WTKARAMPMTextField(const QRect &frame, QWidget *parent = nullptr);

    QString oldValueAsString() const { return m_oldValueAsString; }
    void setOldValueAsString(const QString &text) { m_oldValueAsString = text; }
    void setObjectValue(const QVariant &value) override;
    bool doCommand(Command command) override;
    // Shows the half of the day without writing it (an hour field's step
    // writes the whole time through its own binding).
    void showHalf(const QString &ampm);

protected:
    void textDidChange() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_oldValueAsString;
};

// A percentage: digits typed since the field took the keyboard make the
// number, written into the bound record at once; the arrows step it.
class WTKARPercentTextField : public WTKARTextField
{
    Q_OBJECT
public:
    explicit WTKARPercentTextField(const QRect &frame, QWidget *parent = nullptr);

    void setTextFieldMinValue(qint64 value) { m_minValue = value; }
    void setTextFieldMaxValue(qint64 value) { m_maxValue = value; }
    void setSuffixString(const QString &suffix) { m_suffix = suffix; }
    qint64 oldValue() const { return m_oldValue; }

    bool fieldEditorAlwaysSelectText() const override { return true; }
    void sizeToFit() override;
    void sizeToFitWithValue(const QString &value) override;
    QVariant objectValue() const override { return m_number; }
    void setObjectValue(const QVariant &value) override;
    bool doCommand(Command command) override;

protected:
    void textDidChange() override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void writeNumber(qint64 value);

    WTKTimeFieldRules::SectionTyping m_typing;
    qint64 m_minValue = 0;
    qint64 m_maxValue = 0;
    qint64 m_oldValue = 0;
    QVariant m_number;
    QString m_suffix;
};
