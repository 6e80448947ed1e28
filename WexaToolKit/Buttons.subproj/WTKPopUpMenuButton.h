#pragma once

#include <QImage>
#include <QPushButton>

class QAction;
class QMenu;

// A button that opens a menu. It keeps the selected item (the pop-up
// form) or shows a fixed title as its first item (the pull-down form).
// Shared by the icon, metal and square pop-ups, which differ in their cells.
class WTKPopUpMenuButton : public QPushButton
{
    Q_OBJECT
public:
    explicit WTKPopUpMenuButton(QWidget *parent = nullptr);
    ~WTKPopUpMenuButton() override;

    // The items; the button owns its menu.
    QMenu *menu() const { return m_menu; }
    void setPullsDown(bool pullsDown) { m_pullsDown = pullsDown; }
    bool pullsDown() const { return m_pullsDown; }

    QAction *addItemWithTitle(const QString &title, const QImage &image);
    QAction *insertItemWithTitle(const QString &title, const QImage &image, qsizetype index);

    virtual void selectItemWithTitle(const QString &title);
    void selectItemAtIndex(qsizetype index);
    QAction *selectedItem() const;
    qsizetype indexOfSelectedItem() const { return m_selectedIndex; }
    QString titleOfSelectedItem() const;

Q_SIGNALS:
    // An item was chosen from the menu.
    void itemActivated(QAction *item);

private:
    void menuTriggered(QAction *item);

    QMenu *m_menu = nullptr; // child
    bool m_pullsDown = false;
    qsizetype m_selectedIndex = -1;
};
