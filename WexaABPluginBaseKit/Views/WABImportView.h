#pragma once

#include <QWidget>

// An import sheet's body: its first child view is a 32-point bar along the
// bottom, its second the content above it, over the window's background.
class WABImportView : public QWidget
{
    Q_OBJECT

public:
    explicit WABImportView(QWidget *parent = nullptr);

    // Places the bar and the content now.
    void layoutViews();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
