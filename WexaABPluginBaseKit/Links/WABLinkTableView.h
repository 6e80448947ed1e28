#pragma once

#include "WTKTableView.h"

#include "WABLinkOverlay.h"
#include "WTKDropIndicatorView.h"

// The table of the records linked to the selected one. On its controller's
// request it draws a message over its rows: an invitation to drop something
// to link when the list is empty, or why nothing can be linked (no
// selection, several selected records). While a linkable item is dragged
// over it, the controller starts a marching drop indicator over the drop
// area. The table decides none of this itself.
class WABLinkTableView : public WTKTableView
{
    Q_OBJECT

public:
    explicit WABLinkTableView(QWidget *parent = nullptr);
    ~WABLinkTableView() override;

    QString noLinkableString() const { return m_overlay.noLinkableString(); }
    void setNoLinkableString(const QString &text) { m_overlay.setNoLinkableString(text); }
    QString linkableString() const { return m_overlay.linkableString(); }
    void setLinkableString(const QString &text) { m_overlay.setLinkableString(text); }
    // Plain setters: the caller redraws.
    void setDrawEmptyMessage(bool draw) { m_overlay.setDrawEmptyMessage(draw); }
    bool drawEmptyMessage() const { return m_overlay.drawEmptyMessage(); }
    void setDrawNoSelectionMessage(bool draw) { m_overlay.setDrawNoSelectionMessage(draw); }
    void setDrawMultipleSelectionMessage(bool draw) { m_overlay.setDrawMultipleSelectionMessage(draw); }

    bool isAnimating() const { return m_overlay.isAnimating(); }
    void startAnimating() { m_overlay.startAnimating(); }
    void stopAnimating() { m_overlay.stopAnimating(); }
    // Made on the first startAnimating().
    WTKDropIndicatorView *indicatorView() const { return m_overlay.indicatorView(); }

    // The link picture of the drop area, 43 by 43.
    static QImage linkImage(bool highlighted = false) { return WABLinkOverlay::linkImage(highlighted); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WABLinkOverlay m_overlay;
};
