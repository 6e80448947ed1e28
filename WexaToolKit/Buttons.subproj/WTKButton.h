#pragma once

#include <QPushButton>

// The name under which a WTKButton announces its mouse-downs.
inline constexpr const char *WTKButtonMouseDown = "WTKButtonMouseDown";

// A plain push button that announces every mouse-down before the usual
// press handling, so an owner can show a pressed look at once: by the
// signal, and on the default notification centre under WTKButtonMouseDown
// with the button as sender and no user information.
class WTKButton : public QPushButton
{
    Q_OBJECT
public:
    explicit WTKButton(QWidget *parent = nullptr);
    ~WTKButton() override;

Q_SIGNALS:
    // Emitted on every mouse-down, with the button as sender.
    void buttonMouseDown(WTKButton *button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
