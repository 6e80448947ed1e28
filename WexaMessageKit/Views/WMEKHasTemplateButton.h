#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QRectF>

// Where the template button draws its parts (y down): the light outer
// round rectangle, the coloured edge one point lower, the gradient face
// inset by one, the two title lines and the 16-point pen or eye.
struct WMEKHasTemplateButtonLayout
{
    QRectF outer, edge, face, mainTitle, subTitle, icon;
};

// The button of the template strip: the template's name over its subject,
// with a pen when on (the template is edited) and an eye when off (the
// merged message is shown).
class WMEKHasTemplateButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WMEKHasTemplateButton(QWidget *parent = nullptr);

    void setMainTitle(const QString &title) { m_mainTitle = title; update(); }
    QString mainTitle() const { return m_mainTitle; }
    void setSubTitle(const QString &title) { m_subTitle = title; update(); }
    QString subTitle() const { return m_subTitle; }
    // What the second line shows: the subtitle, or "(No Subject)".
    QString shownSubTitle() const;

    QSize sizeHint() const override { return QSize(190, 38); }
    static WMEKHasTemplateButtonLayout layout(const QRectF &bounds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_mainTitle;
    QString m_subTitle;
};

class QPropertyAnimation;

// The content of the template chooser pop-up: a rounded panel with an arrow
// on its top edge whose base starts at triangleX. It fades in when shown
// with showFading(); every close (Apply, Cancel, the space bar, Escape, a
// click elsewhere) hides it at once, as a pop-up must to hand the keys
// back, and leaves a picture of it fading out in its place.
class WMEKTemplatesWindowView : public QWidget
{
    Q_OBJECT
public:
    explicit WMEKTemplatesWindowView(QWidget *parent = nullptr);
    void setTriangleX(double x) { m_pointX = x; update(); }
    double triangleX() const { return m_pointX; }

    // Shows the pop-up fading in from transparent.
    void showFading();
    // The picture fading out after a close, while it fades; else none.
    QWidget *fadingOutPicture() const;

Q_SIGNALS:
    // The pop-up went away (Apply, Cancel, a click elsewhere, Escape).
    void hidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    double m_pointX = 0;
    QPropertyAnimation *m_fadeIn = nullptr;
    QPointer<QWidget> m_fadingOut;
};

// Where the chooser goes: its top 69 points below the window's top, its left
// edge 30 points inside the window's, or its right edge 30 points inside
// when the toolbar item lies further right than the chooser's width + 30;
// arrowX is the item's middle, from the chooser's left edge, minus 8.
struct WMEKChooserPlacement
{
    QPoint topLeft;
    int arrowX = 0;
};
WMEKChooserPlacement wmekChooserPlacement(const QRect &window, const QSize &chooser, int itemX, int itemWidth);
