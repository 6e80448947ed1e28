#include "WMEKWarningDocumentView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

WMEKWarningDocumentView::WMEKWarningDocumentView(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(32, 4, 8, 4);
    m_text->setWordWrap(true);
    row->addWidget(m_text);
    setFixedHeight(34);
}

void WMEKWarningDocumentView::setText(const QString &text)
{
    m_text->setText(text);
}

QString WMEKWarningDocumentView::text() const
{
    return m_text->text();
}

void WMEKWarningDocumentView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.95);
    QLinearGradient g(0, 0, 0, height());
    if (m_isWarning) {
        g.setColorAt(0, QColor(255, 236, 170));
        g.setColorAt(1, QColor(247, 211, 110));
    } else {
        g.setColorAt(0, QColor(222, 235, 252));
        g.setColorAt(1, QColor(190, 212, 243));
    }
    p.fillRect(rect(), g);
    p.setOpacity(1);
    p.fillRect(QRect(0, 0, width(), 1), m_isWarning ? QColor(205, 160, 50) : QColor(130, 160, 210));
    // The sign: a triangle with "!" or a disc with "i".
    const QRectF sign(9, height() / 2.0 - 8, 16, 16);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    if (m_isWarning) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 140, 0));
        p.drawPolygon(QPolygonF({ QPointF(sign.center().x(), sign.top()), sign.bottomRight(), sign.bottomLeft() }));
        p.setPen(Qt::white);
        p.drawText(sign.adjusted(0, 3, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 110, 200));
        p.drawEllipse(sign);
        p.setPen(Qt::white);
        p.drawText(sign, Qt::AlignCenter, QStringLiteral("i"));
    }
}
