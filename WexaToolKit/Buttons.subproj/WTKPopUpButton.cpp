#include "WTKPopUpButton.h"

#include "WTKButtonArtwork.h"

#include <QMenu>
#include <QPainter>

WTKPopUpButton::WTKPopUpButton(QWidget *parent)
    : WTKPopUpMenuButton(parent)
{
}

WTKPopUpButton::~WTKPopUpButton() = default;

void WTKPopUpButton::setLocalImage(const QImage &image)
{
    m_cell.setLocalImage(image);
    update();
}

void WTKPopUpButton::setAlternateLocalImage(const QImage &image)
{
    m_cell.setAlternateLocalImage(image);
    update();
}

void WTKPopUpButton::setDisabledImage(const QImage &image)
{
    m_cell.setDisabledImage(image);
    update();
}

void WTKPopUpButton::setMetalBackground(bool on)
{
    m_cell.setMetalBackground(on);
    update();
}

void WTKPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_cell.setEnabled(isEnabled());
    m_cell.setHighlighted(isDown());
    m_cell.setTitle(pullsDown() ? (menu()->actions().isEmpty() ? text() : menu()->actions().first()->text())
                                : titleOfSelectedItem());
    m_cell.draw(painter, rect(), WTKCellDrawContext::forWidget(this));
    // A pull-down given a place on the Tab path shows when the keys go to it.
    if (hasFocus())
        WTKButtonArtwork::drawKeyboardFocusRing(painter, rect(), palette().color(QPalette::Highlight));
}
