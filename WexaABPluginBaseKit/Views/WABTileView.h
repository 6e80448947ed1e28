#pragma once

#include <QWidget>

// Holds two views and shows one at a time, the other parked beside it
// outside the visible area.
class WABTileView : public QWidget
{
    Q_OBJECT

public:
    explicit WABTileView(QWidget *parent = nullptr);
    ~WABTileView() override;

    // Each adds the view as the last child view; the first one first.
    void setFirstView(QWidget *view);
    void setSecondView(QWidget *view);

    bool isShowingSecondView() const { return m_showSecondView; }
    // Without exactly two views these log and change nothing.
    void showFirstView();
    void showSecondView();
    void updateViews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showView(bool second);
    void addView(QWidget *view);

    QList<QWidget *> m_views;
    bool m_showSecondView = false;
};
