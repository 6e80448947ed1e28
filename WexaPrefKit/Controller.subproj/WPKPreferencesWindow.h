#pragma once

#include <QMainWindow>

#include <functional>

class QPropertyAnimation;

// The preferences window: a toolbar over the content area. Closing it asks
// its controller first (which saves every client); it is hidden, not
// destroyed.
class WPKPreferencesWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit WPKPreferencesWindow(QWidget *parent = nullptr);

    void setShouldClose(std::function<bool()> shouldClose) { m_shouldClose = std::move(shouldClose); }

    // The window's frame for a content height, the top edge kept in place
    // and the width unchanged.
    static QRect frameKeepingTopEdge(const QRect &frame, int newHeight);
    // Where a pane goes in a content area `contentWidth` wide: at the top,
    // as large as its maker made it (`sized`) or else as its layout asks
    // (`hint`), never below its minimum, and across the whole width: the
    // window widens for a pane that wants more.
    static QRect paneFrame(const QSize &size, bool sized, const QSize &hint, const QSize &minimum, int contentWidth);
    // Where the frame (title bar included) of a window opened for the first
    // time goes in the screen's work area, and where one that grew is moved
    // so that its title bar stays in it.
    static QPoint framePositionOnScreen(const QRect &frame, const QRect &available);
    static QPoint framePositionKeptOnScreen(const QRect &frame, const QRect &available);

    // Places the window when it opens for the first time, else keeps its
    // title bar on its screen.
    void placeOnScreen();

    // How long a shown window takes to reach a new size.
    static constexpr int animationResizeTimeMs = 250;
    // Gives the window a new size, its top edge in place: at once while it is
    // hidden, in animationResizeTimeMs while it is shown (its title bar kept
    // on its screen at the size it ends at).
    void resizeKeepingTopEdge(const QSize &size);
    // The size a resize under way ends at, else the window's size.
    QSize targetSize() const;
    bool isAnimatingResize() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<bool()> m_shouldClose;
    QPropertyAnimation *m_resizeAnimation = nullptr;
    bool m_placed = false;
};
