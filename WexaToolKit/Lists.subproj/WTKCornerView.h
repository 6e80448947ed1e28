#pragma once

#include <QWidget>

class WTKTableHeaderCell;

// The plain filler of a list's header corner: a header cell with an empty
// title and a dark line along its top.
class WTKCornerView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKCornerView(QWidget *parent = nullptr);
    ~WTKCornerView() override;

    WTKTableHeaderCell &cell();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<WTKTableHeaderCell> m_cell;
};
