#include "WTKPopUpMenuButton.h"

#include "WTKPopUpButtonCell.h"

#include <QMenu>

WTKPopUpMenuButton::WTKPopUpMenuButton(QWidget *parent)
    : QPushButton(parent)
    , m_menu(new QMenu(this))
{
    setMenu(m_menu);
    setFocusPolicy(Qt::NoFocus);
    connect(m_menu, &QMenu::triggered, this, &WTKPopUpMenuButton::menuTriggered);
    // A pull-down's first item is its title, not a choice.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        const QList<QAction *> actions = m_menu->actions();
        if (m_pullsDown && !actions.isEmpty())
            actions.first()->setVisible(false);
    });
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        const QList<QAction *> actions = m_menu->actions();
        if (!actions.isEmpty())
            actions.first()->setVisible(true);
    });
}

WTKPopUpMenuButton::~WTKPopUpMenuButton() = default;

QAction *WTKPopUpMenuButton::addItemWithTitle(const QString &title, const QImage &image)
{
    return insertItemWithTitle(title, image, m_menu->actions().size());
}

QAction *WTKPopUpMenuButton::insertItemWithTitle(const QString &title, const QImage &image, qsizetype index)
{
    const QString selected = titleOfSelectedItem();
    QAction *item = wtkInsertMenuItem(*m_menu, title, image, index);
    // Keep the same item selected across the move.
    m_selectedIndex = -1;
    const QList<QAction *> actions = m_menu->actions();
    for (qsizetype i = 0; i < actions.size() && !selected.isNull(); ++i)
        if (actions[i]->text() == selected)
            m_selectedIndex = i;
    update();
    return item;
}

void WTKPopUpMenuButton::selectItemWithTitle(const QString &title)
{
    const QList<QAction *> actions = m_menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i]->text() == title) {
            selectItemAtIndex(i);
            return;
        }
}

void WTKPopUpMenuButton::selectItemAtIndex(qsizetype index)
{
    m_selectedIndex = (index >= 0 && index < m_menu->actions().size()) ? index : -1;
    update();
}

QAction *WTKPopUpMenuButton::selectedItem() const
{
    const QList<QAction *> actions = m_menu->actions();
    return (m_selectedIndex >= 0 && m_selectedIndex < actions.size()) ? actions[m_selectedIndex] : nullptr;
}

QString WTKPopUpMenuButton::titleOfSelectedItem() const
{
    QAction *item = selectedItem();
    return item ? item->text() : QString();
}

void WTKPopUpMenuButton::menuTriggered(QAction *item)
{
    if (!m_pullsDown)
        selectItemWithTitle(item->text());
    emit itemActivated(item);
}
