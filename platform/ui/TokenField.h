#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLineEdit;

namespace platform {

class TokenField;

// Optional hooks of a token field's owner; every default keeps the field
// working without it.
class TokenFieldDelegate
{
public:
    virtual ~TokenFieldDelegate();
    // The object a typed text stands for (default: the text itself).
    virtual QVariant representedObjectForEditingString(TokenField *field, const QString &text);
    // The text a token shows for its object (default: its "name" by
    // key-value coding, else the object as a string).
    virtual QString displayStringForRepresentedObject(TokenField *field, const QVariant &object);
    // The text a token turns back into when it is edited (default: the
    // text it shows).
    virtual QString editingStringForRepresentedObject(TokenField *field, const QVariant &object);
    // The objects that may be added at the index (default: all of them).
    virtual QVariantList shouldAddObjects(TokenField *field, const QVariantList &objects, qsizetype index);
    virtual void selectionWillChange(TokenField *field);
    virtual void selectionDidChange(TokenField *field);
};

// Where the chips of a token field go: left to right from the inset,
// `spacing` apart, wrapping onto a new line of `lineHeight` when a chip
// would pass the width (a chip wider than the field takes a line of its
// own). The last rectangle is where the text being typed goes: the rest of
// the last line, at least minimumEditWidth wide (else on a new line).
QList<QRectF> tokenFieldLayout(const QList<QSizeF> &chipSizes, qreal width, qreal lineHeight,
                               qreal spacing = 3, qreal inset = 3, qreal minimumEditWidth = 40);

// The width of a chip showing that text in that font: text plus rounded ends.
qreal tokenChipWidth(const QString &text, const QFont &font);

// A text field that turns what is typed into tokens: a comma (or any
// tokenizing character) or Return ends a token. Each token is a chip that
// carries a represented object. Chips are selected with a click (Shift or
// Control extends), with Left arrow from the start of the text, or with
// Backspace from an empty text; Delete or Backspace removes the selected
// chips. A double click on a chip edits it: it becomes typed text again
// (its editing string) and, once ended, a token in its old place. The chips wrap onto as many lines as they need: heightForWidth()
// tells how high that is. A field kept lower than that shows its last lines,
// where the typing goes, and the wheel scrolls it.
class TokenField : public QWidget
{
    Q_OBJECT

public:
    explicit TokenField(QWidget *parent = nullptr);
    ~TokenField() override;

    // Not owned; null for none.
    void setTokenFieldDelegate(TokenFieldDelegate *delegate) { m_delegate = delegate; }
    TokenFieldDelegate *tokenFieldDelegate() const { return m_delegate; }

    // The represented objects of the tokens, in order.
    QVariantList objectValue() const;
    void setObjectValue(const QVariantList &objects);
    qsizetype tokenCount() const { return m_tokens.size(); }
    QString tokenText(qsizetype index) const;
    QVariant representedObject(qsizetype index) const;
    // Replaces a token's object (its text is asked again).
    void setRepresentedObject(qsizetype index, const QVariant &object);

    void setTokenizingCharacters(const QString &characters) { m_tokenizing = characters; }
    QString tokenizingCharacters() const { return m_tokenizing; }

    // The text being typed after the tokens.
    QString editingText() const;
    void setEditingText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }

    // Sorted indexes of the selected tokens.
    QList<qsizetype> selectedTokens() const { return m_selection; }
    void setSelectedTokens(QList<qsizetype> indexes);
    void removeSelectedTokens();
    // Makes a token of the text being typed; false when it is blank or the
    // delegate refused it.
    bool tokenizeEditingText();
    // Turns a token back into the text being typed; what was being typed
    // becomes a token first.
    void editToken(qsizetype index);

    // The rectangle of each chip now (the edit area follows them).
    QList<QRectF> chipRects() const;
    qsizetype tokenAt(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // The height that shows every chip and the edit area at that width.
    int heightForWidth(int width) const override;
    // How much higher each line of chips after the first makes the field.
    static int lineStep();

Q_SIGNALS:
    void tokensChanged();
    // heightForWidth() at the field's width changed (a chip came or went, or
    // the width changed the wrapping).
    void contentHeightChanged(int height);
    void selectionWillChange();
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Called around every selection change; the base tells the delegate and
    // emits the signals.
    virtual void selectionWillChangeEvent();
    virtual void selectionDidChangeEvent();
    // Draws one chip.
    virtual void drawChip(QPainter &painter, const QRectF &rect, const QString &text, bool selected) const;

private:
    struct Token
    {
        QString text;
        QVariant object;
    };
    QString displayString(const QVariant &object);
    void insertObjects(const QVariantList &objects, qsizetype index);
    QList<QRectF> layoutFor(qreal width) const;
    void layOut();
    void scrollTo(qreal offset);
    void editTextChanged(const QString &text);

    QList<Token> m_tokens;
    QList<qsizetype> m_selection;
    QString m_tokenizing = QStringLiteral(",");
    QLineEdit *m_edit = nullptr;
    TokenFieldDelegate *m_delegate = nullptr;
    QList<QRectF> m_layout; // at the field's width, unscrolled
    qreal m_scroll = 0; // how far the lines are moved up
    qsizetype m_editedIndex = -1; // where the token being edited goes back
    int m_contentHeight = -1;
};

} // namespace platform
