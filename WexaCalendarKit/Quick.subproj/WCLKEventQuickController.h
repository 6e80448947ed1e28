#pragma once

#include "WCLKEventQuickOwner.h"
#include "WCLKQuickPopupPlacement.h"

#include <QObject>
#include <QPointer>

class QAbstractAnimation;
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

    // The browser the popup belongs to (not owned), and the context of the
    // records it shows: the owner's, none without an owner.
    WCLKEventQuickOwner *owner() const { return m_owner; }
    void setOwner(WCLKEventQuickOwner *owner) { m_owner = owner; }
    platform::ManagedObjectContext *managedObjectContext() const
    {
        return m_owner ? m_owner->managedObjectContext() : nullptr;
    }

    // Opens with the plop that grows the popup from the pointer (off by default).
    void setUsePlopEffect(bool plop) { m_usePlop = plop; }
    bool usePlopEffect() const { return m_usePlop; }
    // Whether the plop is running (the view then shows a picture of itself).
    bool isPlopping() const;

    // `point` in the coordinates of `view`.
    void showStatusWindow(QWidget *view, QPoint point);
    WCLKFadeWindow *window() const { return m_window; }
    WCLKEventQuickView *quickView() const { return m_view; }
    const WCLKQuickPopupPlacement &lastPlacement() const { return m_placement; }

    // The popup closes as soon as it stops being the active window.
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void windowWillClose();

private:
    void build();
    void plop(const QRect &start, const QRect &enlarged, const QRect &final);

    QPointer<QWidget> m_pane;
    WCLKEventQuickOwner *m_owner = nullptr;
    WCLKFadeWindow *m_window = nullptr;
    WCLKEventQuickView *m_view = nullptr;
    WCLKQuickPopupPlacement m_placement;
    bool m_usePlop = false;
    QPointer<QAbstractAnimation> m_plop;
};
