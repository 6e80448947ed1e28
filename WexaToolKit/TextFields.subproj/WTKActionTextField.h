#pragma once

#include <QLineEdit>
#include <QPointer>

#include <memory>

class WTKActionTextFieldCell;

// A text field showing a WTKActionTextFieldCell: image buttons inside its
// ends and a grey placeholder while it is empty and unfocused. A click on
// a button runs its action and does not begin editing. The base of the
// completion text field and the calendar's action field.
class WTKActionTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit WTKActionTextField(QWidget *parent = nullptr);
    ~WTKActionTextField() override;

    WTKActionTextFieldCell *cell() const { return m_cell.get(); }

    // Forwarded to the cell.
    void setLeftActionButtonEnabled(bool enabled);
    void setLeftActionButtonAction(const QByteArray &action);
    void setLeftActionButtonTarget(QObject *target);
    void setLeftActionButtonImage(const QImage &image);
    void setLeftActionButtonAlternateImage(const QImage &image);
    void setLeftActionButtonToolTip(const QString &toolTip);
    void setRightActionButtonEnabled(bool enabled);
    void setRightActionButtonAction(const QByteArray &action);
    void setRightActionButtonTarget(QObject *target);
    void setRightActionButtonImage(const QImage &image);
    void setRightActionButtonAlternateImage(const QImage &image);
    void setRightActionButtonToolTip(const QString &toolTip);

    // The grey text shown while the field is empty and unfocused; an empty
    // string shows none, a null one is ignored.
    void setExampleString(const QString &example);
    QString exampleString() const;

protected:
    // True while a button click hands the focus back: that is no editing.
    bool isRestoringFocus() const { return m_restoringFocus; }

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    // The text cursor over the text, the arrow over the buttons.
    void updateCursor(const QPointF &point);

    std::unique_ptr<WTKActionTextFieldCell> m_cell;
    // Who had the focus before a click gave it to the field.
    QPointer<QWidget> m_focusBeforeClick;
    bool m_focusFromClick = false;
    bool m_restoringFocus = false;
};
