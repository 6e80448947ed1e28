#include "WTKActionTextField.h"

#include "WTKActionTextFieldCell.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

WTKActionTextField::WTKActionTextField(QWidget *parent)
    : QLineEdit(parent), m_cell(std::make_unique<WTKActionTextFieldCell>())
{
    m_cell->m_view = this;
    connect(m_cell.get(), &WTKActionTextFieldCell::needsLayout, this, &WTKActionTextField::layOut);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now == this)
            m_focusBeforeClick = old;
    });
    // The cursor follows the pointer over the buttons and the text.
    setMouseTracking(true);
    layOut();
}

WTKActionTextField::~WTKActionTextField() = default;

void WTKActionTextField::setLeftActionButtonEnabled(bool enabled) { m_cell->setLeftActionButtonEnabled(enabled); }
void WTKActionTextField::setLeftActionButtonAction(const QByteArray &action) { m_cell->setLeftActionButtonAction(action); }
void WTKActionTextField::setLeftActionButtonTarget(QObject *target) { m_cell->setLeftActionButtonTarget(target); }
void WTKActionTextField::setLeftActionButtonImage(const QImage &image) { m_cell->setLeftActionButtonImage(image); }
void WTKActionTextField::setLeftActionButtonAlternateImage(const QImage &image) { m_cell->setLeftActionButtonAlternateImage(image); }
void WTKActionTextField::setLeftActionButtonToolTip(const QString &toolTip) { m_cell->setLeftActionButtonToolTip(toolTip); }
void WTKActionTextField::setRightActionButtonEnabled(bool enabled) { m_cell->setRightActionButtonEnabled(enabled); }
void WTKActionTextField::setRightActionButtonAction(const QByteArray &action) { m_cell->setRightActionButtonAction(action); }
void WTKActionTextField::setRightActionButtonTarget(QObject *target) { m_cell->setRightActionButtonTarget(target); }
void WTKActionTextField::setRightActionButtonImage(const QImage &image) { m_cell->setRightActionButtonImage(image); }
void WTKActionTextField::setRightActionButtonAlternateImage(const QImage &image) { m_cell->setRightActionButtonAlternateImage(image); }
void WTKActionTextField::setRightActionButtonToolTip(const QString &toolTip) { m_cell->setRightActionButtonToolTip(toolTip); }

void WTKActionTextField::setExampleString(const QString &example)
{
    // A null string keeps the placeholder; an empty one removes it.
    if (!example.isNull())
        m_cell->setExampleString(example);
}
QString WTKActionTextField::exampleString() const { return m_cell->exampleString(); }

void WTKActionTextField::layOut()
{
    const QRectF bounds(rect());
    const QRectF text = wtkActionFieldTextRect(bounds, m_cell->layout(alignment() & Qt::AlignHCenter));
    setTextMargins(int(text.x() - bounds.x()), 0, int(bounds.right() - text.right()), 0);
    update();
}

bool WTKActionTextField::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (!m_cell->toolTip().isEmpty() && m_cell->toolTipRect().contains(help->pos())) {
            QToolTip::showText(help->globalPos(), m_cell->toolTip(), this, m_cell->toolTipRect().toRect());
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void WTKActionTextField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    m_cell->draw(painter, QRectF(rect()), alignment() & Qt::AlignHCenter, text(), font());
}

void WTKActionTextField::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled() && event->button() == Qt::LeftButton) {
        const int hit = m_cell->buttonAt(event->position(), QRectF(rect()));
        if (hit >= 0) {
            // A button click acts (the right one only when enabled) and never
            // places the insertion point. The left button shows itself
            // pressed while it is held.
            if (hit == WTKActionTextFieldCell::Left) {
                m_cell->setLeftButtonHighlighted(true);
                repaint();
            }
            m_cell->sendAction(WTKActionTextFieldCell::Side(hit));
            event->accept();
            // The press gave the field the focus before it got here: hand it
            // back, so a button click places no insertion point.
            if (m_focusFromClick) {
                m_restoringFocus = true;
                if (m_focusBeforeClick)
                    m_focusBeforeClick->setFocus(Qt::OtherFocusReason);
                else
                    clearFocus();
                m_restoringFocus = false;
            }
            return;
        }
    }
    QLineEdit::mousePressEvent(event);
}

void WTKActionTextField::mouseMoveEvent(QMouseEvent *event)
{
    updateCursor(event->position());
    QLineEdit::mouseMoveEvent(event);
}

void WTKActionTextField::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_cell->isLeftButtonHighlighted()) {
        m_cell->setLeftButtonHighlighted(false);
        update();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void WTKActionTextField::updateCursor(const QPointF &point)
{
    const QRectF text = wtkActionFieldCursorRect(QRectF(rect()), m_cell->LEFT_BUTTON_WIDTH(), m_cell->RIGHT_BUTTON_WIDTH());
    setCursor(text.contains(point) ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void WTKActionTextField::focusInEvent(QFocusEvent *event)
{
    m_focusFromClick = event->reason() == Qt::MouseFocusReason;
    m_cell->setHasFocus(true);
    QLineEdit::focusInEvent(event);
}

void WTKActionTextField::focusOutEvent(QFocusEvent *event)
{
    m_focusFromClick = false;
    // Another window coming to the front does not end the editing: the
    // field keeps its focus state (and hides its placeholder) until the
    // focus really moves on.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_cell->setHasFocus(false);
    QLineEdit::focusOutEvent(event);
}

void WTKActionTextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    layOut();
}
