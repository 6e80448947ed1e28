#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <QWidget>

#include <functional>

class QAction;
class QPrinter;
class WTKBorderView;

class WTKIconTopView;
class WTKIconBottomView;

// Where an icon window puts its bars and content (y down). The window
// manager owns the real title bar, so the top bar, with the icon and the
// title, is drawn inside the window above the content; the bottom bar lies
// over the content's lower edge. A top height of 0 hides the top bar.
struct WTKIconWindowLayout {
    QRect topBar;
    QRect bottomBar;
    QRect content;

    static WTKIconWindowLayout compute(const QSize &window, double topHeight, double bottomHeight);
};

// The document-style window of the system: a top bar with an icon and the
// title, a bottom bar, and mouse moves handed to a record inspector so that
// its rows can highlight under the pointer.
class WTKIconWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double topHeight READ topHeight WRITE setTopHeight)
    Q_PROPERTY(double bottomHeight READ bottomHeight WRITE setBottomHeight)
public:
    // A window of the rectangle's size and place, with a 22-point top bar
    // and a 26-point bottom bar.
    explicit WTKIconWindow(const QRect &contentRect = QRect(), QWidget *parent = nullptr,
                           Qt::WindowFlags flags = Qt::Window);
    ~WTKIconWindow() override;

    void setTopHeight(double height);
    double topHeight() const { return m_topHeight; }
    void setBottomHeight(double height);
    double bottomHeight() const { return m_bottomHeight; }

    // The title-bar icon; a null image removes it.
    void setIcon(const QImage &icon);
    QImage icon() const { return m_icon; }
    void setIconPath(const QString &path) { m_iconPath = path; }
    QString iconPath() const { return m_iconPath; }

    void setTitleTextFrontColor(const QColor &color);
    void setTitleTextBackColor(const QColor &color);

    // The view that receives every mouse move over the window (not owned;
    // null drops them).
    void setTrackingDetailsView(QWidget *view);
    QWidget *trackingDetailsView() const { return m_trackingDetailsView; }

    // The content, between the bars (owned from now on).
    void setContentView(QWidget *view);
    QWidget *contentView() const { return m_contentView; }

    // The object the window hands its print command to (not owned). While
    // none is set, the window's controller (platform::ResponderChain) is.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const;

    // Prints the window's picture onto the printer's first page, scaled down
    // to fit it; false when the printer could not be painted on.
    bool printWindow(QPrinter &printer);

    static double animationResizeTime() { return 0.25; }

    // Moves the window to `frame`: animated over animationResizeTime() while
    // it is shown, at once while hidden. `settled` runs once the frame is
    // reached. A change still under way is first brought to its end.
    void setFrameAnimated(const QRect &frame, std::function<void()> settled = {});
    bool isChangingFrame() const;

    // The panel a card shows in a view's place while the window changes
    // size: white, the text centred in large light grey. Owned by `parent`,
    // hidden until shown.
    static WTKBorderView *makeLoadingPanel(QWidget *parent, const QString &text);

    WTKIconTopView *topView() const { return m_topView; }
    WTKIconBottomView *bottomView() const { return m_bottomView; }

public Q_SLOTS:
    // The print command ("print:") of the window: handed to the delegate
    // when it answers it; otherwise the window itself is printed, through
    // the print dialog.
    void print(QObject *sender);
    // The print command is validated by the delegate that takes it.
    bool validateMenuItem(QAction *item);

protected:
    // The window can be dragged by any background area (the bars included):
    // through the window manager where it moves windows, by hand otherwise.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A closing window lets go of the view its tracking inspector last had
    // under the mouse.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutBars();

    double m_topHeight = 22;
    double m_bottomHeight = 26;
    QString m_iconPath;
    QImage m_icon;
    WTKIconBottomView *m_bottomView = nullptr;
    WTKIconTopView *m_topView = nullptr;
    QPointer<QWidget> m_trackingDetailsView;
    QPointer<QWidget> m_contentView;
    QPointer<QObject> m_delegate;
    QPointer<QPropertyAnimation> m_frameAnimation;
    // Where a drag by hand grabbed the window, from its frame's top-left.
    QPoint m_dragOffset;
    bool m_draggingByHand = false;
};
