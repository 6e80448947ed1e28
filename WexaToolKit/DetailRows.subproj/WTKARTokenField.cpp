#include "WTKARTokenField.h"

#include "WFKBezierPathAdditions.h"
#include "WTKDetailsView.h"
#include "WTKDetailRowSupport.h"
#include "WTKRowView.h"
#include "platform/ui/ResponderChain.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QtMath>
#include "platform/ui/Painting.h"

using namespace WTKDetailRows;

QSizeF wtkTokenFieldSize(WTKTokenFieldMode mode, const QSizeF &measured, qreal maxWidth, bool largeToken,
                         bool hasTitle)
{
    qreal width = measured.width();
    qreal height = measured.height();
    if (mode == WTKTokenFieldMode::Token) {
        width = hasTitle ? qMin(measured.width(), maxWidth - 50) + 41 : maxWidth;
        height = largeToken ? 19 : 14;
    }
    return QSizeF(qMin(std::floor(width + 0.5) + 6, maxWidth), height + 3);
}

WTKTokenLayout wtkTokenLayout(const QRectF &token, bool largeToken, const QSizeF &triangle, const QSizeF &icon)
{
    WTKTokenLayout layout;
    const qreal triangleBottom = largeToken ? 13 : 10;
    layout.triangle = QRectF(QPointF(token.x() + token.width() - 4 - triangle.width(),
                                     token.y() + triangleBottom - triangle.height()),
                             triangle);
    layout.title = QRectF(token.x() + 7, token.y(), token.width() - 14 - triangle.width(), token.height());
    if (!icon.isEmpty()) {
        layout.icon = QRectF(QPointF(token.x() + 7, token.y() + 16 - icon.height()), icon);
        layout.title.setLeft(layout.title.left() + icon.width() + 3);
    }
    return layout;
}

namespace {

// The token's look: corner radius, height and title font for the two sizes.
struct TokenLook
{
    qreal radius;
    qreal height;
    QFont font;
};

// The large token's title is written in an informal face where one is
// installed, at 14 points.
QFont largeTokenFont()
{
    QFont font = detailsFontWithSize(14);
    QStringList families = {QStringLiteral("Marker Felt"), QStringLiteral("Comic Neue"),
                            QStringLiteral("Comic Sans MS"), QStringLiteral("Purisa")};
    families << font.families();
    font.setFamilies(families);
    return font;
}

TokenLook tokenLook(bool large)
{
    if (large)
        return {5, 19, largeTokenFont()};
    return {7, 14, detailsFont()};
}

// The character that stands for the token in the field's text.
constexpr QChar kTokenCharacter(0xFFFC);

} // namespace

WTKARTokenField::WTKARTokenField(const QRect &frame, QWidget *parent)
    : WTKCompleteTextField(parent)
    , m_maxWidth(frame.width())
{
    setGeometry(frame);
    setFont(detailsFont());
    lineEdit()->setFont(detailsFont());
    lineEdit()->setFrame(false);
    lineEdit()->hide();
    lineEdit()->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, &WTKARTokenField::textWasEdited);
}

WTKARTokenField::~WTKARTokenField() = default;

WTKDetailsView *WTKARTokenField::detailsView() const
{
    QWidget *row = parentWidget();
    return row ? qobject_cast<WTKDetailsView *>(row->parentWidget()) : nullptr;
}

QString WTKARTokenField::representedObjectAsString() const
{
    if (!m_representedObject.isValid())
        return QString();
    if (const WTKARTokenFieldDelegate *owner = tokenDelegate())
        return owner->stringValueRepresentationForObject(m_representedObject);
    return m_representedObject.toString();
}

QImage WTKARTokenField::representedObjectImage() const
{
    const WTKARTokenFieldDelegate *owner = tokenDelegate();
    return m_representedObject.isValid() && owner ? owner->imageRepresentationForObject(m_representedObject) : QImage();
}

void WTKARTokenField::displayRepresentedObject()
{
    if (m_representedObject.isValid()) {
        m_text = representedObjectAsString();
        if (!m_formatter)
            m_objectValue = QVariant();
    }
    m_isEmpty = !m_representedObject.isValid() && m_text.isEmpty();
    sizeToFit();
    update();
}

