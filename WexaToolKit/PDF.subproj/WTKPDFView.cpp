#include "WTKPDFView.h"

#include "platform/foundation/LocalizedString.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>

WTKPDFView::WTKPDFView(QWidget *parent)
    : WTKImagePDFView(parent)
{
}

WTKPDFView::~WTKPDFView() = default;

void WTKPDFView::defineSlider(QSlider *slider)
{
    m_zoomSlider = slider;
    if (!slider)
        return;
    slider->setTracking(true);
    slider->setRange(1 * kSliderScale, 5 * kSliderScale);
    slider->setValue(1 * kSliderScale);
    connect(slider, &QSlider::valueChanged, this, &WTKPDFView::sliderActivated);
}

void WTKPDFView::defineCounterStepper(QSpinBox *stepper)
{
    m_pageStepper = stepper;
    if (stepper)
        connect(stepper, &QSpinBox::valueChanged, this, &WTKPDFView::counterStepperActivated);
}

void WTKPDFView::defineCounterTextField(QLineEdit *field)
{
    m_pageTextField = field;
    if (field)
        connect(field, &QLineEdit::returnPressed, this, &WTKPDFView::counterTextFieldActivated);
}

void WTKPDFView::defineTotalCounterTextField(QLabel *field)
{
    m_totalPageTextField = field;
}

void WTKPDFView::definePageProgressIndicator(QProgressBar *indicator)
{
    m_pageProgressIndicator = indicator;
}

int WTKPDFView::loadImageFromData(const QByteArray &data)
{
    const int count = WTKImagePDFView::loadImageFromData(data);
    if (count > 0) {
        if (m_pageStepper) {
            const QSignalBlocker blocker(m_pageStepper);
            m_pageStepper->setRange(1, count);
            m_pageStepper->setValue(1);
        }
        if (m_pageTextField)
            m_pageTextField->setText(QStringLiteral("1"));
        if (m_totalPageTextField)
            m_totalPageTextField->setText(
                platform::localizedString(QStringLiteral("of %d"), QStringLiteral("WTKStrings"))
                    .replace(QLatin1String("%d"), QString::number(count)));
        if (m_pageTextField)
            counterTextFieldActivated();
        else
            setCurrentPageIndex(1);
    }
    sliderActivated();
    return count;
}

void WTKPDFView::updateSlider()
{
    sliderActivated();
}

void WTKPDFView::sliderActivated()
{
    const double zoom = m_zoomSlider ? double(m_zoomSlider->value()) / kSliderScale : scale();
    setScale(zoom);
    update();
}

void WTKPDFView::counterStepperActivated()
{
    if (!m_pageStepper)
        return;
    const int page = m_pageStepper->value();
    if (m_pageTextField)
        m_pageTextField->setText(QString::number(page));
    setCurrentPageIndex(page);
    update();
}

void WTKPDFView::counterTextFieldActivated()
{
    if (!m_pageTextField)
        return;
    bool ok = false;
    const int typed = m_pageTextField->text().trimmed().toInt(&ok);
    const int minimum = m_pageStepper ? m_pageStepper->minimum() : 1;
    const int maximum = m_pageStepper ? m_pageStepper->maximum() : pageCount();
    int page = 1;
    if (ok && typed >= minimum && typed <= maximum)
        page = typed;
    else if (ok && m_clampsTypedPage)
        page = std::clamp(typed, minimum, std::max(minimum, maximum));
    m_pageTextField->setText(QString::number(page));
    if (m_pageStepper) {
        const QSignalBlocker blocker(m_pageStepper);
        m_pageStepper->setValue(page);
    }
    setCurrentPageIndex(page);
    update();
}
