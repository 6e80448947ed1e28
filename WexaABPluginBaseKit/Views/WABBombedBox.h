#pragma once

#include <QWidget>

// A plain box with the bars' darker background, painted only while its
// window looks active.
class WABBombedBox : public QWidget
{
    Q_OBJECT

public:
    explicit WABBombedBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual bool windowLooksActive() const;
};
