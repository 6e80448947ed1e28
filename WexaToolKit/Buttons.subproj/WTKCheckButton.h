#pragma once

#include "WTKCheckButtonCell.h"

#include <QAbstractButton>

// A check box drawn by a WTKCheckButtonCell. A click (press and release
// inside) moves the state on, emits stateChanged() and clicked().
class WTKCheckButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKCheckButton(QWidget *parent = nullptr);
    // A titled box as the windows lay it out: the title right of the box,
    // in white 11-point system type (the box sits on dark panels).
    explicit WTKCheckButton(const QString &title, QWidget *parent = nullptr);
    ~WTKCheckButton() override;

    WTKCheckButtonCell &cell() { return m_cell; }
    const WTKCheckButtonCell &cell() const { return m_cell; }

    void setImageArray(const WTKSharedCheckImages &images);
    void setPressedImageArray(const WTKSharedCheckImages &images);
    void setDisabledImageArray(const WTKSharedCheckImages &images);
    QColor color() const { return m_cell.color(); }
    void setColor(const QColor &color);
    void setColoredButtonMode(int mode);

    int state() const { return m_cell.state(); }
    void setState(int state);
    void setAllowsMixedState(bool allows) { m_cell.setAllowsMixedState(allows); }
    // The title, drawn right of the box.
    void setTitle(const QString &title);

    QSize sizeHint() const override;

Q_SIGNALS:
    void stateChanged(int state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    WTKCheckButtonCell m_cell;
};