void WTKARTokenField::setExampleString(const QString &example)
{
    WTKCompleteTextField::setExampleString(example);
    sizeToFit();
}

QString WTKARTokenField::exampleString() const
{
    return lineEdit()->placeholderText();
}

void WTKARTokenField::setStringValue(const QString &text)
{
    // The token's own character stands for the represented object.
    if (m_representedObject.isValid() && text.size() == 1 && text.at(0) == kTokenCharacter) {
        m_text = representedObjectAsString();
        m_isEmpty = false;
        sizeToFit();
        update();
        return;
    }
    m_text = text;
    m_objectValue = QVariant();
    m_isEmpty = !m_representedObject.isValid() && text.isEmpty();
    sizeToFit();
    update();
}

void WTKARTokenField::setObjectValue(const QVariant &value)
{
    if (m_formatter) {
        const QString shown = m_formatter(value);
        m_objectValue = value;
        m_text = shown;
        m_isEmpty = !m_representedObject.isValid() && shown.isEmpty();
        sizeToFitWithValue(shown);
        update();
        return;
    }
    if (value.typeId() == QMetaType::QString) {
        setStringValue(value.toString());
        return;
    }
    // Not a text: kept as it is, and measured as an empty field.
    m_objectValue = value;
    m_text = value.toString();
    m_isEmpty = !value.isValid();
    sizeToFitWithValue(QString());
    update();
}

QVariant WTKARTokenField::objectValue() const
{
    if (m_formatter || m_objectValue.isValid())
        return m_objectValue;
    return m_text;
}

