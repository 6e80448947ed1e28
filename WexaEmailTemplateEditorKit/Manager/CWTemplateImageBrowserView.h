#pragma once

#include <QListView>

#include <functional>

class QAction;

// The template manager's image browser: an icon-mode list of template
// pictures on a dark ground. The Delete key and a menu item named "delete:"
// go to its delegate's delete command, when one is set; menu validation
// enables exactly those items.
class CWTemplateImageBrowserView : public QListView
{
    Q_OBJECT
public:
    explicit CWTemplateImageBrowserView(QWidget *parent = nullptr);

    // The delegate's delete command (none: delete does nothing).
    std::function<void()> deleteCommand;
    // Forwards delete to the delegate; whether one took it.
    bool deleteActivated();
    // Whether a menu item of the browser is enabled: only "delete:".
    static bool validateMenuItem(const QAction *item);

Q_SIGNALS:
    void doubleClickedAtIndex(int index);
    void rightClickedAtIndex(int index, const QPoint &globalPosition);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
