#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QSizeF>
#include <QVariant>

#include <functional>
#include <optional>

#include "WTKRowView.h"
class WTKDetailsView;

namespace platform {
class Binder;
}

// How an auto-resizing field turns a measured text size into its frame size:
// the width is the measured width rounded, plus 5, at most the maximum; the
// height the measured height. A note field spans the full maximum once its
// text needs more than one line (taller than 16); a limited field is always
// 14 high.
enum class WTKARSizing { Base, Note, Limited };
QSizeF wtkARTextFieldSize(const QSizeF &measured, qreal maxWidth, WTKARSizing sizing = WTKARSizing::Base);
// The size of the text in the font, wrapped at maxWidth - 9; an empty text
// measures (0, 0).
QSizeF wtkARMeasure(const QFont &font, const QString &text, qreal maxWidth);

// The value field of most inspector rows: a borderless field exactly as wide
// and high as the text it shows (or, while empty, its grey example text),
// never wider than its maximum width, that tells its row after each change
// of size (adjustFrameUsingRightControl) so the inspector lays out again.
//
// Each field edits itself: embeddedFieldEditor is the field. While it is
// being edited and empty, it shows its example text grey on the selection
// colour, without a caret. Outside editing it draws its text wrapped.
//
// The object value is what a binder ties to a record ("objectValue"): a
// string is shown as it is; with a formatter, the formatter's text is shown.
//
// What the user types is handed on when the editing ends (Return, or the
// focus leaving) through objectValueEdited, which is the property's notify
// signal: a binder writes it into the record then. Whoever saves a form
// calls commitPendingEdits first, so a value still being typed is not lost
// when no focus change ended its editing (a button that takes no focus, a
// shortcut, a save made by the program).
class WTKARTextField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QVariant objectValue READ objectValue WRITE setObjectValue NOTIFY objectValueEdited)
public:
    using Formatter = std::function<QString(const QVariant &)>;

    explicit WTKARTextField(const QRect &frame, QWidget *parent = nullptr);
    ~WTKARTextField() override;

    virtual void sizeToFit();
    virtual void sizeToFitWithValue(const QString &value);

    void setExampleString(const QString &example);
    QString exampleString() const { return placeholderText(); }

    // The displayed value: empty text, or nothing.
    bool isEmpty() const { return m_isEmpty; }
    bool isDisplayingPlaceHolder() const { return m_isDisplayingPlaceHolder; }
    void setDisplayingPlaceHolder(bool flag) { m_isDisplayingPlaceHolder = flag; }

    qreal minWidth() const { return m_minWidth; }
    void setMinWidth(qreal width) { m_minWidth = width; }
    qreal maxWidth() const { return m_maxWidth; }
    // Does not resize; the rows call sizeToFit afterwards.
    void setMaxWidth(qreal width) { m_maxWidth = width; }

    void setRowDelegate(WTKRowView *row) { m_rowDelegate = row; }
    WTKRowView *rowDelegate() const { return m_rowDelegate; }
    // The record setter the field edits, for its owner.
    void setDelegateAction(const QByteArray &selector) { m_delegateAction = selector; }
    QByteArray delegateAction() const { return m_delegateAction; }

    void setShowBold(bool bold);
    void setFieldFont(const QFont &font);

    // Editable and selectable as the rows switch them.
    void setEditable(bool editable);
    bool isEditable() const { return !isReadOnly(); }
    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }

    // The editor of the field: the field itself.
    WTKARTextField *embeddedFieldEditor() { return this; }
    virtual bool fieldEditorAlwaysSelectText() const { return false; }
    void setAlwaysSelectText(bool flag) { m_alwaysSelectText = flag; }
    bool alwaysSelectText() const { return m_alwaysSelectText; }
    void setDrawBackground(bool flag) { m_notDrawBackground = !flag; }

    // The value; setting it shows it and sizes the field.
    virtual QVariant objectValue() const;
    virtual void setObjectValue(const QVariant &value);
    void setStringValue(const QString &text) { setObjectValue(text); }
    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }
    bool hasFormatter() const { return bool(m_formatter); }
    // What a formatter shows for no value (the binding's null placeholder).
    void setNullPlaceholder(const QVariant &value) { m_nullPlaceholder = value; }

    // Whether the user typed a value not handed on yet.
    bool hasPendingEdit() const { return m_pendingEdit; }
    // Hands a typed value on (objectValueEdited); false when none was
    // pending.
    bool commitEditing();
    // Commits the pending edits of the fields inside `scope`, whether or not
    // the focus left them (an inactive window gets no focus changes); false
    // when no field there held one.
    static bool commitPendingEdits(const QWidget *scope);

    // The keyboard commands the field reacts to.
    enum class Command { MoveLeft, MoveRight, MoveUp, MoveDown, InsertNewline };
    // Whether the field handled the command itself (true swallows it).
    virtual bool doCommand(Command command);

    // The inspector two levels up; null outside one.
    WTKDetailsView *detailsView() const;

Q_SIGNALS:
    // The user changed the text (a keystroke or a step).
    void controlTextDidChange();
    // The value was edited by the user: written by the field itself (steps,
    // percent typing), or typed and the editing ended.
    void objectValueEdited();

protected:
    // After each keystroke: the base sizes the field and tells the owner.
    virtual void textDidChange();
    virtual WTKARSizing sizing() const { return WTKARSizing::Base; }
    // The text shown for the object value.
    QString displayString(const QVariant &value) const;
    // The binder of the field's value; null when unbound.
    platform::Binder *valueBinding() const;
    // Writes the field's value through its binding; false without one.
    bool writeThroughBinding();

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void textWasChanged(const QString &text);
    void textWasEdited(const QString &text);

    qreal m_minWidth = 10;
    qreal m_maxWidth = 0;
    bool m_isDisplayingPlaceHolder = false;
    bool m_isEmpty = true;
    bool m_selectable = true;
    bool m_alwaysSelectText = false;
    bool m_notDrawBackground = false;
    bool m_settingValue = false;
    bool m_pendingEdit = false;
    QPointer<WTKRowView> m_rowDelegate;
    QByteArray m_delegateAction;
    QVariant m_objectValue;
    QVariant m_nullPlaceholder;
    Formatter m_formatter;
};
