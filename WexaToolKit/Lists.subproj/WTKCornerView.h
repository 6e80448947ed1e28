#pragma once

#include "WTKHeaderCellView.h"

// The plain filler of a list's header corner: a header cell with an empty
// title and a dark line along its top.
class WTKCornerView : public WTKHeaderCellView
{
    Q_OBJECT
public:
    explicit WTKCornerView(QWidget *parent = nullptr);
    ~WTKCornerView() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
