#pragma once

#include <QWidget>

// The panel drawn under the rows of an e-mail in the details view: a light
// grey band with a line along its top, holding a label on the left and a
// button of the given width on the right.
class WCMKDialogView : public QWidget
{
    Q_OBJECT
public:
    explicit WCMKDialogView(QWidget *parent = nullptr);

    // The width of the panel's button; the label leaves it and 15 points free.
    void setWidth(qreal width);
    qreal buttonWidth() const { return m_width; }
    // The label: the second child widget, as the details view adds it.
    void setLabel(QWidget *label) { m_label = label; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitLabel();

    qreal m_width = 0;
    QWidget *m_label = nullptr;
};
