#pragma once

#include "WTKRowView.h"

// A gap of 11 points between groups of rows, with an optional grey line.
// The inspector decides which separators stay in read mode.
class WTKSeparatorView : public WTKRowView
{
    Q_OBJECT
public:
    // The height is 11 whatever the frame asks for.
    explicit WTKSeparatorView(const QRect &frame, QWidget *parent = nullptr);
    explicit WTKSeparatorView(qreal width, QWidget *parent = nullptr);

    void setShowLine(bool flag);
    bool showLine() const override { return m_showLine; }
    bool isSeparator() const override { return true; }
    void setMaxWidth(qreal width) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showLine = false;
};
