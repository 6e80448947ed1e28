#pragma once

#include "WTKHUDPopUpButtonCell.h"

#include <QComboBox>

// A small pop-up menu button with the dark HUD skin.
class WTKHUDPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit WTKHUDPopUpButton(QWidget *parent = nullptr);
    ~WTKHUDPopUpButton() override;

    const WTKHUDPopUpButtonCell &cell() const { return m_cell; }
    // Pressed look: while the menu is open.
    bool isHighlighted() const { return m_highlighted; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WTKHUDPopUpButtonCell m_cell;
    bool m_highlighted = false;
};
