#include "PHQuickEntryPanel.h"

#include "PHCategories.h"
#include "PHQuickEntryView.h"
#include "PHSunslateDrawing.h"

#include "PHStrings.h"
#include "WTKCalendarComboBox.h"
#include "WTKCheckButton.h"
#include "WTKStatusWindow.h"
#include "WTKTextFieldTransformers.h"
#include "WTKWindowAdditions.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

// The toolkit's name of a level, as the task inspectors show it.
QString priorityName(int value)
{
    return wtkPriorityLabel(value);
}

// The card behind a face: a rounded rectangle lit from the top, white level
// `level` there and 0.1 darker at its foot.
void paintCard(QPainter &painter, const QRectF &card, qreal level)
{
    QLinearGradient gradient(card.topLeft(), card.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(level, level, level));
    gradient.setColorAt(1, QColor::fromRgbF(level - 0.1, level - 0.1, level - 0.1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(card, 10, 10);
}

} // namespace

PHQuickEntryPanel::PHQuickEntryPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_faces(new QStackedWidget(this))
    , m_title(new QLineEdit)
    , m_category(new QComboBox)
    , m_start(new WTKCalendarComboBox)
    , m_dueCheck(new WTKCheckButton)
    , m_due(new WTKCalendarComboBox)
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
    for (WTKCalendarComboBox *date : {m_start, m_due}) {
        QFont small = date->font();
        small.setPointSize(11);
        date->setFont(small);
        date->setPlaceholderText(PHLocalized("no date"));
        date->setCalendarDate(QDateTime(QDate::currentDate(), QTime()));
    }
    m_dueCheck->setColoredButtonMode(WTKCheckButtonCell::ToolsMode);
    m_dueCheck->setTitle(PHLocalized("Due"));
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
    grid->addWidget(new QLabel(PHLocalized("Start")), 2, 0);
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

    // A completion shows the completed category's picture in the box at
    // once, the completed part still selected for the next key.
    connect(m_category->completer(), qOverload<const QString &>(&QCompleter::highlighted), this,
            [this](const QString &completed) {
                const int named = categoryIndexOfText(completed);
                QLineEdit *typed = m_category->lineEdit();
                if (named < 0 || named == m_category->currentIndex() || !typed)
                    return;
                const QString text = typed->text();
                const int start = typed->selectionStart();
                const int length = typed->selectedText().size();
                const int cursor = typed->cursorPosition();
                {
                    const QSignalBlocker blocked(m_category);
                    m_category->setCurrentIndex(named);
                }
                typed->setText(text);
                if (start >= 0)
                    typed->setSelection(start, length);
                else
                    typed->setCursorPosition(cursor);
            });
    connect(m_title, &QLineEdit::textChanged, this, [this] {
        m_success->clear();
        updateOk();
    });
    connect(m_dueCheck, &WTKCheckButton::stateChanged, this, [this](int state) {
        m_due->setEnabled(state != WTKOffState);
    });
    // OK is looked at again whenever either date changes.
    for (WTKCalendarComboBox *date : {m_start, m_due})
        connect(date, &WTKCalendarComboBox::calendarDateChanged, this, [this] { updateOk(); });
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
    // A start date typed or picked goes with the task; the box starts empty.
    entry.start = m_start->calendarDate().date();
    if (m_dueCheck->state() != WTKOffState)
        entry.due = m_due->calendarDate().date();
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
    m_start->setCalendarDate(QDateTime());
    m_dueCheck->setState(WTKOffState);
    m_due->setCalendarDate(QDateTime(QDate::currentDate(), QTime()));
    m_due->setEnabled(false);
    m_priority->setValue(0);
    for (QLabel *name : {m_priorityName, m_backPriorityName})
        name->setText(priorityName(0));
    m_success->clear();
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
        // The face turns on its card, as it shows on the panel.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCard(painter, QRectF(image.rect()), cardLevel(WTKWindowAdditions::isMainWindow(this)));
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

qreal PHQuickEntryPanel::cardLevel(bool isMainWindow)
{
    return isMainWindow ? 0.8 : 0.9;
}

void PHQuickEntryPanel::paintEvent(QPaintEvent *)
{
    // While the card turns or zooms its picture stands in for it.
    if (m_faces->isHidden() || isZooming())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(m_faces->geometry());
    // The shadow, then the card's gradient: darker while the panel is the
    // main window.
    painter.setPen(Qt::NoPen);
    for (int i = 6; i > 0; --i) {
        painter.setBrush(QColor(0, 0, 0, 10 + (6 - i) * 4));
        painter.drawRoundedRect(card.adjusted(-i, -i + 4, i, i + 4), 10 + i, 10 + i);
    }
    paintCard(painter, card, cardLevel(WTKWindowAdditions::isMainWindow(this)));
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
    // The category box cannot be left while its text names no category:
    // Tab stays in it, and a click elsewhere in the panel gives it the keys
    // back. Leaving it with a category's name puts that category's own
    // text in the box; Tab then goes on.
    const bool inCategory = watched == m_category || watched == m_category->lineEdit();
    if (inCategory && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const int named = categoryIndexOfText(m_category->currentText());
            if (named < 0)
                return true;
            m_category->setCurrentIndex(named);
            m_category->setEditText(m_category->itemText(named));
        }
    }
    if (event->type() == QEvent::FocusOut && inCategory) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const int named = categoryIndexOfText(m_category->currentText());
        if (named >= 0) {
            m_category->setCurrentIndex(named);
            m_category->setEditText(m_category->itemText(named));
        } else if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QMetaObject::invokeMethod(m_category->lineEdit(), [edit = m_category->lineEdit()] { edit->setFocus(); },
                                      Qt::QueuedConnection);
        }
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


