#pragma once

#include "WTKRatingSliderCell.h"

#include <QAbstractSlider>

#include <memory>

// The base of the level and star sliders: a slider from 0 to 5 drawn and
// tracked by its cell. A click or drag along the bar sets the value
// (valueChanged); when the mouse is released the slider's action is sent
// (triggered), after which the slider takes the keyboard focus when it
// accepts it. Left and right arrows move the value by one, with a beep at
// the ends.
class WTKSkinnedSlider : public QAbstractSlider
{
    Q_OBJECT
public:
    ~WTKSkinnedSlider() override;

    WTKRatingSliderCell &cell() { return *m_cell; }
    const WTKRatingSliderCell &cell() const { return *m_cell; }

    void setBordered(bool bordered);
    bool isBordered() const { return m_cell->isBordered(); }

    // Lower or raise the value by one; false (and a beep) at the end.
    bool moveLeft();
    bool moveRight();

    QSize sizeHint() const override;

Q_SIGNALS:
    // The slider's action, sent after each mouse tracking and, for sliders
    // that announce them, after arrow-key moves.
    void triggered();

protected:
    WTKSkinnedSlider(std::unique_ptr<WTKRatingSliderCell> cell, QWidget *parent);

    // The delegate asked to validate the value after tracking; none here.
    virtual WTKControlValidationDelegate *controlDelegate() const { return nullptr; }
    // Whether arrow-key moves send the action.
    virtual bool sendsActionOnMove() const { return false; }
    // A mouse tracking is under way: the value follows the mouse.
    bool isTracking() const { return m_tracking; }
    void paintCell(QPainter &painter);
    // The focus ring of bordered sliders: around the bounds less one point
    // at the top.
    void paintFocusRing(QPainter &painter);

    void sliderChange(SliderChange change) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void takeCellValue();

    std::unique_ptr<WTKRatingSliderCell> m_cell;
    bool m_tracking = false;
};
