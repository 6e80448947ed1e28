#pragma once

#include "WTKMetalPopUpButtonCell.h"
#include "WTKPopUpMenuButton.h"

// An 18-point-high pull-down in a metal skin that hugs its title, lights up
// while the mouse is over it and can keep a fixed title (setLockTitle)
// whatever item is chosen.
class WTKMetalPopUpButton : public WTKPopUpMenuButton
{
    Q_OBJECT
public:
    explicit WTKMetalPopUpButton(QWidget *parent = nullptr);
    ~WTKMetalPopUpButton() override;

    WTKMetalPopUpButtonCell &cell() { return m_cell; }
    const WTKMetalPopUpButtonCell &cell() const { return m_cell; }

    void setLocalImage(const QImage &image);
    void setLockTitle(bool lock);
    // Sets the button's own title, shown while the title is locked.
    void setTitle(const QString &title);
    // Ignored while the title is locked; a choice from the menu goes
    // through here too.
    void selectItemWithTitle(const QString &title) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    WTKMetalPopUpButtonCell m_cell;
};
