#pragma once

#include <QColor>
#include <QToolButton>

// A colour well of the print styles: a button showing its colour that opens
// the colour dialog; colorChanged follows a choice made there or in code.
class WABKColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit WABKColorWell(const QColor &color = Qt::black, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // An invalid colour keeps the current one.
    void setColor(const QColor &color);

Q_SIGNALS:
    void colorChanged(const QColor &color);

private:
    void choose();
    QColor m_color;
};
