#pragma once

#include "WTKScrollView.h"

// The scroll view that a process pane may hold its steps in. It draws and
// handles the mouse exactly as the toolkit's scroll view does; it exists so
// that the pane's layouts can name it.
class WABStepScrollView : public WTKScrollView
{
    Q_OBJECT
public:
    explicit WABStepScrollView(QWidget *parent = nullptr);
    ~WABStepScrollView() override;
};
