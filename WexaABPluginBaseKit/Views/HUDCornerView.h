#pragma once

#include <QWidget>

#include <memory>

class WTKTableHeaderCell;

// The corner of a table header in the dark translucent style: an empty HUD
// header cell that takes no clicks.
class HUDCornerView : public QWidget
{
    Q_OBJECT

public:
    explicit HUDCornerView(QWidget *parent = nullptr);
    ~HUDCornerView() override;

    WTKTableHeaderCell *cell() const { return m_cell.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<WTKTableHeaderCell> m_cell;
};
