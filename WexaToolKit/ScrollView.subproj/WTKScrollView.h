#pragma once

#include <QScrollArea>

#include <memory>

// Scrolling modes of one axis.
enum WTKScrollingMode : int {
    WTKScrollingAutomatic = 0,  // shown only when the document does not fit
    WTKScrollingNever = 1,
    WTKScrollingAlways = 2,
};

struct WTKScrollerVisibility {
    bool vertical = false;
    bool horizontal = false;
    friend bool operator==(const WTKScrollerVisibility &, const WTKScrollerVisibility &) = default;
};

namespace WTKScrollViewGeometry {

// Which scrollers a scroll view of the size shows for a document of the
// size, scrollers being scrollerWidth thick. The vertical scroller is
// decided first; one shown scroller can make the other one needed.
WTKScrollerVisibility decideScrollers(int horizontalMode, int verticalMode, const QSizeF &document,
                                      const QSizeF &scrollView, double scrollerWidth);

} // namespace WTKScrollViewGeometry

// A scroll view that decides by its own rule, per axis, whether a scroller
// is shown, installs skinned scrollers of a chosen theme and paints the
// corner square for the standard and Dark themes.
class WTKScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit WTKScrollView(QWidget *parent = nullptr);
    ~WTKScrollView() override;

    void setHorizontalScrollingMode(int mode);
    void setVerticalScrollingMode(int mode);
    void setScrollingMode(int mode);
    int horizontalScrollingMode() const;
    int verticalScrollingMode() const;
    void setAllowsScrolling(bool allows);
    bool allowsScrolling() const;
    void setAllowsHorizontalScrolling(bool allows);
    void setAllowsVerticalScrolling(bool allows);
    bool allowsHorizontalScrolling() const;
    bool allowsVerticalScrolling() const;

    // A non-zero style installs new WTKScrollers on the axes whose mode is
    // not "never"; 0 keeps the scrollers there are.
    void setScrollStyle(int style);
    qint64 scrollStyle() const;

    bool hasVerticalScroller() const;
    bool hasHorizontalScroller() const;

    // Re-decides which scrollers are shown; a call during an update returns
    // at once.
    void updateScrollers();
    // The clip view scrolled or changed: re-decide, unless this is not the
    // scroll view's own clip view or the view is being drawn for printing.
    void reflectScrolledClipView(QWidget *clipView, bool drawingToScreen = true);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;

    void setHasVerticalScroller(bool shown);
    void setHasHorizontalScroller(bool shown);
};
