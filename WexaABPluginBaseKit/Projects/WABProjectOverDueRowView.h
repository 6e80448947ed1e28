#pragma once

#include "WTKRowView.h"

class WTKHUDTextField;

// The banner at the top of the project inspector: "Project due in 3 days"
// in white on a blue gradient. It hides when it has nothing to say, and
// keeps its frame whatever its text.
class WABProjectOverDueRowView : public WTKRowView
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit WABProjectOverDueRowView(const QRect &frame, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    WTKHUDTextField *textField() const;

    bool canBeHidden() const override;
    void adjustFrameUsingLeftControl() override {}
    void adjustFrameUsingRightControl() override {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
