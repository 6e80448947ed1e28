#include "WABKRolloverLabelEditableRowView.h"
#include "WABKStrings.h"

#include "WABKCustomLabelController.h"
#include "WABKRowArtwork.h"

#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "platform/foundation/LocalizedString.h"

#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

namespace {

constexpr int kLeftWidth = 90;
constexpr int kGap = 5;


} // namespace

// ---- value label

WABKValueLabel::WABKValueLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    refresh();
}

void WABKValueLabel::setShowBold(bool bold)
{
    m_bold = bold;
    refresh();
}

void WABKValueLabel::setPlaceholderText(const QString &text)
{
    m_placeholder = text;
    refresh();
}

void WABKValueLabel::setValueText(const QString &text)
{
    m_value = text;
    refresh();
}

void WABKValueLabel::refresh()
{
    QFont f = WABKRowArtwork::detailsFont();
    f.setBold(m_bold);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_value.isEmpty() ? QColor(160, 160, 160) : QColor(20, 20, 20));
    setPalette(p);
    setText(m_value.isEmpty() ? m_placeholder : m_value);
}

void WABKValueLabel::sizeToFit(qreal maxWidth)
{
    const QFontMetrics fm(font());
    const QRect r = fm.boundingRect(QRect(0, 0, int(maxWidth), 10000), Qt::AlignLeft | Qt::TextWordWrap, text());
    resize(qMin(int(maxWidth), r.width() + 4), qMax(16, r.height()));
}

void WABKValueLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        Q_EMIT rightClicked(event->globalPosition().toPoint());
    else if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    event->accept();
}

// ---- entry row

WABKRolloverLabelEditableRowView::WABKRolloverLabelEditableRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, kLeftWidth, false, parent)
{
    setCanBeEdited(true);
    setExpanded(true);
    m_value = new WABKValueLabel(this);
    m_value->setWordWrap(true);
    setRightControl(m_value);
    connect(m_value, &WABKValueLabel::clicked, this, [this] {
        if (m_delegate && !m_edited && !m_readOnly)
            m_delegate->launchAction(this);
    });
    connect(m_value, &WABKValueLabel::rightClicked, this, [this](const QPoint &pos) {
        if (m_delegate && !m_edited && !m_readOnly)
            m_delegate->buildMenu(this, pos);
    });

    m_radioTip = WABKLocalized(QStringLiteral("Set As Primary Value"));
    m_addTip = WABKLocalized(QStringLiteral("Add Element"));
    m_removeTip = WABKLocalized(QStringLiteral("Remove Element"));
    setMouseTracking(true);
    layoutControls();
}

WABKRolloverLabelEditableRowView::~WABKRolloverLabelEditableRowView() = default;

void WABKRolloverLabelEditableRowView::setLabel(const QString &label)
{
    m_label = label;
    if (m_labelPopUp)
        selectLabelInPopUp();
    update();
}

void WABKRolloverLabelEditableRowView::setOfferedLabels(const QStringList &labels)
{
    m_offered = labels;
    if (m_labelPopUp) {
        fillLabelPopUp();
        selectLabelInPopUp();
    }
}

WTKDetailsPopUpButton *WABKRolloverLabelEditableRowView::leftEditControl() const
{
    ensureEditControls();
    return m_labelPopUp;
}

QLineEdit *WABKRolloverLabelEditableRowView::valueEditor() const
{
    ensureEditControls();
    return m_editor;
}

QRadioButton *WABKRolloverLabelEditableRowView::radioButton() const
{
    ensureEditControls();
    return m_radio;
}

QToolButton *WABKRolloverLabelEditableRowView::addButton() const
{
    ensureEditControls();
    return m_addButton;
}

QToolButton *WABKRolloverLabelEditableRowView::removeButton() const
{
    ensureEditControls();
    return m_removeButton;
}

void WABKRolloverLabelEditableRowView::ensureEditControls() const
{
    // The controls are made on first use, also from the const accessors.
    const_cast<WABKRolloverLabelEditableRowView *>(this)->makeEditControls();
}

