#pragma once

#include <QListView>

#include <functional>

class QAction;

// The template manager's image browser: an icon-mode list of template
// pictures on a dark ground. The Delete key and the menu command "delete:"
// (Edit > Delete, along the responder chain) go to its delegate's delete
// command, when one is set; menu validation enables exactly those items.
class CWTemplateImageBrowserView : public QListView
{
    Q_OBJECT
public:
    explicit CWTemplateImageBrowserView(QWidget *parent = nullptr);

    // The delegate's delete command (none: delete does nothing).
    std::function<void()> deleteCommand;
    // Whether the delegate would delete now (none: always).
    std::function<bool()> deleteEnabled;
    // Forwards delete to the delegate; whether one took it.
    bool deleteActivated();
    // The menu command "delete:".
    Q_INVOKABLE void delete_(QObject *sender = nullptr);
    // Whether a menu item of the browser is enabled: only one that sends
    // "delete:" (its bound command, or its name), while the delegate would
    // delete.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    // The pictures' size, from 0 (smallest) to 1 (largest).
    void setZoomValue(double zoom);
    double zoomValue() const { return m_zoom; }
    // The side of a picture at a zoom: 40 to 240 points.
    static int pictureSide(double zoom);

Q_SIGNALS:
    void doubleClickedAtIndex(int index);
    void rightClickedAtIndex(int index, const QPoint &globalPosition);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    double m_zoom = 0.3;
};
