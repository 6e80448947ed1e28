#include "WTKARNumericTextFields.h"

#include "WTKDateUnits.h"
#include "WTKRowView.h"
#include "WTKTimeFieldRules.h"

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
    WTKARTextField::setObjectValue(value);
}

void WTKARUnitTextField::showValue(qint64 value)
{
    setText(wtkUnitString(value, m_digits));
    if (hasFocus())
        selectAll();
}

void WTKARUnitTextField::textDidChange()
{
    const qint64 typed = WTKDateUnits::integerValue(text());
    m_oldValue = WTKTimeFieldRules::accumulate(m_oldValue, typed, m_minValue, m_maxValue);
    showValue(m_oldValue);
    Q_EMIT controlTextDidChange();
}

void WTKARUnitTextField::commitStep()
{
    if (writeThroughBinding())
        Q_EMIT objectValueEdited();
    else
        Q_EMIT controlTextDidChange();
}

bool WTKARUnitTextField::doCommand(Command command)
{
    switch (command) {
    case Command::MoveLeft:
        focusPreviousChild();
        return true;
    case Command::MoveRight:
        focusNextChild();
        return true;
    case Command::MoveUp:
    case Command::MoveDown: {
        const qint64 value = WTKTimeFieldRules::step(WTKDateUnits::integerValue(text()), m_minValue, m_maxValue,
                                                     command == Command::MoveUp);
        m_oldValue = value;
        showValue(value);
        commitStep();
        return true;
    }
    case Command::InsertNewline:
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
    WTKARTextField::setObjectValue(value);
}

void WTKARAMPMTextField::textDidChange()
{
    m_oldValueAsString = wtkTypedAMPM(text());
    setText(m_oldValueAsString);
    if (hasFocus())
        selectAll();
    Q_EMIT controlTextDidChange();
}

bool WTKARAMPMTextField::doCommand(Command command)
{
    if (command == Command::InsertNewline)
        return false;
    setText(text().startsWith(QLatin1Char('A')) ? QStringLiteral("PM") : QStringLiteral("AM"));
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

void WTKARPercentTextField::textDidChange()
{
    const qint64 typed = WTKDateUnits::integerValue(text());
    m_oldValue = WTKTimeFieldRules::accumulate(m_oldValue, typed, m_minValue, m_maxValue);
    writeNumber(m_oldValue);
    setText(wtkPercentText(m_oldValue, m_suffix));
    if (hasFocus())
        selectAll();
}

bool WTKARPercentTextField::doCommand(Command command)
{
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
