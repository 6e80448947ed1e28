#pragma once

#include <QWidget>

class QPainter;

// The embossed title line of the day header and the month views: dark bold
// text over the metal text shadow, left aligned, cut with an ellipsis at
// its end when it is longer than the line. A label: never edited.
class WCLKEventMetalTextField : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEventMetalTextField(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    // Draws a title into a line 17 points high at the top of `bounds`, as
    // the field draws its own.
    static void draw(QPainter &painter, const QRectF &bounds, const QString &text);
    // The title as it fits in `width`: whole, or cut at its end with an ellipsis.
    static QString fittedText(const QString &text, qreal width);
    static QFont titleFont();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