void WABKRolloverLabelEditableRowView::makeEditControls()
{
    if (m_labelPopUp)
        return;
    // Under the row's top, as wide as the label column at most; it is
    // fitted to its title and right-aligned in the column when placed.
    m_labelPopUp = new WTKDetailsPopUpButton(QRect(0, 1, kLeftWidth, 16), this);
    m_labelPopUp->setObjectName(QStringLiteral("entryLabelPopUp"));
    m_labelPopUp->setFont(WABKRowArtwork::boldDetailsFont());
    m_labelPopUp->setMaxWidth(kLeftWidth);
    // A title too short to fit to takes the whole column; it still ends
    // at the column's right edge.
    m_labelPopUp->setRightAlignment(true);
    m_labelPopUp->setReallyEnabled(!m_readOnly);
    connect(m_labelPopUp, &WTKDetailsPopUpButton::itemChosen, this, &WABKRolloverLabelEditableRowView::labelChosen);
    fillLabelPopUp();
    selectLabelInPopUp();

    m_editor = new QLineEdit(this);
    QFont editorFont = WABKRowArtwork::detailsFont();
    editorFont.setBold(m_primary);
    m_editor->setFont(editorFont);
    m_editor->setText(m_editText);
    m_editor->setPlaceholderText(m_placeholder);
    connect(m_editor, &QLineEdit::textEdited, this, &WABKRolloverLabelEditableRowView::textChanged);
    connect(m_editor, &QLineEdit::editingFinished, this, &WABKRolloverLabelEditableRowView::finishEditing);

    m_radio = new QRadioButton(this);
    m_radio->setAutoExclusive(false);
    m_radio->setToolTip(m_radioTip);
    m_radio->setChecked(m_primary);
    connect(m_radio, &QRadioButton::clicked, this, [this] {
        m_radio->setChecked(m_primary);
        if (m_delegate)
            m_delegate->setAsPrimaryRowViewFromRowView(this);
    });

    m_addButton = WABKRowArtwork::makeRoundButton(this, true);
    m_addButton->setToolTip(m_addTip);
    connect(m_addButton, &QToolButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->createRowViewFromRowView(this);
    });
    m_removeButton = WABKRowArtwork::makeRoundButton(this, false);
    m_removeButton->setToolTip(m_removeTip);
    connect(m_removeButton, &QToolButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->deleteRowViewFromRowView(this);
    });
    showEditControls();
    placeEditControls();
}

void WABKRolloverLabelEditableRowView::showEditControls()
{
    m_labelPopUp->setVisible(m_edited);
    m_radio->setVisible(m_edited);
    m_removeButton->setVisible(m_edited);
    m_editor->setVisible(m_edited && usesLineEditor());
    m_addButton->setVisible(m_edited && m_tag == 0 && !editText().isEmpty());
}

void WABKRolloverLabelEditableRowView::fillLabelPopUp()
{
    QMenu *menu = m_labelPopUp->menu();
    menu->clear();
    for (const QString &label : std::as_const(m_offered))
        menu->addAction(WCKLocalizedPropertyOrLabel(label))->setData(label);
    menu->addSeparator();
    menu->addAction(WABKLocalized(QStringLiteral("Custom...")));
}

void WABKRolloverLabelEditableRowView::selectLabelInPopUp()
{
    // The item of the label; a label none stands for (an entry without one)
    // selects none, and the pop-up shows its title.
    const int at = int(m_offered.indexOf(m_label));
    m_labelPopUp->setTitle(m_label.isEmpty() ? WABKLocalized(QStringLiteral("no label"))
                                             : WCKLocalizedPropertyOrLabel(m_label));
    m_labelPopUp->selectItemAtIndex(at);
    fitLabelPopUp();
}

