#include "WTKARTextField.h"

#include "WTKDetailsView.h"
#include "WTKDetailRowSupport.h"
#include "WTKRowView.h"
#include "platform/ui/Binder.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>
#include "platform/ui/Painting.h"

QSizeF wtkARTextFieldSize(const QSizeF &measured, qreal maxWidth, WTKARSizing sizing)
{
    qreal width = std::floor(measured.width() + 0.5) + 5;
    if (width > maxWidth)
        width = maxWidth;
    qreal height = measured.height();
    if (sizing == WTKARSizing::Note && height > 16)
        width = maxWidth;
    if (sizing == WTKARSizing::Limited)
        height = 14;
    return QSizeF(width, height);
}

QSizeF wtkARMeasure(const QFont &font, const QString &text, qreal maxWidth)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF metrics(font);
    const QRectF box(0, 0, qMax<qreal>(1, maxWidth - 9), 2000000);
    return metrics.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).size();
}

WTKARTextField::WTKARTextField(const QRect &frame, QWidget *parent)
    : QLineEdit(parent)
    , m_maxWidth(frame.width())
{
    setGeometry(frame);
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setFont(WTKDetailRows::detailsFont());
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, &WTKARTextField::textWasChanged);
    connect(this, &QLineEdit::textEdited, this, &WTKARTextField::textWasEdited);
    connect(this, &QLineEdit::editingFinished, this, &WTKARTextField::commitEditing);
}

WTKARTextField::~WTKARTextField() = default;

WTKDetailsView *WTKARTextField::detailsView() const
{
    QWidget *row = parentWidget();
    return row ? qobject_cast<WTKDetailsView *>(row->parentWidget()) : nullptr;
}

void WTKARTextField::setExampleString(const QString &example)
{
    setPlaceholderText(example);
    sizeToFit();
}

void WTKARTextField::setShowBold(bool bold)
{
    setFieldFont(bold ? WTKDetailRows::boldDetailsFont() : WTKDetailRows::detailsFont());
}

void WTKARTextField::setFieldFont(const QFont &font)
{
    setFont(font);
}

