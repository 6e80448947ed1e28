#pragma once

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The top bar of an icon window or metal panel: a title-bar strip with the
// window's icon and its engraved title, and a dark line under it. A double
// click minimises the window; a drag moves it.
class WTKIconTopView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKIconTopView(QWidget *parent = nullptr);

    void setTitleTextFrontColor(const QColor &color) { m_frontColor = color; }
    void setTitleTextBackColor(const QColor &color) { m_backColor = color; }
    QColor frontColor() const { return m_frontColor; }
    QColor backColor() const { return m_backColor; }

    // The bar's height: the window's "topHeight" when it has one, else 22.
    double barHeight() const;
    // The colours the title is drawn in now (front, back).
    QPair<QColor, QColor> titleColors() const;
    // The engraved title's font: the platform's title-bar font at 13 points.
    static QFont titleFont();
    // Draws the window's engraved title into the bar.
    void wtkDrawTitleBar(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QColor m_frontColor;
    QColor m_backColor;
};

// The bottom bar: a dark top edge, and while the window looks active a
// light grey gradient with rounded lower corners.
class WTKIconBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKIconBottomView(QWidget *parent = nullptr);
    // The window's "bottomHeight" when it has one, else 26.
    double barHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A panel that carries the heights of bars placed in it: 18 and 20 (plain
// values: nothing is moved or redrawn when they change).
class WTKMetalPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double topHeight READ topHeight WRITE setTopHeight)
    Q_PROPERTY(double bottomHeight READ bottomHeight WRITE setBottomHeight)
public:
    explicit WTKMetalPanel(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Tool);

    void setTopHeight(double height) { m_topHeight = height; }
    double topHeight() const { return m_topHeight; }
    void setBottomHeight(double height) { m_bottomHeight = height; }
    double bottomHeight() const { return m_bottomHeight; }

    // The panel's default button, as a dialog has one: drawn as the default
    // and pressed by Return or Enter. Not owned; null for none.
    void setDefaultButtonCell(QPushButton *button);
    QPushButton *defaultButtonCell() const { return m_defaultButton; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    double m_topHeight = 18;
    double m_bottomHeight = 20;
    QPointer<QPushButton> m_defaultButton;
};
