#include "WABProjectMessageTextField.h"

#include "WTKImageTextCell.h"

#include <QPainter>

WABProjectMessageTextField::WABProjectMessageTextField(QWidget *parent)
    : QWidget(parent), m_cell(std::make_unique<WTKImageTextCell>())
{
    QFont small = font();
    small.setPointSizeF(11);
    setFont(small);
    m_cell->setFont(small);
}

WABProjectMessageTextField::~WABProjectMessageTextField() = default;

QString WABProjectMessageTextField::text() const { return m_cell->stringValue(); }

void WABProjectMessageTextField::setText(const QString &text)
{
    m_cell->setStringValue(text);
    update();
}

QImage WABProjectMessageTextField::image() const { return m_cell->image(); }

void WABProjectMessageTextField::setImage(const QImage &image)
{
    m_cell->setImage(image);
    update();
}

void WABProjectMessageTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_cell->setTextColor(palette().color(QPalette::WindowText));
    m_cell->draw(painter, rect(), WTKImageTextDrawContext::forWidget(this));
}
