#pragma once

#include <QLabel>

class QFontMetrics;

// The text a row label of `width` points shows: the whole text when it fits,
// else its beginning and an ellipsis, never wider than the label.
QString wtkFittedLabelText(const QString &text, const QFontMetrics &metrics, int width);

// The label at the left of a details row: a label column has a fixed width,
// so a title too long for it is shortened with an ellipsis (and shown whole
// in a tool tip) rather than cut off at its start.
class WTKRowLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WTKRowLabel(const QString &text, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool fits() const;
};
