#pragma once

#include "WCLKQuickPopupPlacement.h"

#include <QObject>
#include <QPointer>

class QWidget;
class WCLKEventQuickView;
class WCLKFadeWindow;

// Shows a pane (the day's list, supplied by the host) in the dark day popup
// next to a point of a view; the window is made once and reused.
class WCLKEventQuickController : public QObject
{
    Q_OBJECT

public:
    explicit WCLKEventQuickController(QWidget *pane, QObject *parent = nullptr);
    ~WCLKEventQuickController() override;

    // `point` in the coordinates of `view`.
    void showStatusWindow(QWidget *view, QPoint point);
    WCLKFadeWindow *window() const { return m_window; }
    WCLKEventQuickView *quickView() const { return m_view; }
    const WCLKQuickPopupPlacement &lastPlacement() const { return m_placement; }

Q_SIGNALS:
    void windowWillClose();

private:
    void build();

    QPointer<QWidget> m_pane;
    WCLKFadeWindow *m_window = nullptr;
    WCLKEventQuickView *m_view = nullptr;
    WCLKQuickPopupPlacement m_placement;
};
