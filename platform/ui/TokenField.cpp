#include "platform/ui/TokenField.h"

#include "platform/foundation/KeyValueCoding.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr qreal kChipPadding = 7; // on each side of the text
constexpr qreal kLineHeight = 20;
constexpr qreal kSpacing = 3;
constexpr qreal kInset = 3;
constexpr qreal kMinimumEditWidth = 40;

} // namespace

TokenFieldDelegate::~TokenFieldDelegate() = default;

QVariant TokenFieldDelegate::representedObjectForEditingString(TokenField *, const QString &text)
{
    return text;
}

QString TokenFieldDelegate::displayStringForRepresentedObject(TokenField *, const QVariant &object)
{
    const QVariant name = valueForKey(object, QStringLiteral("name"));
    return name.isValid() ? name.toString() : object.toString();
}

QString TokenFieldDelegate::editingStringForRepresentedObject(TokenField *field, const QVariant &object)
{
    return displayStringForRepresentedObject(field, object);
}

QVariantList TokenFieldDelegate::shouldAddObjects(TokenField *, const QVariantList &objects, qsizetype)
{
    return objects;
}

void TokenFieldDelegate::selectionWillChange(TokenField *) {}
void TokenFieldDelegate::selectionDidChange(TokenField *) {}

QList<QRectF> tokenFieldLayout(const QList<QSizeF> &chipSizes, qreal width, qreal lineHeight, qreal spacing,
                               qreal inset, qreal minimumEditWidth)
{
    QList<QRectF> rects;
    qreal x = inset;
    qreal y = inset;
    const qreal right = width - inset;
    for (const QSizeF &size : chipSizes) {
        if (x > inset && x + size.width() > right) {
            x = inset;
            y += lineHeight + spacing;
        }
        rects.append(QRectF(x, y + (lineHeight - size.height()) / 2, size.width(), size.height()));
        x += size.width() + spacing;
    }
    if (x > inset && right - x < minimumEditWidth) {
        x = inset;
        y += lineHeight + spacing;
    }
    rects.append(QRectF(x, y, qMax<qreal>(right - x, 0), lineHeight));
    return rects;
}

qreal tokenChipWidth(const QString &text, const QFont &font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 2 * kChipPadding;
}

TokenField::TokenField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textEdited, this, &TokenField::editTextChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { tokenizeEditingText(); });
    layOut();
}

TokenField::~TokenField() = default;

QString TokenField::displayString(const QVariant &object)
{
    TokenFieldDelegate fallback;
    TokenFieldDelegate *delegate = m_delegate ? m_delegate : &fallback;
    return delegate->displayStringForRepresentedObject(this, object);
}

QVariantList TokenField::objectValue() const
{
    QVariantList objects;
    for (const Token &token : m_tokens)
        objects.append(token.object);
    return objects;
}

void TokenField::setObjectValue(const QVariantList &objects)
{
    m_tokens.clear();
    for (const QVariant &object : objects)
        m_tokens.append({displayString(object), object});
    if (!m_selection.isEmpty())
        setSelectedTokens({});
    layOut();
    Q_EMIT tokensChanged();
}

QString TokenField::tokenText(qsizetype index) const
{
    return index >= 0 && index < m_tokens.size() ? m_tokens.at(index).text : QString();
}

QVariant TokenField::representedObject(qsizetype index) const
{
    return index >= 0 && index < m_tokens.size() ? m_tokens.at(index).object : QVariant();
}

void TokenField::setRepresentedObject(qsizetype index, const QVariant &object)
{
    if (index < 0 || index >= m_tokens.size())
        return;
    m_tokens[index] = {displayString(object), object};
    layOut();
}

QString TokenField::editingText() const { return m_edit->text(); }
void TokenField::setEditingText(const QString &text) { m_edit->setText(text); }

void TokenField::setSelectedTokens(QList<qsizetype> indexes)
{
    indexes.removeIf([this](qsizetype i) { return i < 0 || i >= m_tokens.size(); });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes == m_selection)
        return;
    selectionWillChangeEvent();
    m_selection = indexes;
    update();
    selectionDidChangeEvent();
}

void TokenField::selectionWillChangeEvent()
{
    if (m_delegate)
        m_delegate->selectionWillChange(this);
    Q_EMIT selectionWillChange();
}

