#pragma once

#include "WTKPDFView.h"

class QAbstractButton;
class QCheckBox;
class QToolButton;

// The preview of the contact print window: the toolkit's PDF view with an
// envelope toolbar over it (where the envelope lies on the sheet, whether
// the sheet is shown, and the two quarter-turn buttons), shown while the
// pointer is over the view when the owner allows it. Toolbar changes are
// announced by somethingChanged.
class WABKPDFView : public WTKPDFView
{
    Q_OBJECT
public:
    explicit WABKPDFView(QWidget *parent = nullptr);

    void setAllowsToolbar(bool allows);
    bool allowsToolbar() const { return m_allowsToolbar; }

    QToolButton *leftModeButton() const { return m_left; }
    QToolButton *middleModeButton() const { return m_middle; }
    QToolButton *rightModeButton() const { return m_right; }
    // The paper-reference switch: the three position buttons work only while it is on.
    QAbstractButton *modeButton() const;
    // The quarter-turn buttons announce a change until an owner re-aims
    // them (disconnecting them from the view and connecting its own slots).
    QToolButton *rotateCWButton() const { return m_cw; }
    QToolButton *rotateCCWButton() const { return m_ccw; }
    // The bar's panel in a view of that size: across the bottom.
    static QRect toolbarFrame(const QSize &view);
    // 0 left, 1 middle, 2 right; -1 when none is on.
    int paperPosition() const;
    void setPaperPosition(int position);

Q_SIGNALS:
    // Posted as "WABKPDFViewSomethingChangedNotification".
    void somethingChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Posts the notification and emits somethingChanged.
    void announceChange();
    void layoutToolbar();
    QWidget *m_toolbar = nullptr;
    QToolButton *m_left = nullptr, *m_middle = nullptr, *m_right = nullptr, *m_cw = nullptr, *m_ccw = nullptr;
    QCheckBox *m_mode = nullptr;
    bool m_allowsToolbar = false;
};

// "WABKPDFViewSomethingChangedNotification"
extern const QString WABKPDFViewSomethingChangedNotification;
