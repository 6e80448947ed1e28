#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>

class WTKComboBoxCell;
class WTKComboBoxDelegate;

// Movement codes handed to textDidEndEditing: how editing ended.
enum WTKTextMovement : int {
    WTKOtherTextMovement = 0,
    WTKReturnTextMovement = 16,
    WTKTabTextMovement = 17,
};

// An editable text field with a menu button at its right end that pops up a
// borderless window under the field, and an optional action button at its
// left end. The pop-up shows whatever view the client gives it.
//
// Key commands go to the delegate as selectors ("moveDown:", "moveUp:",
// "insertTab:", "insertNewline:", "cancelOperation:" for Escape); a
// WTKComboBoxDelegate set as the delegate opens the pop-up on the down arrow
// and closes it on Escape and Tab. Without a delegate the keys are the text
// field's own. The field's own delegate only hears the text notifications.
class WTKComboBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit WTKComboBox(QWidget *parent = nullptr);
    ~WTKComboBox() override;

    WTKComboBoxCell *cell() const { return m_cell.get(); }

    // Not owned.
    void setDelegate(WTKComboBoxDelegate *delegate);
    // The delegate set; null when none.
    WTKComboBoxDelegate *delegate() const;
    WTKComboBoxDelegate *ownDelegate() const { return m_ownDelegate.get(); }

    // Forwarded to the cell.
    void setContentViewOfPopupWindow(QWidget *view);
    QWidget *contentViewOfPopupWindow() const;
    void setActionButtonEnabled(bool enabled);
    void setActionButtonAction(const QByteArray &action);
    void setActionButtonImage(const QImage &image);
    void setActionButtonTarget(QObject *target);
    void setActionButtonToolTip(const QString &toolTip);

    void moveDown();          // opens the pop-up
    void _escapeRequired();   // closes it
    void _insertTabRequired(); // closes it
    bool _isPopupVisible() const;

    // Lays the text out between the buttons again (after the metrics changed).
    void updateMargins();

    // The control's own action (sent by subclasses, for instance when Tab
    // leaves a completion combo box): a method of the target called with the
    // control as its QObject * argument when it takes one.
    void setTarget(QObject *target) { m_target = target; }
    QObject *target() const { return m_target; }
    void setAction(const QByteArray &action) { m_action = action; }
    QByteArray action() const { return m_action; }
    bool sendAction();

protected:
    // For subclasses with a cell of their own.
    WTKComboBox(std::unique_ptr<WTKComboBoxCell> cell, QWidget *parent);

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The selector of a key, empty for keys that are no command.
    static QByteArray selectorForKey(const QKeyEvent *event);
    // Hands a command to the delegate; true when it was consumed.
    bool doCommand(const QByteArray &selector, const QKeyEvent *event);

private:
    void setUp();
    // Hands a text notification to the own delegate and to the one set.
    void notifyTextObservers(const std::function<void(WTKComboBoxDelegate *)> &notify);

    std::unique_ptr<WTKComboBoxCell> m_cell;
    std::unique_ptr<WTKComboBoxDelegate> m_ownDelegate;
    QPointer<WTKComboBoxDelegate> m_delegate;
    QPointer<QObject> m_target;
    QByteArray m_action;
    bool m_editing = false;
    int m_movement = WTKOtherTextMovement;
};
