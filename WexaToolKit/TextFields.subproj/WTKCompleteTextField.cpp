#include "WTKCompleteTextField.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

int compareText(const QString &a, const QString &b, bool oneCharacter)
{
    return oneCharacter ? QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) : QString::compare(a, b);
}

} // namespace

QString wtkCompletedString(const QString &typed, const QStringList &sortedItems)
{
    if (sortedItems.isEmpty() || typed.isEmpty())
        return typed;
    const bool oneCharacter = typed.size() == 1;
    const auto less = [oneCharacter](const QString &a, const QString &b) { return compareText(a, b, oneCharacter) < 0; };
    // An exact match stays.
    const auto found = std::lower_bound(sortedItems.cbegin(), sortedItems.cend(), typed, less);
    if (found != sortedItems.cend() && compareText(*found, typed, oneCharacter) == 0)
        return typed;
    // The first item that sorts after the text.
    const auto after = std::upper_bound(sortedItems.cbegin(), sortedItems.cend(), typed, less);
    if (after == sortedItems.cend())
        return typed;
    if (oneCharacter)
        return after->startsWith(typed, Qt::CaseInsensitive) ? *after : typed;
    return after->startsWith(typed, Qt::CaseSensitive) ? *after : typed;
}

WTKCompleteTextField::WTKCompleteTextField(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // the inline completion is ours
    m_popUpTimer.setSingleShot(true);
    m_popUpTimer.setInterval(0);
    connect(&m_popUpTimer, &QTimer::timeout, this, &WTKCompleteTextField::showPopup);
    connect(lineEdit(), &QLineEdit::textEdited, this, &WTKCompleteTextField::completeInline);
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
}

bool WTKCompleteTextField::eventFilter(QObject *watched, QEvent *event)
{
    // Deleting never completes again (the keys reach the line edit itself).
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        m_deleting = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    }
    // The open list takes the arrows, Return and Escape; typing goes on in
    // the text.
    if (watched == view() && event->type() == QEvent::KeyPress
        && wtkCompleteTextFieldKeyTypesText(*static_cast<QKeyEvent *>(event))) {
        restoreSelection();
        QCoreApplication::sendEvent(lineEdit(), event);
        return true;
    }
    // The focus ring comes and goes with the text's focus.
    if (watched == lineEdit() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QComboBox::eventFilter(watched, event);
}

bool wtkCompleteTextFieldKeyTypesText(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        break;
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

WTKCompleteTextField::~WTKCompleteTextField() = default;

void WTKCompleteTextField::setControlSize(WTKControlSize size)
{
    m_controlSize = size;
    fitLineEdit();
    update();
}

void WTKCompleteTextField::setExampleString(const QString &example)
{
    lineEdit()->setPlaceholderText(example);
}

QStringList WTKCompleteTextField::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

QString WTKCompleteTextField::completedString(const QString &typed) const
{
    return wtkCompletedString(typed, items());
}

QString WTKCompleteTextField::typedString() const
{
    const QLineEdit *edit = lineEdit();
    const QString shown = edit->text();
    const int length = int(edit->selectedText().size());
    const bool completedInline = length > 0 && edit->selectionStart() + length == shown.size();
    return completedInline ? shown.left(edit->selectionStart()) : shown;
}

void WTKCompleteTextField::replaceItemsKeepingText(const QStringList &items)
{
    QLineEdit *edit = lineEdit();
    const QString shown = edit->text();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = int(edit->selectedText().size());
    const int cursor = edit->cursorPosition();
    const QSignalBlocker blocker(this);
    const QSignalBlocker editBlocker(edit);
    removeAllItems();
    addItemsWithObjectValues(items);
    setCurrentIndex(-1);
    edit->setText(shown);
    if (selectionLength > 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}

QVariant WTKCompleteTextField::objectValueOfSelectedItem() const
{
    return currentIndex() >= 0 ? QVariant(itemText(currentIndex())) : QVariant();
}

void WTKCompleteTextField::completeInline(const QString &typed)
{
    if (m_deleting || !m_completes)
        return;
    const QString completed = completedString(typed);
    if (completed.size() <= typed.size() || completed == typed)
        return;
    // The completion's remainder is selected, so typing on replaces it.
    lineEdit()->setText(completed);
    lineEdit()->setSelection(int(typed.size()), int(completed.size() - typed.size()));
}

void WTKCompleteTextField::showPopUp()
{
    m_popUpTimer.start();
}

void WTKCompleteTextField::hidePopUp()
{
    m_popUpTimer.stop();
    hidePopup();
}

void WTKCompleteTextField::showPopup()
{
    if (count() == 0)
        return;
    ++m_popUpCount;
    QLineEdit *edit = lineEdit();
    m_selectionAtPopUp = {edit->text(), edit->hasSelectedText() ? edit->selectionStart() : -1,
                          int(edit->selectedText().size())};
    QComboBox::showPopup();
}

void WTKCompleteTextField::hidePopup()
{
    QComboBox::hidePopup();
    restoreSelection();
}

void WTKCompleteTextField::restoreSelection()
{
    QLineEdit *edit = lineEdit();
    const TextSelection &saved = m_selectionAtPopUp;
    if (saved.start >= 0 && !edit->hasSelectedText() && edit->text() == saved.text)
        edit->setSelection(saved.start, saved.length);
    m_selectionAtPopUp = {};
}

void WTKCompleteTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && count() == 0) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void WTKCompleteTextField::paintEvent(QPaintEvent *)
{
    // A plain text field's frame: no button.
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    // The field's own frame never shows the focus: the ring is drawn apart,
    // stopping short of where the list button would be.
    frame.state &= ~QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    if (hasFocus() || lineEdit()->hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ring = palette().color(QPalette::Highlight);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(wtkCompleteTextFieldFocusRingRect(rect())).adjusted(1, 1, -1, -1), 2, 2);
    }
}

QRect wtkCompleteTextFieldFocusRingRect(const QRect &frame)
{
    return frame.adjusted(0, 0, -WTKCompleteTextField::kFocusRingInset, 0);
}

int wtkCompleteTextFieldButtonRoom(WTKControlSize size)
{
    return size == WTKControlSize::Small ? 14 : 17;
}

void WTKCompleteTextField::fitLineEdit()
{
    // The text keeps clear of the room of the (hidden) list button.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QRect text = rect().adjusted(frame + 2, frame, -wtkCompleteTextFieldButtonRoom(m_controlSize), -frame);
    lineEdit()->setGeometry(text.width() > 0 ? text : rect().adjusted(frame, frame, -frame, -frame));
}

QSize WTKCompleteTextField::sizeHint() const
{
    return QComboBox::sizeHint() - QSize(0, kHeightReduction);
}

QSize WTKCompleteTextField::minimumSizeHint() const
{
    return QComboBox::minimumSizeHint() - QSize(0, kHeightReduction);
}

void WTKCompleteTextField::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    fitLineEdit();
}

void WTKCompleteTextField::showEvent(QShowEvent *event)
{
    QComboBox::showEvent(event);
    fitLineEdit();
}
