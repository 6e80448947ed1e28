#include "WTKComboBoxCell.h"

#include "WTKComboBox.h"
#include "WTKFieldArtwork.h"
#include "WTKStatusWindow.h"
#include "WTKTargetAction.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

const QString WTKComboBoxCell::willPopUpNotification = QStringLiteral("NSComboBoxWillPopUpNotification");

WTKComboBoxZone wtkComboBoxZoneAt(qreal x, const QRectF &frame, qreal actionWidth, qreal buttonWidth)
{
    if (actionWidth > 0 && x >= frame.x() && x < frame.x() + actionWidth)
        return WTKComboBoxZone::Action;
    if (x >= frame.right() - buttonWidth && x <= frame.right())
        return WTKComboBoxZone::Menu;
    return WTKComboBoxZone::Text;
}

QRectF wtkComboBoxTextRect(const QRectF &bounds, qreal actionWidth, qreal buttonWidth)
{
    return QRectF(bounds.x() + actionWidth, bounds.y(), bounds.width() - actionWidth - buttonWidth, bounds.height());
}

QPoint wtkComboBoxPopupOrigin(const QPoint &fieldTopLeft, int fieldHeight)
{
    return QPoint(fieldTopLeft.x() + 1, fieldTopLeft.y() + fieldHeight + 1);
}

WTKComboBoxCell::WTKComboBoxCell(QObject *parent) : QObject(parent)
{
    _changeMenuButtonWithMode(0);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, willPopUpNotification, nullptr,
        [this](const platform::Notification &notification) { _onResignKey(notification.sender); });
}

WTKComboBoxCell::~WTKComboBoxCell()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
    // A pop-up made without a control has no owner but the cell.
    if (m_menuWindow && !m_menuWindow->parent())
        delete m_menuWindow;
}

WTKComboBox *WTKComboBoxCell::controlView() const
{
    return m_control;
}

void WTKComboBoxCell::setControlView(WTKComboBox *control)
{
    m_control = control;
}

qreal WTKComboBoxCell::BUTTON_WIDTH() const
{
    return m_controlSize == WTKControlSize::Regular ? 19 : 12;
}

qreal WTKComboBoxCell::BUTTON_HEIGHT() const
{
    return m_controlSize == WTKControlSize::Regular ? 24 : 21;
}

void WTKComboBoxCell::setContentViewOfPopupWindow(QWidget *view)
{
    if (!view)
        return;
    if (!m_menuWindow)
        _setupWindow();
    m_menuWindow->setContentView(view);
}

WTKStatusWindow *WTKComboBoxCell::menuWindow() const
{
    return m_menuWindow;
}

QWidget *WTKComboBoxCell::contentViewOfPopupWindow() const
{
    return m_menuWindow ? m_menuWindow->contentView() : nullptr;
}

void WTKComboBoxCell::_setupActionButton()
{
    m_actionImage = WTKFieldArtwork::toolkitImage(QStringLiteral("info"));
}

void WTKComboBoxCell::setActionButtonEnabled(bool enabled)
{
    if (!m_actionButtonMade) {
        m_actionButtonMade = true;
        _setupActionButton();
    }
    m_actionButtonEnabled = enabled;
    if (m_control)
        m_control->updateMargins();
}

void WTKComboBoxCell::setActionButtonAction(const QByteArray &action)
{
    if (!m_actionButtonMade) {
        m_actionButtonMade = true;
        _setupActionButton();
    }
    m_action = action;
}

void WTKComboBoxCell::setActionButtonTarget(QObject *target)
{
    if (!m_actionButtonMade) {
        m_actionButtonMade = true;
        _setupActionButton();
    }
    m_actionTarget = target;
}

void WTKComboBoxCell::setActionButtonImage(const QImage &image)
{
    if (!m_actionButtonMade) {
        m_actionButtonMade = true;
        _setupActionButton();
    }
    m_actionImage = image;
    if (m_control)
        m_control->update();
}

void WTKComboBoxCell::setActionButtonToolTip(const QString &toolTip)
{
    // One tooltip rectangle, over the action button as it is now.
    m_actionButtonToolTip = toolTip;
    m_toolTipRect = QRectF(0, 0, ACTIONBUTTON_WIDTH(), ACTIONBUTTON_HEIGHT());
}

void WTKComboBoxCell::_changeMenuButtonWithMode(qint64 mode)
{
    m_mode = mode;
    const QImage off = WTKFieldArtwork::toolkitImage(QStringLiteral("combobox_off"));
    const QImage on = WTKFieldArtwork::toolkitImage(QStringLiteral("combobox_on"));
    if (mode == 1) {
        m_menuImage = on;
        m_menuAlternateImage = off;
    } else if (mode == 0) {
        m_menuImage = off;
        m_menuAlternateImage = on;
    } else {
        m_menuImage = off;
    }
    if (m_control)
        m_control->update();
}

void WTKComboBoxCell::_updateThemeColor()
{
    _changeMenuButtonWithMode(m_mode);
}

void WTKComboBoxCell::_setupWindow()
{
    const int width = m_control ? m_control->width() : 100;
    auto *window = new WTKStatusWindow(QRect(0, 0, width, 100));
    window->setHidesOnDeactivate(true);
    window->setCanBeMoved(false);
    window->setDelegate(this);
    if (m_control)
        window->attachToWidget(m_control);
    m_menuWindow = window;
}