bool PHQuickEntryPanel::takesDragAt(const QSize &panel, const QPoint &point)
{
    return QRect(QPoint(0, 0), panel).adjusted(10, 10, -10, -10).contains(point);
}

void PHQuickEntryPanel::mousePressEvent(QMouseEvent *event)
{
    if (takesDragAt(size(), event->position().toPoint()))
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    else
        m_dragOffset.reset();
}

void PHQuickEntryPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragOffset || !(event->buttons() & Qt::LeftButton))
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    move(wtkStatusWindowDragOrigin(event->globalPosition().toPoint(), *m_dragOffset,
                                   screen ? screen->geometry() : QRect()));
}

void PHQuickEntryPanel::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}

void PHQuickEntryPanel::resizeEvent(QResizeEvent *event)
{
    m_flip->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void PHQuickEntryPanel::setWeekStartsOn(qint64 firstDay)
{
    for (WTKCalendarComboBox *date : {m_start, m_due})
        date->setWeekStartsOn(firstDay);
}

PHQuickEntryPanel::ZoomFrames PHQuickEntryPanel::zoomFrames(const QRect &frame)
{
    // A strip 27 high, 100 in from either side, its bottom 75 above the
    // frame's; then 10 beyond the frame all round.
    ZoomFrames frames;
    frames.start = QRect(frame.x() + 100, frame.y() + frame.height() - 75 - 27, frame.width() - 200, 27);
    frames.overshoot = frame.adjusted(-10, -10, 10, 10);
    return frames;
}

bool PHQuickEntryPanel::isZooming() const
{
    return m_zoom && m_zoom->state() == QAbstractAnimation::Running;
}

void PHQuickEntryPanel::zoomIn(const QRect &frame, bool animated)
{
    if (m_zoom)
        m_zoom->stop();
    if (!animated) {
        setGeometry(frame);
        show();
        raise();
        activateWindow();
        Q_EMIT zoomedIn();
        return;
    }
    // The panel as it will look, drawn once and stretched over it while it
    // zooms (the fields stay where they are beneath, taking the keys).
    resize(frame.size());
    QImage cache(size(), QImage::Format_ARGB32_Premultiplied);
    cache.fill(Qt::transparent);
    render(&cache, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_flip->setCacheImage(cache);
    m_flip->show();
    m_flip->raise();
    const ZoomFrames frames = zoomFrames(frame);
    setGeometry(frames.start);
    show();
    raise();
    activateWindow();
    if (!m_zoom) {
        m_zoom = new QSequentialAnimationGroup(this);
        connect(m_zoom, &QAbstractAnimation::finished, this, [this] {
            m_flip->setCacheImage({});
            m_flip->hide();
            update();
            Q_EMIT zoomedIn();
        });
    }
    m_zoom->clear();
    // Each change of frame takes 0.05 seconds.
    for (const auto &[from, to] : {std::pair{frames.start, frames.overshoot}, std::pair{frames.overshoot, frame}}) {
        auto *step = new QPropertyAnimation(this, "geometry", m_zoom);
        step->setStartValue(from);
        step->setEndValue(to);
        step->setDuration(50);
        m_zoom->addAnimation(step);
    }
    m_zoom->start();
}
