#pragma once

#include <QWidget>

// The bar of formatting and mode buttons over the editor.
class CWToolbarView : public QWidget
{
    Q_OBJECT
public:
    explicit CWToolbarView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
