#pragma once

#include "WTKPopUpButtonCell.h"
#include "WTKPopUpMenuButton.h"

// The icon pop-up: an action or add menu shown as a picture, with separate
// normal, pressed and disabled pictures and an optional bezel underneath.
class WTKPopUpButton : public WTKPopUpMenuButton
{
    Q_OBJECT
public:
    explicit WTKPopUpButton(QWidget *parent = nullptr);
    ~WTKPopUpButton() override;

    WTKPopUpButtonCell &cell() { return m_cell; }

    void setLocalImage(const QImage &image);
    QImage localImage() const { return m_cell.localImage(); }
    void setAlternateLocalImage(const QImage &image);
    QImage localAlternateImage() const { return m_cell.alternateLocalImage(); }
    void setDisabledImage(const QImage &image);
    QImage disabledImage() const { return m_cell.disabledImage(); }
    void setMetalBackground(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WTKPopUpButtonCell m_cell;
};
