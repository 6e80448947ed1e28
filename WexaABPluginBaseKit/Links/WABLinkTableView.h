#pragma once

#include "WTKTableView.h"

#include <QPointer>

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

    QString noLinkableString() const { return m_noLinkableString; }
    void setNoLinkableString(const QString &text) { m_noLinkableString = text; }
    QString linkableString() const { return m_linkableString; }
    void setLinkableString(const QString &text) { m_linkableString = text; }
    // Plain setters: the caller redraws.
    void setDrawEmptyMessage(bool draw) { m_drawEmptyMessage = draw; }
    bool drawEmptyMessage() const { return m_drawEmptyMessage; }
    void setDrawNoSelectionMessage(bool draw) { m_drawNoSelectionMessage = draw; }
    void setDrawMultipleSelectionMessage(bool draw) { m_drawMultipleSelectionMessage = draw; }

    bool isAnimating() const { return m_isAnimating; }
    void startAnimating();
    void stopAnimating();
    // Made on the first startAnimating().
    WTKDropIndicatorView *indicatorView() const { return m_indicatorView; }

    // The link picture of the drop area, 43 by 43.
    static QImage linkImage(bool highlighted = false);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeIndicator();

    QString m_noLinkableString;
    QString m_linkableString;
    bool m_drawEmptyMessage = false;
    bool m_drawNoSelectionMessage = false;
    bool m_drawMultipleSelectionMessage = false;
    bool m_isAnimating = false;
    QPointer<WTKDropIndicatorView> m_indicatorView; // a child of the viewport
};
