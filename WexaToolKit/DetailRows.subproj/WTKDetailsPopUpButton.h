#pragma once

#include <optional>

#include <QAbstractButton>
#include <QImage>
#include <QMenu>
#include <QPointer>

#include <functional>

// The content width of a details pop-up (title, or 16 without one, plus the
// image and 4), at most the bounds less 4 and the 10 reserved for the arrow
// while really enabled.
qreal wtkDetailsPopUpContentWidth(qreal titleWidth, bool hasTitle, qreal imageWidth, qreal boundsWidth,
                                  bool reallyEnabled);
// The width a details pop-up sizes to: its title (and image), or the full
// maximum when that is too long or very short (an empty pop-up); plus 4 and
// the arrow's 10 while really enabled.
qreal wtkDetailsPopUpFittedWidth(qreal titleWidth, qreal imageWidth, qreal maxWidth, bool reallyEnabled);

// Where an embossed pop-up of the given width draws, from its left edge: the
// content (the title and 8, plus the image and 4) at most the width less 8
// and the arrows' 10 while really enabled; the title past its left margin
// and the image, in the content's width less the image's; the arrows 3
// points before the content's end.
struct WTKEmbossedPopUpLayout
{
    qreal currentWidth = 0;
    qreal titleLeft = 0;
    qreal titleRoom = 0;
    qreal arrowsLeft = 0;
};
WTKEmbossedPopUpLayout wtkEmbossedPopUpLayout(qreal titleWidth, qreal imageWidth, qreal width, bool reallyEnabled);
// The width an embossed pop-up fits to: wide enough that its content is
// never cut (the title whole, the arrows after it) and its background (the
// content and 14) lies inside; a content too wide gives the maximum.
qreal wtkEmbossedPopUpFittedWidth(qreal titleWidth, qreal imageWidth, qreal maxWidth, bool reallyEnabled);

// A borderless small pop-up (or pull-down) of the inspector's value column:
// only its title, an optional item image and a small arrow. It answers
// clicks on that content only (others go to the row), shows a grey rounded
// highlight while it has the focus and keeps an authoritative enabled state
// that setEnabled cannot override (setReallyEnabled).
class WTKDetailsPopUpButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKDetailsPopUpButton(const QRect &frame, QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    void setPullsDown(bool flag) { m_pullsDown = flag; update(); }
    bool pullsDown() const { return m_pullsDown; }
    // The title of a pull-down button, and of a pop-up while none of its
    // items is selected.
    void setTitle(const QString &title) { setText(title); update(); }
    // The picture a pull-down button shows when its item has none.
    void setImage(const QImage &image) { m_buttonImage = image; update(); }
    QImage image() const { return m_buttonImage; }
    void selectItemAtIndex(int index);
    int indexOfSelectedItem() const { return m_selected; }
    QAction *selectedItem() const;

    void setReallyEnabled(bool flag);
    bool isReallyEnabled() const { return m_reallyEnabled; }
    void setEnabled(bool flag);
    void setMaxWidth(qreal width) { m_maxWidth = width; }
    qreal maxWidth() const { return m_maxWidth; }
    void setForegroundColor(const QColor &color) { m_foreground = color; update(); }
    void setLastSelectedIndex(qint64 index) { m_lastSelectedIndex = index; }
    qint64 lastSelectedIndex() const { return m_lastSelectedIndex; }
    void setCellEmbeddedMode(bool flag) { m_cellEmbeddedMode = flag; update(); }
    void setRightAlignment(bool flag) { m_rightAlignment = flag; update(); }
    void setVerticalTextOffset(qreal offset) { m_verticalTextOffset = offset; update(); }

    // The shown title and image.
    QString shownTitle() const;
    QImage shownImage(bool forDrawing) const;
    // The content width now, from the layout.
    qreal currentWidth() const;
    // The part of the button that answers clicks: its content and arrow.
    QRectF clickZone() const;

    virtual void sizeToFit();

Q_SIGNALS:
    void itemChosen(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    qreal reservedArrow() const { return m_reallyEnabled ? 10 : 0; }
    virtual void openMenu();

    QMenu *m_menu = nullptr;
    int m_selected = -1;
    bool m_pullsDown = false;
    // Whether choosing an item gives the button the focus.
    bool m_focusAfterChoice = true;
    QImage m_buttonImage;
    bool m_reallyEnabled = true;
    qreal m_maxWidth = 0;
    QColor m_foreground;
    qint64 m_lastSelectedIndex = 0;
    bool m_cellEmbeddedMode = false;
    bool m_rightAlignment = false;
    qreal m_verticalTextOffset = 0;
};

// The same button on an embossed background with dark embossed text.
class WTKEmbossedPopUpButton : public WTKDetailsPopUpButton
{
    Q_OBJECT
public:
    explicit WTKEmbossedPopUpButton(const QRect &frame, QWidget *parent = nullptr);
    void sizeToFit() override;
    // Where it draws at its width now.
    WTKEmbossedPopUpLayout layout() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// Where the file button asks for a file: a file dialog in the program, a
// responder in tests. An empty answer means cancelled.
class WTKFileChooser
{
public:
    using Responder = std::function<QString(QWidget *parent)>;
    static QString chooseFile(QWidget *parent);
    static void setResponder(Responder responder);
};

// A borderless button showing a file name ("No File" in grey without one);
// a click opens the one-item menu "Select File...", then a file chooser; the
// chosen path goes to the delegate's slot and becomes the title (the name)
// and the tool tip (the path).
class WTKDetailsFileButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKDetailsFileButton(const QRect &frame, QWidget *parent = nullptr);

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // A slot of the delegate taking the path, as "fileChosen:".
    void setDelegateSelector(const QByteArray &selector) { m_selector = selector; }
    void setMaxWidth(qreal width) { m_maxWidth = width; }
    qreal maxWidth() const { return m_maxWidth; }
    void setReallyEnabled(bool flag);
    bool isReallyEnabled() const { return m_reallyEnabled; }
    void setEnabled(bool flag);
    void setImage(const QImage &image) { m_image = image; }

    QMenu *selectMenu();
    // Runs the file chooser; true when a file was chosen.
    bool openPanel();
    void sizeToFit();
    qreal currentWidth() const;
    // Clicks left of this x open the menu; others go to the row.
    qreal clickReach() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    qreal m_maxWidth = 0;
    QPointer<QMenu> m_selectMenu;
    QPointer<QObject> m_delegate;
    QByteArray m_selector;
    bool m_reallyEnabled = false;
    QImage m_image;
    // Where the press that opens the menu was, on the screen.
    std::optional<QPoint> m_pressedAt;
};
