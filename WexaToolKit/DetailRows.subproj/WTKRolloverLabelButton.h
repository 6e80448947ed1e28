#pragma once

#include <QAbstractButton>
#include <QCursor>

#include <optional>
#include <QPointer>
#include <QRectF>

#include <QMenu>
#include "WTKRowView.h"

// Where a fitted label button goes in its row (bottom-left coordinates):
// 18 high, 4 wider than its fitted content, never wider than the label
// column (counting its image), right-aligned against the value column; in
// label mode at x 2, y 1.
QRectF wtkRolloverLabelButtonFrame(const QRectF &fitted, bool labelMode, qreal imageWidth, qreal defaultWidth);
// Where the title of a section pill starts: past the room of its disclosure
// triangle, in edit mode too, where the triangle is not drawn.
qreal wtkSectionTitleLeft(qreal triangleWidth);
// Each line of the text cut at its tail to the width (a multi-line title
// drawn with a tail-truncating style).
QString wtkTailTruncatedLines(const QString &text, const QFont &font, qreal width);

// The label of a roll-over row: a right-aligned bold title with a small
// pull-down arrow that opens the button's menu; while its row is highlighted
// it paints the label pill and a white title. In label mode it is a grey
// section pill with a disclosure triangle (checked: expanded).
class WTKRolloverLabelButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKRolloverLabelButton(const QRect &frame, QWidget *parent = nullptr);

    // Sets the title and fits the button.
    void setTitle(const QString &title);
    QString title() const { return text(); }
    void setLabelMode(bool flag);
    bool labelMode() const { return m_labelMode; }
    void setEditableColorMode(bool flag) { m_editableColorMode = flag; update(); }
    bool editableColorMode() const { return m_editableColorMode; }
    void setRowDelegate(WTKRowView *row) { m_rowDelegate = row; }
    void setDrawBackground(bool flag);
    bool drawBackground() const { return m_drawBackground; }
    qreal defaultWidth() const { return m_defaultWidth; }
    void setDefaultWidth(qreal width) { m_defaultWidth = width; }
    // The menu a click opens (not owned); null for none.
    void setMenu(QMenu *menu) { m_menu = menu; }
    QMenu *menu() const { return m_menu; }

    void sizeToFit();
    QImage image() const;
    QImage alternateImage() const;
    // The colour the title is drawn in now.
    QColor titleColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void nextCheckState() override;

private:
    void popupActivated();
    void paintLabelLook(QPainter &painter);
    void paintSectionLook(QPainter &painter);

    qreal m_defaultWidth = 0;
    bool m_drawBackground = false;
    bool m_labelMode = false;
    bool m_editableColorMode = false;
    QPointer<WTKRowView> m_rowDelegate;
    QPointer<QMenu> m_menu;
    // Where the press that opens the menu was, on the screen.
    std::optional<QPoint> m_pressedAt;
};

// The value of a roll-over row: a left-aligned title cut at its tail, an
// optional picture at its right end, the value pill while highlighted. A
// right click sends the right action to the target and never shows a menu.
// While the title is empty it shows its placeholder text in grey (a
// binding's null placeholder).
class WTKRolloverValueButton : public QAbstractButton
{
    Q_OBJECT
    // A value written to the button's text (as a binding writes it) refits
    // the button as setTitle does, and an empty one clears the title.
    Q_PROPERTY(QString text READ text WRITE setTitleText)
    Q_PROPERTY(QString placeholderText READ placeholderText WRITE setPlaceholderText)
public:
    explicit WTKRolloverValueButton(const QRect &frame, QWidget *parent = nullptr);

    // A null title is ignored.
    void setTitle(const QString &title);
    QString title() const { return text(); }
    void setTitleText(const QString &title);
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholderText; }
    // The placeholder is drawn now (the title is empty).
    bool showsPlaceholder() const { return text().isEmpty() && !m_placeholderText.isEmpty(); }
    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setShowBold(bool bold);
    void setMaxWidth(qreal width) { m_maxWidth = width; }
    qreal maxWidth() const { return m_maxWidth; }
    void setRowDelegate(WTKRowView *row) { m_rowDelegate = row; }
    WTKRowView *rowDelegate() const { return m_rowDelegate; }
    void setDrawBackground(bool flag);
    bool drawBackground() const { return m_drawBackground; }
    void setLabelMode(bool flag) { m_labelMode = flag; }
    void setTarget(QObject *target) { m_target = target; }
    void setRightAction(const QByteArray &selector) { m_rightAction = selector; }
    // The cursor over the enabled button; the arrow otherwise.
    void setButtonCursor(const QCursor &cursor);

    virtual void sizeToFit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The width the platform would give the title and picture.
    qreal fittedWidth() const;
    // The title, or the placeholder while the title is empty, and its colour.
    QString shownText() const { return showsPlaceholder() ? m_placeholderText : text(); }
    QColor shownTextColor() const;
    void resetCursorRects();

    qreal m_maxWidth = 0;
    bool m_drawBackground = false;
    bool m_labelMode = false;
    QColor m_textColor = Qt::black;
    QString m_placeholderText;
    QImage m_image;
    QPointer<WTKRowView> m_rowDelegate;
    QPointer<QObject> m_target;
    QByteArray m_rightAction;
    std::optional<QCursor> m_cursor;
};

// A value button that grows in height with a title of several lines, and
// tells its row.
class WTKRolloverARValueButton : public WTKRolloverValueButton
{
    Q_OBJECT
public:
    using WTKRolloverValueButton::WTKRolloverValueButton;
    void sizeToFit() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
