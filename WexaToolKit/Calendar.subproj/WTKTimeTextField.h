#pragma once

#include "WTKTimeFieldRules.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>

class WTKTimeStepper;
class WTKTimeTextField;

// Posted (object: the time control) after every edit by the user; values set
// by program post nothing.
extern const char *const WTKTimeTextFieldTimeChangedNotification;

// One two-digit field of a time control. It remembers the value last
// accepted and the digits typed since it took the keyboard (which make a new
// value, the one shown taking no part), and selects its whole text when it
// takes the keyboard so the next digit replaces it.
class WTKTimeDigitTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit WTKTimeDigitTextField(WTKTimeTextField *control, QWidget *parent = nullptr);

    qint64 oldValue() const { return m_oldValue; }
    void setOldValue(qint64 value) { m_oldValue = value; }
    WTKTimeFieldRules::SectionTyping &typing() { return m_typing; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    WTKTimeTextField *m_control;
    qint64 m_oldValue = 0;
    WTKTimeFieldRules::SectionTyping m_typing;
};

// A compact time entry: hour ":" minute, an AM/PM field when the user's
// locale writes times with AM/PM, and a stepper, inside a white field frame.
// It owns its whole interaction (digits, arrow keys, Tab, the stepper) and
// posts WTKTimeTextFieldTimeChangedNotification after each edit.
class WTKTimeTextField : public QWidget
{
    Q_OBJECT
public:
    // A height above 20 gives the regular layout, 20 or less the small one.
    explicit WTKTimeTextField(const QRect &frame = QRect(0, 0, 102, 22), QWidget *parent = nullptr);
    ~WTKTimeTextField() override;

    // A 24-hour value 0...23; anything else changes nothing.
    void setHoursStringValue(const QString &hours);
    // The text as it stands (no range test, no reformatting), its number the
    // field's remembered value; a null string changes nothing.
    void setMinutesStringValue(const QString &minutes);
    // The hour on the 24-hour clock: an afternoon hour ("%d", "12" for noon)
    // and midnight ("0") are computed, any other hour is the text shown.
    QString hoursStringValue() const;
    QString minutesStringValue() const;

    // Shows or hides the AM/PM field (and moves the stepper beside it).
    void setHoursWithAMPM(bool ampm);
    // −1 no AM/PM field (or neither text), 0 "AM", 1 "PM".
    int AMPMStatus() const;

    // Passes the flag to the fields and the stepper; the control's own state
    // is left alone.
    virtual void setEnabled(bool enabled);

    // Adapts the stepper to the field taking the keyboard.
    virtual void updateTimeStepperWithTextField(QWidget *field);

    WTKTimeDigitTextField *hourTextField() const;
    WTKTimeDigitTextField *minuteTextField() const;
    WTKTimeDigitTextField *ampmTextField() const;
    WTKTimeStepper *timeStepper() const;
    bool isSmall() const;

    // The locale test the initializer makes: the short date-and-time pattern
    // holds "a".
    static bool localeUsesAMPM();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The frame drawn: W × H of the white field.
    virtual QSize frameSize() const;
    // The digit fields in Tab order, the AM/PM field excluded.
    virtual QList<WTKTimeDigitTextField *> digitFields() const;
    // The range of a digit field.
    virtual void rangeOf(WTKTimeDigitTextField *field, qint64 &min, qint64 &max) const;
    virtual void layoutStepperAndAMPM();
    QWidget *nextInTabOrder(QWidget *field) const;

    void digitsChanged(WTKTimeDigitTextField *field);
    void ampmChanged();
    void stepperStepped(bool up);
    void arrowKey(QWidget *field, bool up);
    void postChange();
    void setDigits(WTKTimeDigitTextField *field, qint64 value);
    WTKTimeDigitTextField *makeDigitField(const QRect &frame);
    QFont fieldFont(QFont font) const;

    struct Private;
    std::unique_ptr<Private> d;
};

// The time control with seconds: hour ":" minute ":" second.
class WTKEnhancedTimeTextField : public WTKTimeTextField
{
    Q_OBJECT
public:
    explicit WTKEnhancedTimeTextField(const QRect &frame = QRect(0, 0, 132, 22), QWidget *parent = nullptr);
    ~WTKEnhancedTimeTextField() override;

    // As setMinutesStringValue, for the seconds.
    void setSecondStringValue(const QString &seconds);
    QString secondStringValue() const;
    WTKTimeDigitTextField *secondTextField() const;

    void setEnabled(bool enabled) override;

protected:
    QSize frameSize() const override;
    QList<WTKTimeDigitTextField *> digitFields() const override;
    void layoutStepperAndAMPM() override;

private:
    QLineEdit *m_secondSeparator = nullptr;
    WTKTimeDigitTextField *m_seconds = nullptr;
};
