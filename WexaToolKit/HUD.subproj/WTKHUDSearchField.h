#pragma once

#include "WTKHUDSearchFieldCell.h"

#include <QLineEdit>

// The black search field of the pickers: a rounded black skin, a white
// magnifier, white text and a cancel mark that clears the text.
class WTKHUDSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit WTKHUDSearchField(QWidget *parent = nullptr);
    ~WTKHUDSearchField() override;

signals:
    // The cancel mark was clicked and the text cleared.
    void searchCancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_cancelPressed = false;
};