void WABKRolloverLabelEditableRowView::fitLabelPopUp()
{
    // Fitted to its title and right-aligned in the label column; no wider
    // than the column, so a long label is shortened, not pushed out at the
    // left.
    m_labelPopUp->sizeToFit();
    m_labelPopUp->move(kLeftWidth - m_labelPopUp->width(), 1);
}

int WABKRolloverLabelEditableRowView::valueRoom() const
{
    return qMax(20, int(width() - kLeftWidth - kGap - 5 - rightEndWidth()));
}

void WABKRolloverLabelEditableRowView::placeEditControls()
{
    const int W = width();
    if (m_edited && usesLineEditor())
        m_editor->setGeometry(kLeftWidth + kGap, 1, valueRoom(), 20);
    fitLabelPopUp();
    m_radio->setGeometry(W - 45, 4, 14, 14);
    m_addButton->setGeometry(W - 30, 4, 13, 13);
    m_removeButton->setGeometry(W - 15, 4, 13, 13);
}

void WABKRolloverLabelEditableRowView::setValueText(const QString &text)
{
    m_value->setValueText(text);
    layoutControls();
}

void WABKRolloverLabelEditableRowView::setEditText(const QString &text)
{
    m_editText = text;
    if (m_editor)
        m_editor->setText(text);
}

QString WABKRolloverLabelEditableRowView::editText() const
{
    return m_editor ? m_editor->text() : m_editText;
}

void WABKRolloverLabelEditableRowView::setPlaceholder(const QString &text)
{
    m_value->setPlaceholderText(text);
    m_placeholder = text;
    if (m_editor)
        m_editor->setPlaceholderText(text);
}

void WABKRolloverLabelEditableRowView::setPrimary(bool primary)
{
    m_primary = primary;
    showPrimary(primary);
}

void WABKRolloverLabelEditableRowView::showPrimary(bool primary)
{
    m_value->setShowBold(primary);
    if (m_editor) {
        m_radio->setChecked(primary);
        QFont f = m_editor->font();
        f.setBold(primary);
        m_editor->setFont(f);
    }
    layoutControls();
}

void WABKRolloverLabelEditableRowView::setAddButtonToolTip(const QString &tip)
{
    m_addTip = tip;
    if (m_addButton)
        m_addButton->setToolTip(tip);
}

void WABKRolloverLabelEditableRowView::setRemoveButtonToolTip(const QString &tip)
{
    m_removeTip = tip;
    if (m_removeButton)
        m_removeButton->setToolTip(tip);
}

void WABKRolloverLabelEditableRowView::setRadioButtonToolTip(const QString &tip)
{
    m_radioTip = tip;
    if (m_radio)
        m_radio->setToolTip(tip);
}

QWidget *WABKRolloverLabelEditableRowView::newRowFocusControl() const
{
    return valueEditor();
}

QList<QWidget *> WABKRolloverLabelEditableRowView::keyViewOrder() const
{
    return {leftEditControl(), valueEditor(), radioButton(), addButton(), removeButton()};
}

QWidget *WABKRolloverLabelEditableRowView::chainKeyViews(QWidget *previous) const
{
    // Each control is put right behind the one before it, so the row's own
    // order holds whatever was chained before.
    for (QWidget *control : keyViewOrder()) {
        if (!control)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    return previous;
}

void WABKRolloverLabelEditableRowView::setEdited(bool flag)
{
    m_edited = flag;
    m_value->setVisible(!flag);
    if (flag) {
        m_drawBackground = false;
        makeEditControls();
    }
    if (m_labelPopUp)
        showEditControls();
    layoutControls();
    update();
}

void WABKRolloverLabelEditableRowView::setReadOnly(bool flag)
{
    m_readOnly = flag;
    m_value->setEnabled(!flag);
    if (m_labelPopUp)
        m_labelPopUp->setReallyEnabled(!flag);
}

bool WABKRolloverLabelEditableRowView::canBeHidden() const
{
    return !expanded() || m_value->valueText().isEmpty();
}

void WABKRolloverLabelEditableRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    layoutControls();
}

