#include "WCMKEmailBodyTextRowView.h"

#include <QLabel>

WCMKEmailBodyTextRowView::WCMKEmailBodyTextRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
    m_body = new QLabel(this);
    m_body->setGeometry(5, 0, frame.width() - 10, 20);
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_body->setTextFormat(Qt::AutoText);
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(11);
    m_body->setFont(font);
    setRightControl(m_body);
}

QString WCMKEmailBodyTextRowView::text() const
{
    return m_body->text();
}

int WCMKEmailBodyTextRowView::fitBody(int rowWidth)
{
    const int w = qMax(1, rowWidth - 10);
    const int h = m_body->text().isEmpty() ? m_body->height() : m_body->heightForWidth(w);
    m_body->setGeometry(5, 0, w, qMax(h, 1));
    return m_body->height();
}

void WCMKEmailBodyTextRowView::setAttributedString(const QString &text)
{
    m_body->setText(text);
    fitBody(width());
    adjustFrameUsingRightControl();
}

void WCMKEmailBodyTextRowView::adjustFrameUsingRightControl()
{
    setHeightKeepingTop(m_body->height());
}

void WCMKEmailBodyTextRowView::setMaxWidth(qreal width)
{
    resize(int(width), height());
    if (!m_body->text().isEmpty())
        setHeightKeepingTop(fitBody(int(width)), false);
}
