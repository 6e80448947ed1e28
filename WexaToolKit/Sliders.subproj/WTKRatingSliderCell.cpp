#include "WTKRatingSliderCell.h"

#include "WTKControlValidationDelegate.h"

#include <QMetaMethod>
#include <QWidget>

#include <cmath>

int wtkSliderValueAtX(qreal x, const QRectF &reference)
{
    const qreal t = std::trunc((reference.width() - 65) / 2);
    const qreal f = reference.x() + t + 1;
    if (x < f)
        return 0;
    for (int value = 1; value <= 4; ++value) {
        if (x <= f + 13 * value)
            return value;
    }
    return 5;
}

std::optional<bool> wtkAskIsValidObject(WTKControlValidationDelegate *delegate, QWidget *control,
                                        const QVariant &value)
{
    if (!delegate)
        return std::nullopt;
    return delegate->control(control, value);
}

WTKRatingSliderCell::~WTKRatingSliderCell() = default;

bool WTKRatingSliderCell::startTracking(bool allowed, int row, int column)
{
    m_startTracking = allowed;
    m_currentRow = row;
    m_currentColumn = column;
    if (!allowed)
        return false;
    m_oldValue = m_value;
    m_hasOldValue = true;
    return true;
}

void WTKRatingSliderCell::restoreOldValue()
{
    if (m_hasOldValue)
        m_value = m_oldValue;
}

void WTKRatingSliderCell::finishTracking()
{
    m_hasOldValue = false;
    m_currentRow = -1;
    m_currentColumn = -1;
}

void WTKRatingSliderCell::validateOutsideTable(QWidget *control, WTKControlValidationDelegate *controlDelegate)
{
    const std::optional<bool> valid = wtkAskIsValidObject(controlDelegate, control, objectValue());
    if (!valid)
        return;
    if (!*valid) {
        restoreOldValue();
        return;
    }
    if (!m_action.isEmpty() && m_customTarget)
        QMetaObject::invokeMethod(m_customTarget, m_action.constData(), Qt::DirectConnection, Q_ARG(QWidget *, control));
}
