#pragma once

#include <QLabel>

// A title label: the "backtextfield" background stretched over the field,
// a light grey line down each side, and the text centred both ways.
class WTKTitleTextField : public QLabel
{
    Q_OBJECT

public:
    explicit WTKTitleTextField(QWidget *parent = nullptr);

    void setStringValue(const QString &text) { setText(text); }
    QString stringValue() const { return text(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The top-left of a text of that size centred in bounds (whole points).
QPointF wtkCentredTextOrigin(const QRectF &bounds, const QSizeF &text);
