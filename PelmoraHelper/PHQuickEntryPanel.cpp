#include "PHQuickEntryPanel.h"

#include "PHCategories.h"
#include "PHQuickEntryView.h"
#include "PHSunslateDrawing.h"

#include "PHStrings.h"
#include "WTKTextFieldTransformers.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

// The toolkit's name of a level, as the task inspectors show it.
QString priorityName(int value)
{
    return wtkPriorityLabel(value);
}

} // namespace

PHQuickEntryPanel::PHQuickEntryPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_faces(new QStackedWidget(this))
    , m_title(new QLineEdit)
    , m_category(new QComboBox)
    , m_startCheck(new QCheckBox(PHLocalized("Start")))
    , m_start(new QDateEdit)
    , m_dueCheck(new QCheckBox(PHLocalized("Due")))
    , m_due(new QDateEdit)
    , m_priority(new QSlider(Qt::Horizontal))
    , m_priorityName(new QLabel)
    , m_backPriorityName(new QLabel)
    , m_ok(new QPushButton(PHLocalized("OK")))
    , m_noteOk(new QPushButton(PHLocalized("OK")))
    , m_success(new QLabel)
    , m_note(new QTextEdit)
    , m_flip(new PHQuickEntryView(this))
{
    constexpr int marginX = PHQuickEntryView::cardMarginX;
    constexpr int marginY = PHQuickEntryView::cardMarginY;
    setWindowTitle(PHLocalized("Task Quick Entry"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(420 + 2 * marginX, 190 + 2 * marginY);

    auto *entryFace = new QWidget;
    auto *grid = new QGridLayout(entryFace);
    grid->setContentsMargins(14, 12, 14, 10);
    auto *heading = new QLabel(PHLocalized("New Task"));
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:13px;"));
    m_title->setPlaceholderText(PHLocalized("Task title"));
    for (QDateEdit *date : {m_start, m_due}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_category->setMinimumWidth(130);
    // A category is chosen from the list or typed: the typed text completes
    // to the first category, in list order, that it begins (whatever the
    // case), and only a category's name can be left in the box.
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_category->completer()->setCompletionMode(QCompleter::InlineCompletion);
    m_category->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    QFont listFont = m_category->view()->font();
    listFont.setPointSize(11);
    m_category->view()->setFont(listFont);
    m_priority->setRange(0, 5);
    m_priority->setPageStep(1);
    auto *noteButton = new QPushButton(PHLocalized("Note..."));
    auto *cancel = new QPushButton(PHLocalized("Cancel"));
    m_ok->setDefault(true);
    m_success->setStyleSheet(QStringLiteral("color:#1a7f37;font-weight:bold;"));
    grid->addWidget(heading, 0, 0, 1, 4);
    grid->addWidget(m_title, 1, 0, 1, 3);
    grid->addWidget(m_category, 1, 3);
    grid->addWidget(m_startCheck, 2, 0);
    grid->addWidget(m_start, 2, 1);
    grid->addWidget(m_dueCheck, 2, 2);
    grid->addWidget(m_due, 2, 3);
    grid->addWidget(new QLabel(PHLocalized("Priority")), 3, 0);
    grid->addWidget(m_priority, 3, 1, 1, 2);
    grid->addWidget(m_priorityName, 3, 3);
    grid->addWidget(m_success, 4, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(noteButton);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);
    grid->addLayout(buttons, 5, 0, 1, 4);

    auto *noteFace = new QWidget;
    auto *noteLayout = new QVBoxLayout(noteFace);
    noteLayout->setContentsMargins(14, 12, 14, 10);
    auto *noteHeading = new QLabel(PHLocalized("Note"));
    noteHeading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:13px;"));
    auto *back = new QPushButton(PHLocalized("Back"));
    noteLayout->addWidget(noteHeading);
    noteLayout->addWidget(m_note);
    auto *noteButtons = new QHBoxLayout;
    noteButtons->addWidget(back);
    noteButtons->addStretch();
    // The priority's name shows on this face too.
    noteButtons->addWidget(m_backPriorityName);
    noteButtons->addWidget(m_noteOk);
    noteLayout->addLayout(noteButtons);

    m_faces->addWidget(entryFace);
    m_faces->addWidget(noteFace);
    m_faces->setGeometry(marginX, marginY, width() - 2 * marginX, height() - 2 * marginY);
    m_flip->setGeometry(rect());
    m_flip->hide();

    connect(m_title, &QLineEdit::textChanged, this, [this] {
        m_success->clear();
        updateOk();
    });
    connect(m_dueCheck, &QCheckBox::toggled, m_due, &QWidget::setEnabled);
    connect(m_startCheck, &QCheckBox::toggled, m_start, &QWidget::setEnabled);
    connect(m_priority, &QSlider::valueChanged, this, [this](int value) {
        for (QLabel *name : {m_priorityName, m_backPriorityName})
            name->setText(priorityName(value));
    });
    connect(noteButton, &QPushButton::clicked, this, [this] { turnToNote(); });
    connect(back, &QPushButton::clicked, this, [this] { turnToEntry(); });
    for (QPushButton *ok : {m_ok, m_noteOk})
        connect(ok, &QPushButton::clicked, this, [this] { Q_EMIT confirmed(isFollowUpHeld()); });
    connect(cancel, &QPushButton::clicked, this, &PHQuickEntryPanel::cancelled);
    connect(m_flip, &PHQuickEntryView::transitionFinished, this, [this] {
        m_faces->show();
        if (m_faces->currentIndex() == 1)
            m_note->setFocus();
        else
            m_title->setFocus();
    });
    // Modifier changes reach the panel whichever field has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    setCategories(PHCategories::noneOnly());
    reset();
}

void PHQuickEntryPanel::setCategories(const QList<Category> &categories)
{
    m_categories = categories;
    m_category->clear();
    for (const Category &category : categories)
        m_category->addItem(QIcon(QPixmap::fromImage(PHSunslateDrawing::categoryChip(category.color))), category.name,
                            category.uniqueId);
    m_category->setCurrentIndex(0);
}

void PHQuickEntryPanel::setFollowUpTag(int tag)
{
    m_followUpTag = tag;
}

Qt::KeyboardModifier PHQuickEntryPanel::followUpModifier(int tag)
{
    switch (tag) {
    case 1: return Qt::AltModifier;
    case 2: return Qt::MetaModifier;
    default: return Qt::ControlModifier;
    }
}

PHQuickEntry PHQuickEntryPanel::entry() const
{
    PHQuickEntry entry;
    entry.title = m_title->text();
    entry.note = m_note->toPlainText();
    if (m_startCheck->isChecked())
        entry.start = m_start->date();
    if (m_dueCheck->isChecked())
        entry.due = m_due->date();
    entry.priority = m_priority->value();
    entry.primaryCategoryId = m_category->currentData().toString();
    if (entry.primaryCategoryId.isEmpty())
        entry.primaryCategoryId = QStringLiteral("0");
    return entry;
}

void PHQuickEntryPanel::reset()
{
    m_title->clear();
    m_note->clear();
    m_category->setCurrentIndex(0);
    m_startCheck->setChecked(false);
    m_start->setDate(QDate::currentDate());
    m_start->setEnabled(false);
    m_dueCheck->setChecked(false);
    m_due->setDate(QDate::currentDate());
    m_due->setEnabled(false);
    m_priority->setValue(0);
    for (QLabel *name : {m_priorityName, m_backPriorityName})
        name->setText(priorityName(0));
    m_success->clear();
    m_faces->setCurrentIndex(0);
    m_title->setFocus();
    updateOk();
}

void PHQuickEntryPanel::showSuccess(const QString &title)
{
    m_success->setText(title.isEmpty() ? PHLocalized("Task successfully added!")
                                       : PHLocalized("Task: \"%@\" successfully added!")
                                             .replace(QStringLiteral("%@"), title));
}

bool PHQuickEntryPanel::isNoteFaceShown() const
{
    return m_faces->currentIndex() == 1;
}

void PHQuickEntryPanel::updateOk()
{
    const bool enabled = !m_title->text().isEmpty();
    m_ok->setEnabled(enabled);
    m_noteOk->setEnabled(enabled);
    const bool followUp = isFollowUpHeld();
    for (QPushButton *ok : {m_ok, m_noteOk})
        ok->setText(followUp ? PHLocalized("Follow Up") : PHLocalized("OK"));
}

void PHQuickEntryPanel::setHeldModifiers(Qt::KeyboardModifiers modifiers)
{
    m_held = modifiers;
    updateOk();
}

bool PHQuickEntryPanel::isFollowUpHeld() const
{
    return m_held.testFlag(followUpModifier(m_followUpTag));
}

QImage PHQuickEntryPanel::faceImage(int index)
{
    const int current = m_faces->currentIndex();
    m_faces->setCurrentIndex(index);
    QImage image(m_faces->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QPainterPath card;
        card.addRoundedRect(QRectF(image.rect()), 10, 10);
        painter.fillPath(card, palette().window());
    }
    m_faces->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    m_faces->setCurrentIndex(current);
    return image;
}

void PHQuickEntryPanel::turn(int toIndex, bool animated)
{
    if (m_faces->currentIndex() == toIndex)
        return;
    const QImage from = faceImage(m_faces->currentIndex());
    const QImage to = faceImage(toIndex);
    m_faces->setCurrentIndex(toIndex);
    if (!animated) {
        (toIndex == 1 ? static_cast<QWidget *>(m_note) : m_title)->setFocus();
        return;
    }
    m_faces->hide();
    m_flip->setGeometry(rect());
    m_flip->startTransition(from, to, toIndex == 1);
}

void PHQuickEntryPanel::turnToNote(bool animated)
{
    turn(1, animated);
}

void PHQuickEntryPanel::turnToEntry(bool animated)
{
    turn(0, animated);
}

void PHQuickEntryPanel::paintEvent(QPaintEvent *)
{
    if (!m_faces->isVisible())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(m_faces->geometry());
    // The shadow, then the card's gradient: lighter while the panel is active.
    painter.setPen(Qt::NoPen);
    for (int i = 6; i > 0; --i) {
        painter.setBrush(QColor(0, 0, 0, 10 + (6 - i) * 4));
        painter.drawRoundedRect(card.adjusted(-i, -i + 4, i, i + 4), 10 + i, 10 + i);
    }
    const qreal w = isActiveWindow() ? 0.9 : 0.8;
    QLinearGradient gradient(card.topLeft(), card.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(w, w, w));
    gradient.setColorAt(1, QColor::fromRgbF(w - 0.1, w - 0.1, w - 0.1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(card, 10, 10);
}

void PHQuickEntryPanel::keyPressEvent(QKeyEvent *event)
{
    setHeldModifiers(event->modifiers());
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT cancelled();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_ok->isEnabled()) {
        Q_EMIT confirmed(isFollowUpHeld());
        return;
    }
    QWidget::keyPressEvent(event);
}

void PHQuickEntryPanel::keyReleaseEvent(QKeyEvent *event)
{
    setHeldModifiers(event->modifiers());
    QWidget::keyReleaseEvent(event);
}

bool PHQuickEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        setHeldModifiers(key->modifiers());
        if (event->type() == QEvent::KeyPress && watched == m_title
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (m_ok->isEnabled())
                Q_EMIT confirmed(isFollowUpHeld());
            return true;
        }
    }
    // The category box is left: a text that names a category becomes that
    // category, written as it is; any other text gives way to the category
    // chosen before.
    if (event->type() == QEvent::FocusOut && (watched == m_category || watched == m_category->lineEdit())) {
        const int named = categoryIndexOfText(m_category->currentText());
        if (named >= 0)
            m_category->setCurrentIndex(named);
        m_category->setEditText(m_category->itemText(m_category->currentIndex()));
    }
    return QWidget::eventFilter(watched, event);
}

int PHQuickEntryPanel::categoryIndexOfText(const QString &text) const
{
    for (int i = 0; i < m_category->count(); ++i)
        if (m_category->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}


void PHQuickEntryPanel::mousePressEvent(QMouseEvent *event)
{
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void PHQuickEntryPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
}
