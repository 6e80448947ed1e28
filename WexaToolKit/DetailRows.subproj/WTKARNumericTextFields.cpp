#include "WTKARNumericTextFields.h"

#include "WTKDateUnits.h"
#include "WTKRowView.h"
#include "WTKTimeFieldRules.h"

#include <QKeyEvent>

QString wtkUnitString(qint64 value, qint64 digits)
{
    if (digits <= 0)
        return QString::number(value);
    return QStringLiteral("%1").arg(value, int(digits), 10, QLatin1Char('0'));
}

QString wtkTypedAMPM(const QString &text)
{
    if (text == QLatin1String("AM") || text == QLatin1String("PM"))
        return text;
    if (text.startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        return QStringLiteral("PM");
    return QStringLiteral("AM");
}

QString wtkPercentText(qint64 value, const QString &suffix)
{
    if (suffix.isEmpty())
        return QStringLiteral("%1 %").arg(value);
    return QStringLiteral("%1 % %2").arg(value).arg(suffix);
}

QString wtkPercentFormat(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const qint64 n = qRound64(value.toDouble());
    if (n == 0)
        return QStringLiteral("0 %");
    if (n < 0)
        return QStringLiteral("(%1 %)").arg(-n);
    return QStringLiteral("%1 %").arg(n);
}

// ----- unit field

namespace {

// A key that types a character and holds no modifier but Shift or keypad.
bool isPlainCharacter(const QKeyEvent *event)
{
    return !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) && event->text().size() == 1
        && event->text().at(0).isPrint();
}

} // namespace

WTKARUnitTextField::WTKARUnitTextField(const QRect &frame, QWidget *parent)
    : WTKARTextField(frame, parent)
{
    setMinWidth(20);
    setAlwaysSelectText(true);
}

void WTKARUnitTextField::sizeToFit()
{
    if (rowDelegate())
        rowDelegate()->adjustFrameUsingRightControl();
}

void WTKARUnitTextField::sizeToFitWithValue(const QString &)
{
    sizeToFit();
}

void WTKARUnitTextField::setObjectValue(const QVariant &value)
{
    m_oldValue = WTKDateUnits::integerValue(value.toString());
    m_typedPending = false;
    WTKARTextField::setObjectValue(value);
}

void WTKARUnitTextField::showValue(qint64 value)
{
    setText(wtkUnitString(value, m_digits));
    if (hasFocus())
        selectAll();
}

void WTKARUnitTextField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly() || !isPlainCharacter(event)) {
        if (!isReadOnly() && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
            && !(event->modifiers() & ~Qt::KeypadModifier)) {
            // Back to the value before the digits typed.
            resetTyping();
            m_typedPending = false;
            showValue(m_oldValue);
            event->accept();
            return;
        }
        WTKARTextField::keyPressEvent(event);
        return;
    }
    const QChar c = event->text().at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        typeDigit(c.unicode() - '0');
    // Any other character is no part of a number and is dropped.
    event->accept();
}

void WTKARUnitTextField::typeDigit(int digit)
{
    const auto [value, complete, inRange] = m_typing.type(digit, m_minValue, m_maxValue);
    m_typed = value;
    if (inRange && (complete || m_maxValue < 100)) {
        // Two-digit values are written as they are typed ("1" on the way to
        // "17" is day 1); a year only once whole or left.
        m_typedPending = false;
        m_oldValue = value;
        showValue(value);
        commitStep();
    } else if (complete) {
        // Whole but out of range ("00" in a day): the value before stays.
        m_typedPending = false;
        showValue(m_oldValue);
        return;
    } else {
        m_typedPending = true;
        setText(QString::number(value));
    }
    if (complete)
        moveToNextField();
}

void WTKARUnitTextField::finishTyping()
{
    resetTyping();
    if (!m_typedPending)
        return;
    m_typedPending = false;
    if (m_typed >= m_minValue && m_typed <= m_maxValue) {
        m_oldValue = m_typed;
        showValue(m_typed);
        commitStep();
    } else {
        showValue(m_oldValue);
    }
}

void WTKARUnitTextField::textDidChange()
{
    // Text that did not come from a typed key (a paste): taken whole when it
    // is a value of the range.
    resetTyping();
    m_typedPending = false;
    const qint64 value = WTKDateUnits::integerValue(text());
    if (value < m_minValue || value > m_maxValue) {
        showValue(m_oldValue);
        return;
    }
    m_oldValue = value;
    showValue(value);
    commitStep();
}

void WTKARUnitTextField::focusInEvent(QFocusEvent *event)
{
    resetTyping();
    m_typedPending = false;
    WTKARTextField::focusInEvent(event);
}

void WTKARUnitTextField::focusOutEvent(QFocusEvent *event)
{
    finishTyping();
    WTKARTextField::focusOutEvent(event);
}

void WTKARUnitTextField::commitStep()
{
    if (writeThroughBinding())
        Q_EMIT objectValueEdited();
    else
        Q_EMIT controlTextDidChange();
}

void WTKARUnitTextField::moveToNextField()
{
    // The next field that can take the keyboard, when it is a field of the
    // same row; the last field of a row keeps it.
    for (QWidget *next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
        if (!next->isVisible() || !next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus))
            continue;
        auto *field = qobject_cast<WTKARUnitTextField *>(next);
        if (field && field->parentWidget() == parentWidget() && !field->isReadOnly())
            field->setFocus(Qt::TabFocusReason);
        return;
    }
}