void TokenField::selectionDidChangeEvent()
{
    if (m_delegate)
        m_delegate->selectionDidChange(this);
    Q_EMIT selectionChanged();
}

void TokenField::removeSelectedTokens()
{
    if (m_selection.isEmpty())
        return;
    const QList<qsizetype> removed = m_selection;
    selectionWillChangeEvent();
    for (auto it = removed.crbegin(); it != removed.crend(); ++it)
        m_tokens.removeAt(*it);
    m_selection.clear();
    layOut();
    selectionDidChangeEvent();
    Q_EMIT tokensChanged();
}

void TokenField::insertObjects(const QVariantList &objects, qsizetype index)
{
    TokenFieldDelegate fallback;
    TokenFieldDelegate *delegate = m_delegate ? m_delegate : &fallback;
    const QVariantList accepted = delegate->shouldAddObjects(this, objects, index);
    for (const QVariant &object : accepted)
        m_tokens.insert(index++, {displayString(object), object});
    if (!accepted.isEmpty()) {
        layOut();
        Q_EMIT tokensChanged();
    }
}

bool TokenField::tokenizeEditingText()
{
    const QString text = m_edit->text().trimmed();
    m_edit->clear();
    if (text.isEmpty())
        return false;
    TokenFieldDelegate fallback;
    TokenFieldDelegate *delegate = m_delegate ? m_delegate : &fallback;
    const QVariant object = delegate->representedObjectForEditingString(this, text);
    const qsizetype before = m_tokens.size();
    // An edited token goes back where it was.
    const qsizetype at = m_editedIndex >= 0 && m_editedIndex <= before ? m_editedIndex : before;
    m_editedIndex = -1;
    insertObjects({object}, at);
    return m_tokens.size() > before;
}

void TokenField::editToken(qsizetype index)
{
    if (index < 0 || index >= m_tokens.size())
        return;
    if (!m_edit->text().trimmed().isEmpty()) {
        // What was being typed becomes a token first, maybe before this one.
        const qsizetype before = m_tokens.size();
        const qsizetype at = m_editedIndex >= 0 && m_editedIndex <= before ? m_editedIndex : before;
        tokenizeEditingText();
        if (at <= index)
            index += m_tokens.size() - before;
    }
    const QVariant object = m_tokens.at(index).object;
    TokenFieldDelegate fallback;
    TokenFieldDelegate *delegate = m_delegate ? m_delegate : &fallback;
    const QString text = delegate->editingStringForRepresentedObject(this, object);
    selectionWillChangeEvent();
    m_tokens.removeAt(index);
    m_selection.clear();
    layOut();
    selectionDidChangeEvent();
    Q_EMIT tokensChanged();
    m_editedIndex = index;
    m_edit->setText(text);
    m_edit->setFocus(Qt::MouseFocusReason);
    m_edit->end(false);
}

void TokenField::editTextChanged(const QString &text)
{
    if (!m_selection.isEmpty())
        setSelectedTokens({});
    // A tokenizing character ends the token before it; the rest stays typed.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (m_tokenizing.contains(text.at(i))) {
            const QString rest = text.mid(i + 1);
            m_edit->setText(text.left(i));
            tokenizeEditingText();
            m_edit->setText(rest);
            editTextChanged(rest);
            return;
        }
    }
}

QList<QRectF> TokenField::chipRects() const
{
    QList<QRectF> rects = m_layout.mid(0, m_tokens.size());
    for (QRectF &rect : rects)
        rect.translate(0, -m_scroll);
    return rects;
}

qsizetype TokenField::tokenAt(const QPointF &point) const
{
    const QList<QRectF> rects = chipRects();
    for (qsizetype i = 0; i < rects.size(); ++i)
        if (rects.at(i).contains(point))
            return i;
    return -1;
}

QList<QRectF> TokenField::layoutFor(qreal width) const
{
    QList<QSizeF> sizes;
    const qreal chipHeight = QFontMetricsF(font()).height() + 2;
    for (const Token &token : std::as_const(m_tokens))
        sizes.append(QSizeF(tokenChipWidth(token.text, font()), chipHeight));
    return tokenFieldLayout(sizes, width, kLineHeight, kSpacing, kInset, kMinimumEditWidth);
}

