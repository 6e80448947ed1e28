#pragma once

#include "WTKPopUpMenuButton.h"
#include "WTKSquarePopUpButtonCell.h"

// A square icon pop-up with a pull-down arrow in its corner.
class WTKSquarePopUpButton : public WTKPopUpMenuButton
{
    Q_OBJECT
public:
    explicit WTKSquarePopUpButton(QWidget *parent = nullptr);
    ~WTKSquarePopUpButton() override;

    WTKSquarePopUpButtonCell &cell() { return m_cell; }

    void setLocalImage(const QImage &image);
    QImage localImage() const { return m_cell.localImage(); }
    QImage localAlternateImage() const { return m_cell.alternateLocalImage(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WTKSquarePopUpButtonCell m_cell;
};