void WTKARTextField::setEditable(bool editable)
{
    setReadOnly(!editable);
    setFocusPolicy(editable || m_selectable ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void WTKARTextField::setSelectable(bool selectable)
{
    m_selectable = selectable;
    setFocusPolicy(!isReadOnly() || selectable ? Qt::StrongFocus : Qt::NoFocus);
}

QString WTKARTextField::displayString(const QVariant &value) const
{
    if (!m_formatter)
        return value.toString();
    if (value.isValid())
        return m_formatter(value);
    // No value: the formatter shows the null placeholder, the field's own or
    // else its value binding's.
    if (m_nullPlaceholder.isValid())
        return m_formatter(m_nullPlaceholder);
    platform::Binder *binder = valueBinding();
    return m_formatter(binder ? binder->nullPlaceholder() : QVariant());
}

QVariant WTKARTextField::objectValue() const
{
    return m_formatter ? m_objectValue : QVariant(text());
}

void WTKARTextField::setObjectValue(const QVariant &value)
{
    // The record's value replaces whatever was typed.
    m_pendingEdit = false;
    m_objectValue = value;
    QString shown;
    if (m_formatter) {
        shown = displayString(value);
        m_isEmpty = shown.isEmpty();
    } else if (value.typeId() == QMetaType::QString) {
        shown = value.toString();
        m_isEmpty = shown.isEmpty();
    } else {
        shown = value.toString();
        m_isEmpty = !value.isValid() || value.isNull();
    }
    m_settingValue = true;
    setText(shown);
    m_settingValue = false;
    sizeToFitWithValue(shown);
}

void WTKARTextField::sizeToFit()
{
    sizeToFitWithValue(m_formatter && !hasFocus() ? displayString(m_objectValue) : text());
}

void WTKARTextField::sizeToFitWithValue(const QString &value)
{
    QSizeF measured;
    if (value.isEmpty()) {
        m_isDisplayingPlaceHolder = true;
        measured = wtkARMeasure(font(), placeholderText(), m_maxWidth);
    } else {
        m_isDisplayingPlaceHolder = false;
        measured = wtkARMeasure(font(), value, m_maxWidth);
    }
    const QSizeF size = wtkARTextFieldSize(measured, m_maxWidth, sizing());
    resize(qRound(size.width()), qCeil(size.height()));
    if (m_rowDelegate)
        m_rowDelegate->adjustFrameUsingRightControl();
}

void WTKARTextField::textWasChanged(const QString &text)
{
    if (m_settingValue)
        return;
    if (!m_formatter)
        m_isEmpty = text.isEmpty();
    sizeToFit();
}

void WTKARTextField::textWasEdited(const QString &)
{
    m_pendingEdit = true;
    textDidChange();
}

void WTKARTextField::textDidChange()
{
    sizeToFit();
    Q_EMIT controlTextDidChange();
}

bool WTKARTextField::commitEditing()
{
    // Only typing makes an edit pending, so a field switched to read mode
    // since still hands its value on.
    if (!m_pendingEdit)
        return false;
    m_pendingEdit = false;
    Q_EMIT objectValueEdited();
    return true;
}

bool WTKARTextField::commitPendingEdits(const QWidget *scope)
{
    if (!scope)
        return false;
    bool committed = false;
    for (WTKARTextField *field : scope->findChildren<WTKARTextField *>())
        committed = field->commitEditing() || committed;
    return committed;
}

platform::Binder *WTKARTextField::valueBinding() const
{
    if (auto *binder = platform::Binder::binding(this, "objectValue"))
        return binder;
    return platform::Binder::binding(this, "text");
}

bool WTKARTextField::writeThroughBinding()
{
    platform::Binder *binder = valueBinding();
    if (!binder)
        return false;
    m_pendingEdit = false;
    binder->commit();
    return true;
}

bool WTKARTextField::doCommand(Command command)
{
    Q_UNUSED(command);
    // An empty field swallows arrows and Return.
    return m_isDisplayingPlaceHolder;
}

void WTKARTextField::keyPressEvent(QKeyEvent *event)
{
    std::optional<Command> command;
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: command = Command::MoveLeft; break;
    case Qt::Key_Right: command = Command::MoveRight; break;
    case Qt::Key_Up: command = Command::MoveUp; break;
    case Qt::Key_Down: command = Command::MoveDown; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: command = Command::InsertNewline; break;
    default: break;
    }
    if (command && !isReadOnly() && doCommand(*command)) {
        event->accept();
        return;
    }
    // A field whose editor keeps all its text selected: what is typed
    // replaces the whole text, wherever a click put the caret.
    if (m_alwaysSelectText && !isReadOnly())
        selectAll();
    QLineEdit::keyPressEvent(event);
}

void WTKARTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (m_formatter && !isReadOnly()) {
        m_settingValue = true;
        setText(m_objectValue.isValid() ? m_objectValue.toString() : QString());
        m_settingValue = false;
    }
    sizeToFit();
    if (m_alwaysSelectText)
        selectAll();
    if (WTKDetailsView *view = detailsView())
        view->setNeedsDisplayShadow(true);
}

void WTKARTextField::focusOutEvent(QFocusEvent *event)
{
    if (WTKDetailsView *view = detailsView()) {
        view->setLastFieldString(QString());
        view->update();
    }
    QLineEdit::focusOutEvent(event);
    // Leaving the field ends its editing, whether or not QLineEdit reports it.
    commitEditing();
    if (m_formatter) {
        m_settingValue = true;
        setText(displayString(m_objectValue));
        m_settingValue = false;
        sizeToFit();
    }
}

void WTKARTextField::mousePressEvent(QMouseEvent *event)
{
    if (isReadOnly() && !m_selectable) {
        // A plain label: the click belongs to the row and the inspector.
        event->ignore();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void WTKARTextField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click or a drag leaves the whole text selected, as its editor shows it.
    if (m_alwaysSelectText && hasFocus())
        selectAll();
}

void WTKARTextField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (WTKDetailsView *view = detailsView())
        view->mustHaveFocusWidget(this);
    if (isReadOnly()) {
        // Read mode: the inspector's double click starts editing.
        event->ignore();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void WTKARTextField::paintEvent(QPaintEvent *event)
{
    const bool editing = hasFocus() && !isReadOnly();
    if (editing && !text().isEmpty()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (editing && !m_notDrawBackground)
        painter.fillRect(rect(), Qt::white);
    painter.setFont(font());
    const QRectF box(2, 0, qMax(1, width() - 2), height());
    if (text().isEmpty()) {
        if (placeholderText().isEmpty())
            return;
        if (editing) {
            // The example shows as if selected, without a caret.
            const QRectF bounds = painter.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                       placeholderText());
            painter.fillRect(bounds, WTKDetailRows::selectedTextBackgroundColor());
        }
        painter.setPen(platform::namedGray());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholderText());
        return;
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}
