#pragma once

#include "WTKCornerPopUpButtonCell.h"

#include <QToolButton>

// The pull-down button of the header corner of a list whose columns the
// user may show or hide; drawn by its WTKCornerPopUpButtonCell.
class WTKCornerPopUpButton : public QToolButton
{
    Q_OBJECT
public:
    explicit WTKCornerPopUpButton(QWidget *parent = nullptr);

    WTKCornerPopUpButtonCell &cell() { return m_cell; }
    const WTKCornerPopUpButtonCell &cell() const { return m_cell; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WTKCornerPopUpButtonCell m_cell;
};
