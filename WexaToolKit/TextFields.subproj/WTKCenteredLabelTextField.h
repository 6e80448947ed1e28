#pragma once

#include <QLabel>

// Where a wrapped text of that height goes in a label of that height: centred
// at floor((H - h) / 2) when it fits, else from the top (-1 means "draw as a
// plain label").
qreal wtkCenteredLabelTextTop(qreal boundsHeight, qreal textHeight);

// A label whose word-wrapped text is centred vertically when it fits; a text
// taller than the label is drawn from the top as any label.
class WTKCenteredLabelTextField : public QLabel
{
    Q_OBJECT

public:
    explicit WTKCenteredLabelTextField(QWidget *parent = nullptr);

    void setStringValue(const QString &text) { setText(text); }
    QString stringValue() const { return text(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
