#pragma once

#include "WTKImagePDFView.h"

#include <QPointer>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>

// The page preview wired to its controls: a zoom slider, a page stepper, a
// page-number field and a field with the total number of pages. Every
// control is optional; the view does not own them.
class WTKPDFView : public WTKImagePDFView
{
    Q_OBJECT
public:
    // The zoom slider works in hundredths: 100 is zoom 1, 500 zoom 5.
    static constexpr int kSliderScale = 100;

    explicit WTKPDFView(QWidget *parent = nullptr);
    ~WTKPDFView() override;

    // The slider becomes continuous, ranges over zoom 1 to 5 and starts at 1.
    void defineSlider(QSlider *slider);
    void defineCounterStepper(QSpinBox *stepper);
    void defineCounterTextField(QLineEdit *field);
    void defineTotalCounterTextField(QLabel *field);
    void definePageProgressIndicator(QProgressBar *indicator);

    // Loads as the image view does; with pages, the stepper ranges from 1
    // to the page count at 1, the page field shows "1", the total field
    // "of <count>", the first page shows and the slider's zoom applies.
    int loadImageFromData(const QByteArray &data) override;

    // Applies the slider's zoom again.
    void updateSlider();

    QSlider *zoomSlider() const { return m_zoomSlider; }
    QSpinBox *pageStepper() const { return m_pageStepper; }
    QLineEdit *pageTextField() const { return m_pageTextField; }
    QLabel *totalPageTextField() const { return m_totalPageTextField; }

public Q_SLOTS:
    void sliderActivated();
    void counterStepperActivated();
    // A page number typed outside the stepper's range shows page 1, or the
    // nearest end of the range when the view clamps typed pages.
    void counterTextFieldActivated();

public:
    void setClampsTypedPage(bool clamps) { m_clampsTypedPage = clamps; }
    bool clampsTypedPage() const { return m_clampsTypedPage; }

private:
    QPointer<QSlider> m_zoomSlider;
    QPointer<QSpinBox> m_pageStepper;
    QPointer<QLineEdit> m_pageTextField;
    QPointer<QLabel> m_totalPageTextField;
    QPointer<QProgressBar> m_pageProgressIndicator;
    bool m_clampsTypedPage = false;
};