bool WTKComboBoxCell::_isPopupWindowVisible() const
{
    return m_menuWindow && m_menuWindow->isVisible();
}

void WTKComboBoxCell::placePopup()
{
    if (!m_menuWindow || !m_control)
        return;
    m_menuWindow->move(wtkComboBoxPopupOrigin(m_control->mapToGlobal(QPoint(0, 0)), m_control->height()));
}

void WTKComboBoxCell::showPopup()
{
    m_menuWindow->show();
    m_menuWindow->raise();
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void WTKComboBoxCell::hidePopup()
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    if (m_menuWindow)
        m_menuWindow->hide();
}

void WTKComboBoxCell::_openPopupWindow()
{
    if (_isPopupWindowVisible())
        return;
    if (!m_menuWindow)
        _setupWindow();
    platform::NotificationCenter::defaultCenter().postNotification(willPopUpNotification, this,
                                                                  QVariant::fromValue<QObject *>(this));
    placePopup();
    _changeMenuButtonWithMode(1);
    showPopup();
}

void WTKComboBoxCell::_closePopupWindow()
{
    if (!_isPopupWindowVisible())
        return;
    _changeMenuButtonWithMode(0);
    hidePopup();
    if (m_control) {
        m_control->activateWindow();
        m_control->window()->raise();
        m_control->setFocus(Qt::OtherFocusReason);
    }
}

void WTKComboBoxCell::_popupWindow()
{
    if (!m_menuWindow)
        _setupWindow();
    if (_isPopupWindowVisible())
        _closePopupWindow();
    else
        _openPopupWindow();
}

void WTKComboBoxCell::_popupWindowActivated(const QRectF &)
{
    if (!m_menuWindow)
        _setupWindow();
    if (!m_menuWindow)
        return;
    placePopup();
    if (_isPopupWindowVisible()) {
        _changeMenuButtonWithMode(0);
        hidePopup();
        if (m_control)
            m_control->setFocus(Qt::OtherFocusReason);
    } else {
        platform::NotificationCenter::defaultCenter().postNotification(willPopUpNotification, this,
                                                                      QVariant::fromValue<QObject *>(this));
        _changeMenuButtonWithMode(1);
        showPopup();
    }
}

void WTKComboBoxCell::_escapeKeyPressed()
{
    _closePopupWindow();
}

bool WTKComboBoxCell::isControlActive() const
{
    return m_control && m_control->isEnabled() && m_control->isActiveWindow();
}

void WTKComboBoxCell::_onResignKey(const void *sender)
{
    if (sender == this)
        return;
    _changeMenuButtonWithMode(m_control && m_control->isEnabled() ? 0 : -1);
    hidePopup();
}

bool WTKComboBoxCell::eventFilter(QObject *watched, QEvent *event)
{
    // A press anywhere but in the pop-up, or on the menu button (which
    // toggles the pop-up itself), closes the pop-up.
    if (event->type() == QEvent::MouseButtonPress && _isPopupWindowVisible()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && widget && widget->isWidgetType()) {
            const bool inPopup = widget == m_menuWindow || m_menuWindow->isAncestorOf(widget);
            bool onMenuButton = false;
            if (widget == m_control) {
                onMenuButton = wtkComboBoxZoneAt(mouse->position().x(), QRectF(m_control->rect()),
                                                 ACTIONBUTTON_WIDTH(), BUTTON_WIDTH())
                               == WTKComboBoxZone::Menu;
            }
            if (!inPopup && !onMenuButton) {
                _changeMenuButtonWithMode(isControlActive() ? 0 : -1);
                hidePopup();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void WTKComboBoxCell::sendActionButtonAction()
{
    wtkSendAction(m_actionTarget, m_action, this);
}

bool WTKComboBoxCell::trackMouse(QMouseEvent *event, const QRectF &frame)
{
    if (!event || !m_control)
        return false;
    // One delivery of an event is handled once.
    if (event == m_lastEvent && event->timestamp() == m_lastEventTime)
        return false;
    m_lastEvent = event;
    m_lastEventTime = event->timestamp();
    if (!m_control->isEnabled() || event->button() != Qt::LeftButton)
        return false;
    switch (wtkComboBoxZoneAt(event->position().x(), frame, ACTIONBUTTON_WIDTH(), BUTTON_WIDTH())) {
    case WTKComboBoxZone::Action:
        sendActionButtonAction();
        return true;
    case WTKComboBoxZone::Menu:
        _popupWindowActivated(frame);
        return true;
    case WTKComboBoxZone::Text:
        break;
    }
    return false;
}

void WTKComboBoxCell::drawButtons(QPainter &painter, const QRectF &frame) const
{
    const qreal bw = BUTTON_WIDTH();
    const qreal aw = ACTIONBUTTON_WIDTH();
    auto drawCentred = [&painter](const QImage &image, const QRectF &box) {
        if (image.isNull())
            return;
        const QSizeF size = image.size().scaled(box.size().toSize(), Qt::KeepAspectRatio);
        const QSizeF shown = image.width() <= box.width() && image.height() <= box.height() ? QSizeF(image.size()) : size;
        const QRectF target(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2,
                            shown.width(), shown.height());
        painter.drawImage(target, image);
    };
    if (m_actionButtonEnabled)
        drawCentred(m_actionImage, QRectF(frame.x(), frame.y(), aw, frame.height()));
    drawCentred(m_menuImage, QRectF(frame.right() - bw, frame.y(), bw, frame.height()));
}
