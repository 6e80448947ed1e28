#pragma once

#include "WTKARTokenFieldDelegate.h"
#include "WTKDelegatePointer.h"
#include "WTKCompleteTextField.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include <functional>

class QMenu;
#include "WTKRowView.h"
class WTKDetailsView;

// What a token field shows, as its last sizing found it.
enum class WTKTokenFieldMode { Token, Placeholder, Text };

// The token field's frame size: a token is its title (at most M - 50 wide)
// plus 41, or M without a title, and 14 high (19 for the large token); a
// placeholder or text is its measured size. Then the width is rounded plus 6,
// at most M, and the height plus 3.
QSizeF wtkTokenFieldSize(WTKTokenFieldMode mode, const QSizeF &measured, qreal maxWidth, bool largeToken,
                         bool hasTitle = true);

// Where a token's parts go in its rectangle (y downwards): the icon, when
// there is one, 7 from the left end with its bottom edge 16 below the token's
// top; the triangle 4 from the right end with its bottom edge 10 below the top
// (13 for the large token); the title between them.
struct WTKTokenLayout
{
    QRectF icon;
    QRectF title;
    QRectF triangle;
};
WTKTokenLayout wtkTokenLayout(const QRectF &token, bool largeToken, const QSizeF &triangle, const QSizeF &icon);

// A field that holds at most one reference to another record, shown as one
// rounded token (the record's name, an optional icon, a menu triangle), and
// lets the user replace it by typing a name completed from the list. It
// sizes itself to its token, text or example like the auto-resizing fields
// and tells its row.
//
// The delegate (not owned) names the object, gives its icon and the menu of
// the token's triangle; without one the object shows as text.
//
// Typing keeps the represented object until the edit is committed: Return
// emits tokenEditingCommitted with the text, and the owner sets the record it
// chose (setRepresentedObject, displayRepresentedObject). Escape, leaving the
// field, or a Return the owner answers with no new object restores the
// object the field had.
class WTKARTokenField : public WTKCompleteTextField
{
    Q_OBJECT
public:
    explicit WTKARTokenField(const QRect &frame, QWidget *parent = nullptr);
    ~WTKARTokenField() override;

    // A delegate that is also a QObject is followed: once it is destroyed
    // the field has none.
    void setTokenDelegate(WTKARTokenFieldDelegate *delegate) { m_delegate = delegate; }
    WTKARTokenFieldDelegate *tokenDelegate() const { return m_delegate.get(); }

    void setRepresentedObject(const QVariant &object) { m_representedObject = object; }
    QVariant representedObject() const { return m_representedObject; }
    // Shows the represented object as the token and sizes the field.
    void displayRepresentedObject();
    QString representedObjectAsString() const;
    QImage representedObjectImage() const;

    void setExampleString(const QString &example);
    QString exampleString() const;
    // The plain value (without a token); sizes the field.
    void setStringValue(const QString &text);
    QString stringValue() const { return m_text; }

    // The value a binder ties to a record. With a formatter the field shows
    // and measures the formatter's text; a string is set as by
    // setStringValue; any other value is stored and the field sizes as if
    // empty (empty exactly when there is no value).
    using Formatter = std::function<QString(const QVariant &)>;
    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }
    bool hasFormatter() const { return bool(m_formatter); }
    void setObjectValue(const QVariant &value);
    QVariant objectValue() const;

    void setMaxWidth(qreal width) { m_maxWidth = width; }
    qreal maxWidth() const { return m_maxWidth; }
    void setMinWidth(qreal width) { m_minWidth = width; }
    qreal minWidth() const { return m_minWidth; }
    void setUseLargeTextAttachmentCell(bool flag) { m_large = flag; }
    bool useLargeTextAttachmentCell() const { return m_large; }

    void sizeToFit();
    void sizeToFitWithValue(const QString &value);
    bool isEmpty() const { return m_isEmpty; }
    bool isDisplayingPlaceHolder() const { return m_mode == WTKTokenFieldMode::Placeholder; }
    WTKTokenFieldMode mode() const { return m_mode; }

    void setEditable(bool flag);
    bool isEditable() const { return m_editable; }
    bool isEditing() const { return m_editing; }

    void setRowDelegate(WTKRowView *row) { m_rowDelegate = row; }
    void setDelegateAction(const QByteArray &selector) { m_delegateAction = selector; }
    QByteArray delegateAction() const { return m_delegateAction; }
    void setTarget(QObject *target) { m_target = target; }
    void setClickAction(const QByteArray &selector) { m_clickAction = selector; }
    void setRightAction(const QByteArray &selector) { m_rightAction = selector; }
    void setTag(qint64 tag) { m_tag = tag; }
    qint64 tag() const { return m_tag; }

    // The editor of the field: its line edit.
    QLineEdit *embeddedFieldEditor() const { return lineEdit(); }
    // The token's rectangle in the field; empty without a token.
    QRectF tokenRect() const;
    // Starts editing as a click would.
    void beginEditing();

    WTKDetailsView *detailsView() const;

Q_SIGNALS:
    // Return was pressed on the text typed; the owner may set a new object.
    void tokenEditingCommitted(const QString &text);
    void controlTextDidChange();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void finishEditing(bool commit);
    // Return, Escape and the arrows while editing; true when handled.
    bool handleEditingKey(QKeyEvent *event);
    // Takes the editor's text as it stands: typed, completed or reached in
    // the list.
    void textWasEdited();

    WTKDelegatePointer<WTKARTokenFieldDelegate> m_delegate;
    QVariant m_representedObject;
    QVariant m_savedObject;
    QString m_text;
    QVariant m_objectValue;
    Formatter m_formatter;
    qreal m_maxWidth = 0;
    qreal m_minWidth = 10;
    bool m_large = false;
    bool m_isEmpty = true;
    bool m_editable = false;
    bool m_editing = false;
    WTKTokenFieldMode m_mode = WTKTokenFieldMode::Placeholder;
    QPointer<WTKRowView> m_rowDelegate;
    QByteArray m_delegateAction;
    QPointer<QObject> m_target;
    QByteArray m_clickAction;
    QByteArray m_rightAction;
    qint64 m_tag = 0;
};
