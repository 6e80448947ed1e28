#pragma once

#include "WTKMetalRollOverButtonCell.h"

#include <QAbstractButton>

// The button's width for its content: integer part of icon width + 16 +
// title width, but never more than the integer part of maxLength.
int wtkMetalRollOverWidth(qreal iconWidth, qreal titleWidth, qreal maxLength);

// An 18-point-high metal button with an icon and a title. It sizes itself
// to its content up to a maximum width and shows its metal skin while pressed
// or under the mouse.
class WTKMetalRollOverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKMetalRollOverButton(QWidget *parent = nullptr);
    ~WTKMetalRollOverButton() override;

    WTKMetalRollOverButtonCell &cell() { return m_cell; }
    const WTKMetalRollOverButtonCell &cell() const { return m_cell; }

    void setMaxLength(qreal maxLength);
    qreal maxLength() const { return m_cell.maxLength(); }
    void setWithBold(bool bold);
    void setTitle(const QString &title);
    void setImage(const QImage &image);
    void setAlternateImage(const QImage &image);
    // On/off, for buttons that stay pushed in (the on state shows pressed).
    void setState(int state);
    int state() const { return m_cell.state(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void _computeNewSize();

    WTKMetalRollOverButtonCell m_cell;
};
