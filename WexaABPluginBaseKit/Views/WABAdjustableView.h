#pragma once

#include <QWidget>

// Two panes side by side: one of a fixed width, the other taking the rest
// (width -1), separated by a one-point dark line; a pane of width 0 is
// hidden and the other fills the view. The panes are laid out when the view
// draws.
class WABAdjustableView : public QWidget
{
    Q_OBJECT

public:
    explicit WABAdjustableView(QWidget *parent = nullptr);
    ~WABAdjustableView() override;

    // The panes become child views of this one.
    void setPanes(QWidget *left, QWidget *right);
    QWidget *leftPane() const { return m_left; }
    QWidget *rightPane() const { return m_right; }

    double leftWidth() const { return m_leftWidth; }
    void setLeftWidth(double width);
    double rightWidth() const { return m_rightWidth; }
    void setRightWidth(double width);

    static QColor separatorColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_left = nullptr;  // children
    QWidget *m_right = nullptr;
    float m_leftWidth = 0;
    float m_rightWidth = 0;
};
