#include "WTKMetalPopUpButton.h"

#include <QAction>
#include <QPainter>

WTKMetalPopUpButton::WTKMetalPopUpButton(QWidget *parent)
    : WTKPopUpMenuButton(parent)
{
    setFont(WTKButtonCellBase::systemFont(11));
    setPullsDown(true);
    resize(width(), 18);
    // Choosing from the pull-down makes the chosen item the selected one, so
    // the button shows its title and picture unless the title is locked.
    connect(this, &WTKPopUpMenuButton::itemActivated, this, [this](QAction *item) {
        if (pullsDown() && item)
            selectItemWithTitle(item->text());
    });
}

WTKMetalPopUpButton::~WTKMetalPopUpButton() = default;

void WTKMetalPopUpButton::setLocalImage(const QImage &image)
{
    m_cell.setLocalImage(image);
    update();
}

void WTKMetalPopUpButton::setLockTitle(bool lock)
{
    m_cell.setLockTitle(lock);
    update();
}

void WTKMetalPopUpButton::setTitle(const QString &title)
{
    m_cell.setTitle(title);
    setText(title);
    update();
}

void WTKMetalPopUpButton::selectItemWithTitle(const QString &title)
{
    if (m_cell.lockTitle())
        return;
    WTKPopUpMenuButton::selectItemWithTitle(title);
}

void WTKMetalPopUpButton::paintEvent(QPaintEvent *)
{
    QAction *item = selectedItem();
    // The item's picture at the size it was given, not scaled to a menu icon.
    QImage itemImage;
    if (item && !item->icon().isNull()) {
        const QList<QSize> sizes = item->icon().availableSizes();
        itemImage = item->icon().pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.constFirst()).toImage();
    }
    m_cell.setSelectedItem(item ? item->text() : QString(), itemImage);
    m_cell.setHighlighted(isDown());
    QPainter painter(this);
    m_cell.draw(painter, rect(), WTKCellDrawContext::forWidget(this));
}

void WTKMetalPopUpButton::enterEvent(QEnterEvent *event)
{
    m_cell.setRollOver(true);
    update();
    WTKPopUpMenuButton::enterEvent(event);
}

void WTKMetalPopUpButton::leaveEvent(QEvent *event)
{
    m_cell.setRollOver(false);
    update();
    WTKPopUpMenuButton::leaveEvent(event);
}