void TokenField::layOut()
{
    m_layout = layoutFor(width());
    // The line being typed on stays in view.
    m_scroll = qMax<qreal>(0, m_layout.last().bottom() + kInset - height());
    scrollTo(m_scroll);
    updateGeometry();
    const int content = heightForWidth(width());
    if (content != m_contentHeight) {
        m_contentHeight = content;
        Q_EMIT contentHeightChanged(content);
    }
}

void TokenField::scrollTo(qreal offset)
{
    const qreal most = qMax<qreal>(0, m_layout.last().bottom() + kInset - height());
    m_scroll = std::clamp<qreal>(offset, 0, most);
    m_edit->setGeometry(m_layout.last().translated(0, -m_scroll).toRect());
    update();
}

void TokenField::wheelEvent(QWheelEvent *event)
{
    const qreal most = m_layout.last().bottom() + kInset - height();
    if (most <= 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // One notch of the wheel moves one line.
    scrollTo(m_scroll - event->angleDelta().y() / 120.0 * (kLineHeight + kSpacing));
    event->accept();
}

int TokenField::heightForWidth(int width) const
{
    return int(std::ceil(layoutFor(width).last().bottom() + kInset));
}

int TokenField::lineStep()
{
    return int(kLineHeight + kSpacing);
}

QSize TokenField::sizeHint() const
{
    return QSize(200, heightForWidth(width()));
}

QSize TokenField::minimumSizeHint() const
{
    return QSize(int(kMinimumEditWidth + 2 * kInset), int(kLineHeight + 2 * kInset));
}

void TokenField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TokenField::drawChip(QPainter &painter, const QRectF &rect, const QString &text, bool selected) const
{
    QPainterPath path;
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(path, selected ? QColor(60, 110, 210) : QColor(222, 231, 248));
    painter.setPen(selected ? QColor(40, 80, 170) : QColor(160, 180, 220));
    painter.drawPath(path);
    painter.setPen(selected ? Qt::white : palette().color(QPalette::Text));
    painter.drawText(rect, Qt::AlignCenter, text);
}

void TokenField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(QColor(170, 170, 170));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QList<QRectF> rects = chipRects();
    for (qsizetype i = 0; i < rects.size(); ++i)
        drawChip(painter, rects.at(i), m_tokens.at(i).text, m_selection.contains(i));
}

void TokenField::mousePressEvent(QMouseEvent *event)
{
    const qsizetype hit = tokenAt(event->position());
    if (hit < 0) {
        setSelectedTokens({});
        m_edit->setFocus(Qt::MouseFocusReason);
        return;
    }
    m_edit->setFocus(Qt::MouseFocusReason);
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        QList<qsizetype> selection = m_selection;
        if (selection.contains(hit))
            selection.removeAll(hit);
        else
            selection.append(hit);
        setSelectedTokens(selection);
    } else {
        setSelectedTokens({hit});
    }
}

void TokenField::mouseDoubleClickEvent(QMouseEvent *event)
{
    const qsizetype hit = tokenAt(event->position());
    if (hit < 0 || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    editToken(hit);
}

void TokenField::keyPressEvent(QKeyEvent *event)
{
    if (!eventFilter(m_edit, event))
        QWidget::keyPressEvent(event);
}

bool TokenField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool atStart = m_edit->cursorPosition() == 0 && !m_edit->hasSelectedText();
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!m_selection.isEmpty()) {
            removeSelectedTokens();
            return true;
        }
        if (key->key() == Qt::Key_Backspace && atStart && !m_tokens.isEmpty()) {
            setSelectedTokens({m_tokens.size() - 1});
            return true;
        }
        break;
    case Qt::Key_Left:
        if (atStart && !m_tokens.isEmpty()) {
            const qsizetype first = m_selection.isEmpty() ? m_tokens.size() : m_selection.first();
            setSelectedTokens({qMax<qsizetype>(first - 1, 0)});
            return true;
        }
        break;
    case Qt::Key_Right:
        if (!m_selection.isEmpty()) {
            const qsizetype next = m_selection.last() + 1;
            setSelectedTokens(next < m_tokens.size() ? QList<qsizetype>{next} : QList<qsizetype>{});
            return true;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_edit->text().trimmed().isEmpty()) {
            tokenizeEditingText();
            return key->key() != Qt::Key_Tab;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
