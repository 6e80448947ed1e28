#pragma once

#include <QWidget>

// The grey bar behind the filter controls above a list, with an optional
// pair of lines along its top; it paints only while its window looks active.
// In a dark palette the bar is dark and its filter controls take their dark
// look, so their labels stay readable on it.
class WABMetalBorderFilterView : public QWidget
{
    Q_OBJECT

public:
    explicit WABMetalBorderFilterView(QWidget *parent = nullptr);

    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool draw) { m_drawBackground = draw; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    virtual bool windowLooksActive() const;

private:
    bool m_drawBackground = false;
};
