#include "WTKCheckButton.h"

#include <QMouseEvent>
#include <QPainter>

WTKCheckButton::WTKCheckButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

WTKCheckButton::WTKCheckButton(const QString &title, QWidget *parent)
    : WTKCheckButton(parent)
{
    m_cell.setTextColor(Qt::white);
    m_cell.setFont(WTKButtonCellBase::systemFont(11));
    setTitle(title);
}

WTKCheckButton::~WTKCheckButton() = default;

void WTKCheckButton::setImageArray(const WTKSharedCheckImages &images)
{
    m_cell.setImageArray(images);
    update();
}

void WTKCheckButton::setPressedImageArray(const WTKSharedCheckImages &images)
{
    m_cell.setPressedImageArray(images);
    update();
}

void WTKCheckButton::setDisabledImageArray(const WTKSharedCheckImages &images)
{
    m_cell.setDisabledImageArray(images);
    update();
}

void WTKCheckButton::setColor(const QColor &color)
{
    m_cell.setColor(color);
    update();
}

void WTKCheckButton::setColoredButtonMode(int mode)
{
    m_cell.setColoredButtonMode(mode);
    update();
}

void WTKCheckButton::setState(int state)
{
    m_cell.setState(state);
    update();
}

void WTKCheckButton::setTitle(const QString &title)
{
    m_cell.setTitle(title);
    m_cell.setImagePosition(title.isEmpty() ? WTKImagePosition::ImageOnly : WTKImagePosition::ImageLeft);
    setText(title);
    update();
}

QSize WTKCheckButton::sizeHint() const
{
    const QSize box = m_cell.imageSize().expandedTo(QSize(10, 10));
    if (m_cell.title().isEmpty())
        return box + QSize(4, 4);
    return QSize(box.width() + 8 + QFontMetrics(m_cell.font()).horizontalAdvance(m_cell.title()),
                 std::max(box.height(), QFontMetrics(m_cell.font()).height()) + 4);
}

void WTKCheckButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_cell.draw(painter, rect(), WTKCellDrawContext::forWidget(this));
}

void WTKCheckButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    setDown(true);
    m_cell.setHighlighted(true);
    update();
}

void WTKCheckButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isDown()) {
        event->ignore();
        return;
    }
    setDown(false);
    m_cell.setHighlighted(false);
    update();
    if (!rect().contains(event->position().toPoint()))
        return;
    m_cell.setState(m_cell.nextState());
    emit stateChanged(m_cell.state());
    emit clicked(m_cell.state() != WTKOffState);
}

void WTKCheckButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        m_cell.setEnabled(isEnabled());
    QAbstractButton::changeEvent(event);
}