void WTKARTokenField::setEditable(bool flag)
{
    if (!flag && m_editing)
        finishEditing(false);
    m_editable = flag;
    setFocusPolicy(flag ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void WTKARTokenField::sizeToFit()
{
    if (m_representedObject.isValid())
        sizeToFitWithValue(representedObjectAsString());
    else if (m_formatter && !m_editing)
        sizeToFitWithValue(m_formatter(m_objectValue));
    else
        sizeToFitWithValue(m_text);
}

void WTKARTokenField::sizeToFitWithValue(const QString &value)
{
    const QFontMetricsF metrics(font());
    // Nothing to measure is 0 x 0 (a default QSizeF would be -1 x -1).
    QSizeF measured(0, 0);
    bool hasTitle = true;
    if (m_representedObject.isValid() && m_editable) {
        m_mode = WTKTokenFieldMode::Token;
        const QString title = representedObjectAsString();
        hasTitle = !title.isEmpty();
        measured = metrics.boundingRect(QRectF(0, 0, qMax<qreal>(1, m_maxWidth - 50), 200000),
                                        Qt::TextWrapAnywhere, title).size();
    } else if (value.isEmpty()) {
        m_mode = WTKTokenFieldMode::Placeholder;
        const QString example = exampleString();
        if (!example.isEmpty())
            measured = metrics.boundingRect(QRectF(0, 0, qMax<qreal>(1, m_maxWidth - 9), 200000),
                                            Qt::TextWordWrap, example).size();
    } else {
        m_mode = WTKTokenFieldMode::Text;
        measured = metrics.boundingRect(QRectF(0, 0, qMax<qreal>(1, m_maxWidth - 9), 2000000),
                                        Qt::TextWordWrap, value).size();
    }
    const QSizeF size = wtkTokenFieldSize(m_mode, measured, m_maxWidth, m_large, hasTitle);
    resize(qRound(size.width()), qCeil(size.height()));
    if (m_rowDelegate)
        m_rowDelegate->adjustFrameUsingRightControl();
}

QRectF WTKARTokenField::tokenRect() const
{
    // While editing the token stays until the first character replaces it.
    if (m_mode != WTKTokenFieldMode::Token || !m_representedObject.isValid())
        return QRectF();
    const TokenLook look = tokenLook(m_large);
    const qreal w = qMin(m_maxWidth - 10, qreal(width()) - 4);
    return QRectF(2, (height() - look.height) / 2.0, w, look.height);
}

void WTKARTokenField::beginEditing()
{
    if (!m_editable || m_editing)
        return;
    m_editing = true;
    m_savedObject = m_representedObject;
    // Typing replaces the token.
    lineEdit()->setText(m_representedObject.isValid() ? QString() : m_text);
    lineEdit()->setGeometry(rect());
    // While nothing is typed the field shows its example as if selected,
    // without a caret; the editor appears with the first character.
    lineEdit()->setVisible(!lineEdit()->text().isEmpty());
    lineEdit()->setFocus(Qt::MouseFocusReason);
    lineEdit()->selectAll();
    update();
}

void WTKARTokenField::textWasEdited()
{
    if (!m_editing)
        return;
    // The editor's text as it stands, with the completion the list added to
    // what was typed, so that the field is as wide as what it shows.
    m_text = lineEdit()->text();
    if (!m_formatter)
        m_objectValue = QVariant();
    // The record keeps its reference until the edit is committed.
    m_representedObject = QVariant();
    m_isEmpty = m_text.isEmpty();
    sizeToFit();
    lineEdit()->setGeometry(rect());
    lineEdit()->setVisible(!m_text.isEmpty());
    update();
    Q_EMIT controlTextDidChange();
}

void WTKARTokenField::finishEditing(bool commit)
{
    if (!m_editing)
        return;
    m_editing = false;
    const QString typed = lineEdit()->text();
    const bool typedSomething = !m_representedObject.isValid();
    if (commit && typedSomething) {
        Q_EMIT tokenEditingCommitted(typed);
        // The owner answers with the record it chose; without one the
        // reference the field had stays.
        if (!m_representedObject.isValid() && m_savedObject.isValid())
            m_representedObject = m_savedObject;
    } else {
        m_representedObject = m_savedObject;
    }
    if (m_representedObject.isValid())
        m_text = representedObjectAsString();
    else if (!commit)
        m_text = m_savedObject.isValid() ? QString() : m_text;
    m_savedObject = QVariant();
    m_isEmpty = !m_representedObject.isValid() && m_text.isEmpty();
    lineEdit()->hide();
    if (WTKDetailsView *view = detailsView())
        view->setLastFieldString(QString());
    sizeToFit();
    update();
}

bool WTKARTokenField::handleEditingKey(QKeyEvent *event)
{
    if (!m_editing)
        return false;
    const bool empty = lineEdit()->text().isEmpty();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!empty || m_representedObject.isValid())
            finishEditing(true);
        return true;
    case Qt::Key_Escape:
        finishEditing(false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // A field showing its example swallows the arrows.
        return isDisplayingPlaceHolder();
    case Qt::Key_Up:
        // Up moves to the start of the one line, as in any text; it does not
        // walk the completion list.
        if (!isDisplayingPlaceHolder())
            lineEdit()->home(false);
        return true;
    case Qt::Key_Down: {
        if (isDisplayingPlaceHolder())
            return true;
        // Down moves in the completion list, with text typed or with the
        // token shown; the entry it reaches is taken as if typed, so the
        // field measures it and a token gives way to it.
        const QString before = lineEdit()->text();
        WTKCompleteTextField::keyPressEvent(event);
        if (lineEdit()->text() != before)
            textWasEdited();
        return true;
    }
    default:
        return false;
    }
}

bool WTKARTokenField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress
        && handleEditingKey(static_cast<QKeyEvent *>(event)))
        return true;
    return WTKCompleteTextField::eventFilter(watched, event);
}

void WTKARTokenField::keyPressEvent(QKeyEvent *event)
{
    if (handleEditingKey(event)) {
        event->accept();
        return;
    }
    WTKCompleteTextField::keyPressEvent(event);
}

void WTKARTokenField::focusInEvent(QFocusEvent *event)
{
    WTKCompleteTextField::focusInEvent(event);
    sizeToFit();
    if (WTKDetailsView *view = detailsView())
        view->setNeedsDisplayShadow(true);
}

