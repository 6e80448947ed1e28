#include "WCLKPageStepper.h"

#include "WCLKPrintPageSettings.h"

#include <algorithm>
#include <limits>

WCLKPageStepper::WCLKPageStepper(QWidget *parent)
    : QSpinBox(parent)
{
}

void WCLKPageStepper::setFirstPageWhenOutside(bool first)
{
    m_firstWhenOutside = first;
}

bool WCLKPageStepper::firstPageWhenOutside() const
{
    return m_firstWhenOutside;
}

int WCLKPageStepper::pageForTypedNumber(int typed) const
{
    // The range is 1 .. the page count (1 without pages).
    return WCLKTypedPage(typed, maximum(), m_firstWhenOutside);
}

QValidator::State WCLKPageStepper::validate(QString &input, int &) const
{
    // Any whole number may be typed, also 0, a negative one or one beyond
    // the last page: the number is brought to a page when it is taken.
    const QString digits = input.trimmed();
    if (digits.isEmpty() || digits == QLatin1String("-"))
        return QValidator::Intermediate;
    bool ok = false;
    digits.toLongLong(&ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

int WCLKPageStepper::valueFromText(const QString &text) const
{
    bool ok = false;
    const qlonglong typed = text.trimmed().toLongLong(&ok);
    if (!ok)
        return value();
    return pageForTypedNumber(int(std::clamp<qlonglong>(typed, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max())));
}
