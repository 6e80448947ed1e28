#include "WTKComboBox.h"

#include "WTKComboBoxCell.h"
#include "WTKComboBoxDelegate.h"
#include "WTKTargetAction.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

WTKComboBox::WTKComboBox(QWidget *parent) : WTKComboBox(std::make_unique<WTKComboBoxCell>(), parent) {}

WTKComboBox::WTKComboBox(std::unique_ptr<WTKComboBoxCell> cell, QWidget *parent)
    : QLineEdit(parent), m_cell(std::move(cell)), m_ownDelegate(std::make_unique<WTKComboBoxDelegate>())
{
    setUp();
}

WTKComboBox::~WTKComboBox()
{
    // The pop-up window is a child of the field: it goes with it.
    m_cell->setControlView(nullptr);
}

void WTKComboBox::setUp()
{
    m_cell->setControlView(this);
    setMouseTracking(true);
    updateMargins();
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_editing) {
            m_editing = true;
            notifyTextObservers([this](WTKComboBoxDelegate *observer) { observer->textDidBeginEditing(this); });
        }
        notifyTextObservers([this](WTKComboBoxDelegate *observer) { observer->textDidChange(this); });
    });
}

void WTKComboBox::notifyTextObservers(const std::function<void(WTKComboBoxDelegate *)> &notify)
{
    // The own delegate hears every text change; a delegate set by the client
    // hears them too.
    notify(m_ownDelegate.get());
    if (m_delegate && m_delegate.data() != m_ownDelegate.get())
        notify(m_delegate.data());
}

void WTKComboBox::setDelegate(WTKComboBoxDelegate *delegate) { m_delegate = delegate; }

WTKComboBoxDelegate *WTKComboBox::delegate() const
{
    return m_delegate.data();
}

void WTKComboBox::setContentViewOfPopupWindow(QWidget *view) { m_cell->setContentViewOfPopupWindow(view); }
QWidget *WTKComboBox::contentViewOfPopupWindow() const { return m_cell->contentViewOfPopupWindow(); }
void WTKComboBox::setActionButtonEnabled(bool enabled) { m_cell->setActionButtonEnabled(enabled); }
void WTKComboBox::setActionButtonAction(const QByteArray &action) { m_cell->setActionButtonAction(action); }
void WTKComboBox::setActionButtonImage(const QImage &image) { m_cell->setActionButtonImage(image); }
void WTKComboBox::setActionButtonTarget(QObject *target) { m_cell->setActionButtonTarget(target); }
void WTKComboBox::setActionButtonToolTip(const QString &toolTip) { m_cell->setActionButtonToolTip(toolTip); }

bool WTKComboBox::sendAction()
{
    return wtkSendAction(m_target, m_action, this);
}

void WTKComboBox::moveDown() { m_cell->_openPopupWindow(); }
void WTKComboBox::_escapeRequired() { m_cell->_closePopupWindow(); }
void WTKComboBox::_insertTabRequired() { m_cell->_closePopupWindow(); }
bool WTKComboBox::_isPopupVisible() const { return m_cell->_isPopupWindowVisible(); }

void WTKComboBox::updateMargins()
{
    const QRectF text = wtkComboBoxTextRect(QRectF(rect()), m_cell->ACTIONBUTTON_WIDTH(), m_cell->BUTTON_WIDTH());
    setTextMargins(int(text.x()), 0, int(width() - text.right()), 0);
    update();
}

QByteArray WTKComboBox::selectorForKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down: return "moveDown:";
    case Qt::Key_Up: return "moveUp:";
    case Qt::Key_Tab: return "insertTab:";
    case Qt::Key_Backtab: return "insertBacktab:";
    case Qt::Key_Return:
    case Qt::Key_Enter: return "insertNewline:";
    case Qt::Key_Escape: return "cancelOperation:";
    case Qt::Key_Backspace: return "deleteBackward:";
    default: return QByteArray();
    }
}

bool WTKComboBox::doCommand(const QByteArray &selector, const QKeyEvent *event)
{
    return !selector.isEmpty() && m_delegate && m_delegate->doCommandBySelector(this, selector, event);
}

bool WTKComboBox::event(QEvent *event)
{
    // Tab never reaches keyPressEvent: the focus chain takes it first.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (doCommand(selectorForKey(key), key))
                return true;
            m_movement = WTKTabTextMovement;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QRectF area = m_cell->actionButtonToolTipRect();
        if (!m_cell->actionButtonToolTip().isEmpty() && area.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), m_cell->actionButtonToolTip(), this, area.toRect());
            return true;
        }
    }
    return QLineEdit::event(event);
}

void WTKComboBox::keyPressEvent(QKeyEvent *event)
{
    if (doCommand(selectorForKey(event), event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_movement = WTKReturnTextMovement;
    QLineEdit::keyPressEvent(event);
    if (m_movement == WTKReturnTextMovement && m_editing) {
        m_editing = false;
        notifyTextObservers([this](WTKComboBoxDelegate *observer) {
            observer->textDidEndEditing(this, WTKReturnTextMovement);
        });
    }
    m_movement = WTKOtherTextMovement;
}

void WTKComboBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    m_cell->drawButtons(painter, QRectF(rect()));
}

void WTKComboBox::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    m_cell->trackMouse(event, QRectF(rect()));
    QLineEdit::mousePressEvent(event);
}

void WTKComboBox::mouseMoveEvent(QMouseEvent *event)
{
    // The text cursor shows over the text only; the buttons keep the arrow.
    const QRectF text = wtkComboBoxTextRect(QRectF(rect()), m_cell->ACTIONBUTTON_WIDTH(), m_cell->BUTTON_WIDTH());
    setCursor(text.contains(event->position()) ? Qt::IBeamCursor : Qt::ArrowCursor);
    QLineEdit::mouseMoveEvent(event);
}

void WTKComboBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    updateMargins();
}

void WTKComboBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_editing) {
        m_editing = false;
        const int movement = m_movement;
        notifyTextObservers([this, movement](WTKComboBoxDelegate *observer) {
            observer->textDidEndEditing(this, movement);
        });
    }
    m_movement = WTKOtherTextMovement;
}

void WTKComboBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange) {
        if (!_isPopupVisible())
            m_cell->_changeMenuButtonWithMode(isEnabled() && isActiveWindow() ? 0 : -1);
    }
}