void WTKARTokenField::focusOutEvent(QFocusEvent *event)
{
    WTKCompleteTextField::focusOutEvent(event);
    // Leaving the field without a choice keeps the reference it had.
    if (event->reason() != Qt::PopupFocusReason) {
        finishEditing(false);
        if (WTKDetailsView *view = detailsView()) {
            view->setLastFieldString(QString());
            // The focus frame goes with the focus.
            view->setNeedsDisplayShadow(true);
        }
    }
}

bool WTKARTokenField::event(QEvent *event)
{
    // A row that cannot be edited leaves its field disabled; the owner's
    // click and right-click actions still reach it there.
    if (!isEnabled()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            mouseReleaseEvent(static_cast<QMouseEvent *>(event));
            return false;
        }
        if (event->type() == QEvent::ContextMenu && !m_rightAction.isEmpty()) {
            contextMenuEvent(static_cast<QContextMenuEvent *>(event));
            return true;
        }
    }
    return WTKCompleteTextField::event(event);
}

void WTKARTokenField::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    lineEdit()->setGeometry(rect());
}

void WTKARTokenField::mousePressEvent(QMouseEvent *event)
{
    const QRectF token = tokenRect();
    WTKARTokenFieldDelegate *owner = tokenDelegate();
    // The triangle end: a click in the field further right than the token's
    // width less 17.
    QMenu *menu = !token.isEmpty() && event->position().x() > token.width() - 17 && owner
                      ? owner->contextualMenuForObject(m_representedObject)
                      : nullptr;
    if (menu) {
        QFont font = menu->font();
        font.setPixelSize(11);
        menu->setFont(font);
        menu->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (m_editable) {
        beginEditing();
        event->accept();
        return;
    }
    event->ignore();
}

void WTKARTokenField::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_editable && !m_clickAction.isEmpty() && rect().contains(event->position().toPoint()))
        platform::sendSelector(m_target, m_clickAction, this);
    event->ignore();
}

void WTKARTokenField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (WTKDetailsView *view = detailsView())
        view->mustHaveFocusWidget(this);
    if (!m_editable) {
        event->ignore();
        return;
    }
    beginEditing();
}

void WTKARTokenField::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_rightAction.isEmpty())
        platform::sendSelector(m_target, m_rightAction, this);
    event->accept();
}

void WTKARTokenField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_editing) {
        painter.fillRect(rect(), Qt::white);
    }
    if (m_editing && !m_representedObject.isValid()) {
        if (lineEdit()->isHidden() && !exampleString().isEmpty()) {
            painter.setFont(font());
            const QRectF box(2, 0, width() - 2, height());
            const QRectF bounds = painter.boundingRect(box, Qt::AlignLeft | Qt::AlignTop, exampleString());
            painter.fillRect(bounds, selectedTextBackgroundColor());
            painter.setPen(platform::namedGray());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, exampleString());
        }
        return;
    }
    const QRectF token = tokenRect();
    if (!token.isEmpty()) {
        const TokenLook look = tokenLook(m_large);
        painter.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(token, look.radius),
                         alternateSelectedControlColor());
        const QImage triangle = image(QStringLiteral("trianglePressed"));
        const QImage icon = representedObjectImage();
        const WTKTokenLayout layout = wtkTokenLayout(token, m_large, triangle.deviceIndependentSize(),
                                                     icon.isNull() ? QSizeF() : icon.deviceIndependentSize());
        if (!icon.isNull())
            painter.drawImage(layout.icon.topLeft(), icon);
        painter.setFont(look.font);
        painter.setPen(Qt::white);
        const QString text = QFontMetricsF(look.font).elidedText(representedObjectAsString(), Qt::ElideMiddle,
                                                                 qMax<qreal>(0, layout.title.width()));
        painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.drawImage(layout.triangle.topLeft(), triangle);
        return;
    }
    painter.setFont(font());
    const QRectF box(3, 1, width() - 3, height() - 1);
    if (m_mode == WTKTokenFieldMode::Placeholder) {
        painter.setPen(platform::namedGray());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, exampleString());
        return;
    }
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     m_representedObject.isValid() ? representedObjectAsString() : m_text);
}
