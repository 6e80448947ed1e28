#pragma once

#include "WTKButtonCellBase.h"
#include "WTKStatusWindowDelegate.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QMouseEvent;
class QPainter;
class WTKComboBox;
class WTKStatusWindow;

// Where a click on a combo box falls.
enum class WTKComboBoxZone { Text, Action, Menu };

// The zone of a horizontal position in a field frame: the action button is
// the first actionWidth points, the menu button the last buttonWidth points.
WTKComboBoxZone wtkComboBoxZoneAt(qreal x, const QRectF &frame, qreal actionWidth, qreal buttonWidth);
// The rectangle of the text: the bounds less the action button at the left
// and the menu button at the right.
QRectF wtkComboBoxTextRect(const QRectF &bounds, qreal actionWidth, qreal buttonWidth);
// Where the pop-up goes: hanging under the field, one point right and one
// point down (global coordinates).
QPoint wtkComboBoxPopupOrigin(const QPoint &fieldTopLeft, int fieldHeight);

// The behaviour of a combo box: its drop-down and action buttons, their
// metrics, and the pop-up window under the field (a WTKStatusWindow, made on
// first need and kept). Subclasses change the metrics, the images and the
// pop-up's content.
//
// The menu button's mode is 1 while the pop-up is open, 0 when it is closed
// and -1 while the control is inactive (disabled, or its window inactive).
// Opening one combo box's pop-up closes every other (the notification
// "NSComboBoxWillPopUpNotification", which anybody may post), and a press
// anywhere but in the pop-up or on the menu button closes it.
class WTKComboBoxCell : public QObject, public WTKStatusWindowDelegate
{
    Q_OBJECT

public:
    static const QString willPopUpNotification; // "NSComboBoxWillPopUpNotification"

    explicit WTKComboBoxCell(QObject *parent = nullptr);
    ~WTKComboBoxCell() override;

    WTKComboBox *controlView() const;
    // Set by the control that shows the cell.
    virtual void setControlView(WTKComboBox *control);

    void setControlSize(WTKControlSize size) { m_controlSize = size; }
    WTKControlSize controlSize() const { return m_controlSize; }

    // Sizes of the buttons; subclasses may answer others.
    virtual qreal BUTTON_WIDTH() const;
    virtual qreal BUTTON_HEIGHT() const;
    qreal ACTIONBUTTON_WIDTH() const { return m_actionButtonEnabled ? 20 : 0; }
    qreal ACTIONBUTTON_HEIGHT() const { return m_actionButtonEnabled ? BUTTON_HEIGHT() : 0; }

    // The pop-up's content; a null view is ignored. The pop-up takes the
    // view's size.
    void setContentViewOfPopupWindow(QWidget *view);
    QWidget *contentViewOfPopupWindow() const;
    WTKStatusWindow *menuWindow() const;

    // The action button inside the field at the left, made on first use.
    void setActionButtonEnabled(bool enabled);
    bool actionButtonEnabled() const { return m_actionButtonEnabled; }
    // The action is a method of the target called with the cell as its
    // QObject * argument when it takes one.
    void setActionButtonAction(const QByteArray &action);
    void setActionButtonTarget(QObject *target);
    void setActionButtonImage(const QImage &image);
    QImage actionButtonImage() const { return m_actionImage; }
    void setActionButtonToolTip(const QString &toolTip);
    QString actionButtonToolTip() const { return m_actionButtonToolTip; }
    // Where the action button's tooltip applies, in the control's coordinates.
    QRectF actionButtonToolTipRect() const { return m_toolTipRect; }

    qint64 mode() const { return m_mode; }
    // The menu button's two images for the present mode.
    QImage menuButtonImage() const { return m_menuImage; }
    QImage menuButtonAlternateImage() const { return m_menuAlternateImage; }

    // Pop-up control.
    virtual void _openPopupWindow();
    virtual void _closePopupWindow();
    void _popupWindow(); // toggles
    void _popupWindowActivated(const QRectF &frame);
    bool _isPopupWindowVisible() const;
    virtual void _setupWindow();
    virtual void _changeMenuButtonWithMode(qint64 mode);
    void _updateThemeColor();

    // Draws the buttons over the field (the field draws its text itself).
    virtual void drawButtons(QPainter &painter, const QRectF &frame) const;

    // A mouse event on the control: the action zone sends the action, the
    // menu zone toggles the pop-up. The same event is handled once only.
    // Answers whether the click belonged to a button.
    bool trackMouse(QMouseEvent *event, const QRectF &frame);

public Q_SLOTS:
    // Escape pressed in the pop-up window.
    void _escapeKeyPressed() override;

protected:
    virtual void _setupActionButton();
    // Places the pop-up under the field.
    void placePopup();
    // Orders the pop-up front without taking the focus from the field.
    void showPopup();
    void hidePopup();
    // Another pop-up is about to open, or the control lost its window.
    void _onResignKey(const void *sender);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void sendActionButtonAction();
    bool isControlActive() const;

    QImage m_menuImage;
    QImage m_menuAlternateImage;

private:
    QPointer<WTKComboBox> m_control;
    QPointer<WTKStatusWindow> m_menuWindow;
    QString m_actionButtonToolTip;
    QRectF m_toolTipRect;
    QImage m_actionImage;
    QPointer<QObject> m_actionTarget;
    QByteArray m_action;
    qint64 m_mode = 0;
    bool m_actionButtonEnabled = false;
    bool m_actionButtonMade = false;
    bool m_filtering = false;
    // The last event tracked: its address and time, so one delivery is
    // handled once.
    const void *m_lastEvent = nullptr;
    quint64 m_lastEventTime = 0;
    WTKControlSize m_controlSize = WTKControlSize::Regular;
};