bool WTKARUnitTextField::doCommand(Command command)
{
    switch (command) {
    case Command::MoveLeft:
        finishTyping();
        focusPreviousChild();
        return true;
    case Command::MoveRight:
        finishTyping();
        focusNextChild();
        return true;
    case Command::MoveUp:
    case Command::MoveDown: {
        const bool up = command == Command::MoveUp;
        const qint64 shown = m_typedPending ? m_oldValue : WTKDateUnits::integerValue(text());
        resetTyping();
        m_typedPending = false;
        qint64 value = 0;
        if (m_ampm) {
            // Through the whole day: 11 AM up is 12 PM, 12 AM down 11 PM.
            const qint64 hour = WTKDateUnits::hourOn24HourClock(shown, m_ampm->text());
            const qint64 next = WTKTimeFieldRules::step(hour, 0, 23, up);
            m_ampm->showHalf(WTKDateUnits::ampmOfHour(next));
            value = WTKDateUnits::hourOn12HourClock(next);
        } else {
            value = WTKTimeFieldRules::step(shown, m_minValue, m_maxValue, up);
        }
        m_oldValue = value;
        showValue(value);
        commitStep();
        return true;
    }
    case Command::InsertNewline:
        finishTyping();
        return false;
    }
    return false;
}

// ----- AM/PM field

WTKARAMPMTextField::WTKARAMPMTextField(const QRect &frame, QWidget *parent)
    : WTKARUnitTextField(frame, parent)
{
}

void WTKARAMPMTextField::setObjectValue(const QVariant &value)
{
    m_oldValueAsString = value.toString();
    WTKARTextField::setObjectValue(value);
}

void WTKARAMPMTextField::showHalf(const QString &ampm)
{
    m_oldValueAsString = ampm;
    setText(ampm);
}

void WTKARAMPMTextField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly() || !isPlainCharacter(event)) {
        WTKARTextField::keyPressEvent(event);
        return;
    }
    event->accept();
    // A typed p gives the afternoon; a, or any other character, the morning.
    showHalf(wtkTypedAMPM(event->text()));
    if (hasFocus())
        selectAll();
    commitStep();
}

void WTKARAMPMTextField::textDidChange()
{
    showHalf(wtkTypedAMPM(text()));
    if (hasFocus())
        selectAll();
    commitStep();
}

bool WTKARAMPMTextField::doCommand(Command command)
{
    if (command == Command::InsertNewline)
        return false;
    showHalf(text().startsWith(QLatin1Char('A')) ? QStringLiteral("PM") : QStringLiteral("AM"));
    if (hasFocus())
        selectAll();
    commitStep();
    return true;
}

// ----- percent field

WTKARPercentTextField::WTKARPercentTextField(const QRect &frame, QWidget *parent)
    : WTKARTextField(frame, parent)
{
    setMinWidth(30);
    setAlwaysSelectText(true);
}

void WTKARPercentTextField::sizeToFit()
{
    if (rowDelegate())
        rowDelegate()->adjustFrameUsingRightControl();
}

void WTKARPercentTextField::sizeToFitWithValue(const QString &)
{
    sizeToFit();
}

void WTKARPercentTextField::setObjectValue(const QVariant &value)
{
    m_number = value;
    m_oldValue = value.isValid() ? qRound64(value.toDouble()) : 0;
    if (hasFormatter() && !hasFocus()) {
        WTKARTextField::setObjectValue(value);
        return;
    }
    WTKARTextField::setObjectValue(value.isValid() ? QVariant(wtkPercentText(m_oldValue, m_suffix)) : QVariant());
}

void WTKARPercentTextField::writeNumber(qint64 value)
{
    m_number = value;
    if (writeThroughBinding())
        Q_EMIT objectValueEdited();
}

void WTKARPercentTextField::focusInEvent(QFocusEvent *event)
{
    m_typing.reset();
    WTKARTextField::focusInEvent(event);
}

void WTKARPercentTextField::textDidChange()
{
    // The digit just typed (the whole text was selected and replaced).
    const QString typed = text().right(1);
    if (typed.size() == 1 && typed.at(0).isDigit()) {
        const auto result = m_typing.type(typed.at(0).digitValue(), m_minValue, m_maxValue);
        if (result.inRange)
            m_oldValue = result.value;
    }
    writeNumber(m_oldValue);
    setText(wtkPercentText(m_oldValue, m_suffix));
    if (hasFocus())
        selectAll();
}

bool WTKARPercentTextField::doCommand(Command command)
{
    m_typing.reset();
    if (command == Command::InsertNewline)
        return false;
    const bool up = command == Command::MoveRight || command == Command::MoveUp;
    const qint64 value = WTKTimeFieldRules::step(WTKDateUnits::integerValue(text()), m_minValue, m_maxValue, up);
    writeNumber(value);
    // The text shows the value written, as the binding would show it.
    m_oldValue = value;
    setText(wtkPercentText(value, m_suffix));
    if (hasFocus())
        selectAll();
    return true;
}
