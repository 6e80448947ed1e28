#include "WMEKDocumentBgView.h"

#include <QLinearGradient>
#include <QPainter>

WMEKDocumentBgView::WMEKDocumentBgView(QWidget *parent)
    : QWidget(parent)
{
}

int WMEKDocumentBgView::headerBandHeight(bool hasTemplate, bool massMailing)
{
    return hasTemplate ? 64 : massMailing ? 81 : 143;
}

void WMEKDocumentBgView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int band = headerBandHeight(m_hasTemplate, m_massMailing) + (m_hasTemplate ? 0 : m_extraBandHeight);
    const int w = width();
    p.fillRect(rect(), Qt::white);
    // Top-down coordinates: the band runs from 0 to its lower edge `band`.
    QLinearGradient gradient(0, band, 0, 0);
    gradient.setColorAt(0, QColor(207, 207, 207));
    gradient.setColorAt(1, QColor(235, 235, 235));
    p.fillRect(QRect(0, 0, w, band), gradient);
    const QColor lightGrey(170, 170, 170);
    p.fillRect(QRect(0, band - 1, w, 1), lightGrey);
    if (m_hasTemplate) {
        p.fillRect(QRect(0, band - 26, w, 1), lightGrey);
        p.fillRect(QRect(0, band - 25, w, 1), QColor(234, 234, 234));
    } else {
        p.fillRect(QRect(0, band - 22, w, 21), QColor(232, 232, 232));
        p.fillRect(QRect(0, band - 22, w, 1), lightGrey);
        p.fillRect(QRect(0, band - 21, w, 1), QColor(234, 234, 234));
    }
}
