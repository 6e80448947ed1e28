#pragma once

#include "WTKDropIndicatorView.h"

#include <QImage>
#include <QPointer>
#include <QString>

class QAbstractScrollArea;

// What a list of linked records draws over its rows on its controller's
// request: an invitation to drop something to link when the list is empty,
// or why nothing can be linked (no selection, several selected records);
// and, while a linkable item is dragged over it, a marching drop indicator
// over the drop area. The list calls paint() after drawing its rows and
// placeIndicator() when it is resized; its controller sets the flags and
// starts and stops the indicator. The overlay decides none of this itself.
class WABLinkOverlay
{
public:
    // Draws over the list's viewport (not owned; the overlay lives no longer
    // than the list).
    explicit WABLinkOverlay(QAbstractScrollArea *list);
    ~WABLinkOverlay();

    QString noLinkableString() const { return m_noLinkableString; }
    void setNoLinkableString(const QString &text) { m_noLinkableString = text; }
    QString linkableString() const { return m_linkableString; }
    void setLinkableString(const QString &text) { m_linkableString = text; }
    // Plain setters: the caller redraws.
    void setDrawEmptyMessage(bool draw) { m_drawEmptyMessage = draw; }
    bool drawEmptyMessage() const { return m_drawEmptyMessage; }
    void setDrawNoSelectionMessage(bool draw) { m_drawNoSelectionMessage = draw; }
    bool drawNoSelectionMessage() const { return m_drawNoSelectionMessage; }
    void setDrawMultipleSelectionMessage(bool draw) { m_drawMultipleSelectionMessage = draw; }
    bool drawMultipleSelectionMessage() const { return m_drawMultipleSelectionMessage; }

    bool isAnimating() const { return m_isAnimating; }
    void startAnimating();
    void stopAnimating();
    // Made on the first startAnimating().
    WTKDropIndicatorView *indicatorView() const { return m_indicatorView; }

    // Draws the message over the list's rows.
    void paint();
    // Keeps a running indicator over the drop area of the resized list.
    void placeIndicator();

    // The link picture of the drop area, 43 by 43.
    static QImage linkImage(bool highlighted = false);

private:
    QAbstractScrollArea *m_list;
    QString m_noLinkableString;
    QString m_linkableString;
    bool m_drawEmptyMessage = false;
    bool m_drawNoSelectionMessage = false;
    bool m_drawMultipleSelectionMessage = false;
    bool m_isAnimating = false;
    QPointer<WTKDropIndicatorView> m_indicatorView; // a child of the viewport
};
