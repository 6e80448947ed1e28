#pragma once

#include "WTKARTextField.h"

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

// A day, month, year, hour, minute or second. Up and down step through the
// range, wrapping; left and right move to the neighbouring field. A step is
// written through the field's binding (and its transformer); without one,
// controlTextDidChange tells the owner.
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

    bool fieldEditorAlwaysSelectText() const override { return true; }
    void sizeToFit() override;
    void sizeToFitWithValue(const QString &value) override;
    void setObjectValue(const QVariant &value) override;
    bool doCommand(Command command) override;

protected:
    void textDidChange() override;
    void showValue(qint64 value);
    // Writes through the binding, else tells the owner.
    void commitStep();

    qint64 m_minValue = 0;
    qint64 m_maxValue = 0;
    qint64 m_oldValue = 0;
    qint64 m_digits = 0;
};

// "AM" or "PM": typing keeps or sets one of them, every arrow toggles.
class WTKARAMPMTextField : public WTKARUnitTextField
{
    Q_OBJECT
public:
    explicit WTKARAMPMTextField(const QRect &frame, QWidget *parent = nullptr);

    QString oldValueAsString() const { return m_oldValueAsString; }
    void setOldValueAsString(const QString &text) { m_oldValueAsString = text; }
    void setObjectValue(const QVariant &value) override;
    bool doCommand(Command command) override;

protected:
    void textDidChange() override;

private:
    QString m_oldValueAsString;
};

// A percentage: typed digits accumulate within the range and the number is
// written into the bound record at once; the arrows step it.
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

private:
    void writeNumber(qint64 value);

    qint64 m_minValue = 0;
    qint64 m_maxValue = 0;
    qint64 m_oldValue = 0;
    QVariant m_number;
    QString m_suffix;
};
