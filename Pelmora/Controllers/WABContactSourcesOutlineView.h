#pragma once

#include "WTKSLOutlineView.h"

// The outline of the contact sources, and of the event sources: a group of
// sources (the sharing peers) opens and closes with the source list's triangle cells in their
// plain theme, and the arrow keys open and close it as in any outline.
class WABContactSourcesOutlineView : public WTKSLOutlineView
{
    Q_OBJECT
public:
    explicit WABContactSourcesOutlineView(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
