#pragma once

#include "WTKRowView.h"

class QLabel;

// The body of an e-mail under the rows of the details view: a selectable,
// never edited text that makes the row as tall as the text.
class WCMKEmailBodyTextRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WCMKEmailBodyTextRowView(const QRect &frame, QWidget *parent = nullptr);

    // Shows the text (plain or rich) and grows or shrinks the row to it,
    // keeping the row's top edge.
    void setAttributedString(const QString &text);
    QString text() const;
    QLabel *bodyField() const { return m_body; }

    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;
    bool canBeHidden() const override { return false; }

private:
    // Sizes the text field to the text at the row's width; answers its height.
    int fitBody(int rowWidth);

    QLabel *m_body = nullptr;
};
