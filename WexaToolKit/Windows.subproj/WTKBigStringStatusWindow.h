#pragma once

#include "WTKBorderView.h"
#include "WTKShadowAdditions.h"
#include "WTKStatusWindow.h"

#include <QFont>

#include <functional>

// The largest whole-point font size, from 200 down, at which the text is no
// wider than the limit (widthAtSize measures it at a size); 0 when none fits.
int wtkBigStringFontSize(qreal widthLimit, const std::function<qreal(int)> &widthAtSize);

// The bold font of a big string at that size.
QFont wtkBigStringFont(int pointSize);

// Where the big text's baseline starts in its view: centred across, with its
// line at the top of the view (the margin stays below, under the shadow).
QPointF wtkBigStringBaseline(qreal viewWidth, qreal textWidth, qreal ascent);

// The shadow of the big text: black, offset five points right and down,
// blurred over three points.
WTKShadow wtkBigStringShadow();

// The content of a big-string window: a translucent dark rounded box with
// one string in large white shadowed letters, centred.
class MyContentView : public WTKBorderView
{
    Q_OBJECT
public:
    explicit MyContentView(QWidget *parent = nullptr);

    void setDisplayedString(const QString &text, const QFont &font);
    QString displayedString() const { return m_text; }
    QFont displayedFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
};

// A status window showing one string in very large type, as big as fits the
// main screen's width less 100 points. It closes on a click, when another
// window becomes active, and deletes itself when closed. The caller centres
// it and shows it.
class WTKBigStringStatusWindow : public WTKStatusWindow
{
    Q_OBJECT
public:
    explicit WTKBigStringStatusWindow(const QString &text, QWidget *parent = nullptr);

    QString displayedString() const { return m_displayedString; }
    void setDisplayedString(const QString &text);
    int fontSize() const { return m_fontSize; }

protected:
    bool event(QEvent *event) override;

private:
    QString m_displayedString;
    int m_fontSize = 0;
};