void WABKRolloverLabelEditableRowView::adjustFrameUsingRightControl()
{
    layoutControls();
}

qreal WABKRolloverLabelEditableRowView::rightEndWidth() const
{
    // The radio, add and remove buttons show in edit mode only.
    return m_edited ? 47 : 0;
}

void WABKRolloverLabelEditableRowView::layoutControls()
{
    m_value->sizeToFit(valueRoom());
    m_value->move(kLeftWidth + kGap, 2);
    int contentHeight = m_edited && usesLineEditor() ? 22 : m_value->height() + 4;
    if (m_labelPopUp)
        placeEditControls();
    contentHeight = qMax(20, contentHeight);
    if (height() != contentHeight)
        setHeightKeepingTop(contentHeight);
}

void WABKRolloverLabelEditableRowView::updateRowView()
{
    if (m_addButton)
        m_addButton->setVisible(m_edited && m_tag == 0);
}

void WABKRolloverLabelEditableRowView::showAddButtonFor(bool ok)
{
    if (m_addButton)
        m_addButton->setVisible(m_edited && ok && m_tag == 0);
}

void WABKRolloverLabelEditableRowView::textChanged(const QString &text)
{
    const bool ok = !m_delegate || m_delegate->checkUpdateValue(text, this);
    showAddButtonFor(ok && !text.isEmpty());
}

void WABKRolloverLabelEditableRowView::finishEditing()
{
    if (!m_delegate || !m_edited)
        return;
    const QString text = editText();
    if (!m_delegate->shouldUpdateValue(text, this)) {
        // The text stays in editing, in a key window.
        window()->activateWindow();
        m_editor->setFocus();
        return;
    }
    m_delegate->updateValue(text, this);
}

void WABKRolloverLabelEditableRowView::labelChosen(int index)
{
    const QAction *item = m_labelPopUp->menu()->actions().value(index);
    const QVariant label = item ? item->data() : QVariant();
    if (!label.isValid()) {
        // "Custom...": the pop-up goes back to the current label until the
        // panel confirms one.
        setLabel(m_label);
        // The group may rebuild its rows while the panel is open (the contact
        // changed elsewhere): a label validated for a row that is gone
        // names nothing.
        QPointer<WABKRolloverLabelEditableRowView> self(this);
        WABKCustomLabelController::shared()->showPanelModalForWindow(this, [self](const QString &text, bool save) {
            if (self)
                self->setCustomLabel(text, save);
        });
        return;
    }
    m_label = label.toString();
    if (m_delegate)
        m_delegate->updateLabel(m_label, this, false);
    layoutControls();
    update();
}

void WABKRolloverLabelEditableRowView::setCustomLabel(const QString &label, bool save)
{
    if (label.isEmpty())
        return;
    m_label = label;
    if (m_delegate) {
        m_delegate->updateLabel(label, this, save);
        m_delegate->updateMenusWithLabel(label);
    }
    setLabel(label);
    layoutControls();
}

void WABKRolloverLabelEditableRowView::setDrawBackground(bool flag)
{
    if (m_drawBackground == flag)
        return;
    m_drawBackground = flag && !m_edited;
    update();
}

void WABKRolloverLabelEditableRowView::mousePressEvent(QMouseEvent *event)
{
    // A click on the label column opens the group's menu.
    if (!m_edited && !m_readOnly && event->position().x() < kLeftWidth && m_delegate) {
        m_delegate->buildMenu(this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    WTKRowView::mousePressEvent(event);
}

void WABKRolloverLabelEditableRowView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (m_edited)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString shown = m_label.isEmpty() ? WABKLocalized(QStringLiteral("no label")) : WCKLocalizedPropertyOrLabel(m_label);
    WABKRowArtwork::paintLabel(p, QRectF(0, 2, kLeftWidth, 16), shown, m_drawBackground);
    if (m_drawBackground)
        WABKRowArtwork::paintValueHighlight(p, QRectF(m_value->geometry()).adjusted(-3, -1, 3, 1));
}
