#include "WCLKReminderController.h"

#include "platform/ui/AccessibleParts.h"

#include "WCLKReminderDataSource.h"
#include "WCLKStrings.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"
#include "WFKDateFormatter.h"
#include "WTKInfoWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 300;
// Room for the window's close button above the content.
constexpr int kTopMargin = 26;

QLabel *label(const QString &text, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, bold ? Qt::white : QColor(225, 225, 225));
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.15);
        l->setFont(f);
    }
    return l;
}

QString snoozeTitle(int minutes)
{
    if (minutes % (24 * 60) == 0)
        return WCLKLocalized(minutes == 24 * 60 ? "1 day" : "%d days")
            .replace(QLatin1String("%d"), QString::number(minutes / 1440));
    if (minutes % 60 == 0)
        return WCLKLocalized(minutes == 60 ? "1 hour" : "%d hours")
            .replace(QLatin1String("%d"), QString::number(minutes / 60));
    return WCLKLocalized("%d minutes").replace(QLatin1String("%d"), QString::number(minutes));
}

// A pull-down carrying the caller's menu; the menu's first item is its title.
QToolButton *pullDown(QMenu *menu, const QString &fallbackTitle, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QString title = fallbackTitle;
    if (!menu->actions().isEmpty()) {
        QAction *first = menu->actions().first();
        if (!first->text().isEmpty())
            title = first->text();
        first->setVisible(false);
    }
    button->setText(title);
    button->setMenu(menu);
    return button;
}

} // namespace

struct WCLKReminderController::Content
{
    QString title;
    QString schedule;
    QString due;
    QString priority;
    QString note;
    bool isTask = false;
    bool completed = false;
};

WCLKReminderController::Content WCLKReminderController::contentOf(WBRKAlarm *alarm)
{
    Content c;
    WBRKTodo *task = alarm ? alarm->referredTodo() : nullptr;
    WBRKEvent *event = task || !alarm ? nullptr : alarm->referredEvent();
    WBRKCalendarElement *element = task ? static_cast<WBRKCalendarElement *>(task) : event;
    if (element) {
        c.title = element->summary();
        c.note = element->note();
        const int stars = element->priority().toInt();
        if (stars > 0)
            c.priority = WBRKCalendarElement::number2priority(WBRKCalendarElement::stars2number(stars));
    }
    if (task) {
        c.isTask = true;
        c.schedule = task->prettyPrintSchedule();
        // The schedule names the due day already; else it is given on its own
        // (task days are kept as 12:00 GMT of the day).
        if (c.schedule.isEmpty() && task->due().isValid())
            c.due = WCLKLocalized("Due: %@").replace(QLatin1String("%@"),
                                         QLocale().toString(task->due().toUTC().date(), QLocale::LongFormat));
        c.completed = task->completedDate().isValid();
    } else if (event) {
        c.schedule = event->prettyPrintSchedule();
    }
    if (c.title.trimmed().isEmpty())
        c.title = WCLKLocalized("No Title");
    return c;
}

WCLKReminderController::WCLKReminderController(WBRKAlarm *alarm, QMenu *filesMenu, QMenu *contactsMenu)
    : WCLKReminderController(contentOf(alarm), alarm, filesMenu, contactsMenu)
{
}

WCLKReminderController::WCLKReminderController(const Content &content, WBRKAlarm *alarm, QMenu *filesMenu,
                                               QMenu *contactsMenu)
    : m_alarm(alarm)
{
    build(content, filesMenu, contactsMenu);
}

WCLKReminderController *WCLKReminderController::createTest()
{
    Content c;
    c.title = WCLKLocalized("Reminder test");
    c.schedule = WFKDateFormatter::shortTimeAndLongDateFormatter()->stringFromDate(QDateTime::currentDateTime());
    c.note = WCLKLocalized("This is how your reminders will look.");
    c.isTask = true;
    return new WCLKReminderController(c, nullptr, nullptr, nullptr);
}

WCLKReminderController::~WCLKReminderController() = default;

void WCLKReminderController::build(const Content &c, QMenu *filesMenu, QMenu *contactsMenu)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, kTopMargin, 14, 12);
    column->setSpacing(5);

    m_title = label(c.title, content, true);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->installEventFilter(this);
    column->addWidget(m_title);
    if (!c.schedule.isEmpty())
        column->addWidget(label(c.schedule, content));
    if (!c.due.isEmpty())
        column->addWidget(label(c.due, content));
    if (!c.priority.isEmpty())
        column->addWidget(label(c.priority, content));
    if (!c.note.isEmpty()) {
        QLabel *note = label(c.note, content);
        note->setMaximumHeight(note->fontMetrics().lineSpacing() * 5);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(note);
    }
    if (c.isTask) {
        m_completed = new QCheckBox(WCLKLocalized("Completed"), content);
        QPalette p = m_completed->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        m_completed->setPalette(p);
        m_completed->setChecked(c.completed);
        connect(m_completed, &QCheckBox::toggled, this, [this](bool checked) {
            auto *task = qobject_cast<WBRKTodo *>(owner());
            if (m_dataSource && task)
                m_dataSource->setReminderTaskCompleted(task, checked);
        });
        column->addWidget(m_completed);
    }
    if (filesMenu || contactsMenu) {
        auto *row = new QHBoxLayout;
        if (filesMenu) {
            m_files = pullDown(filesMenu, WCLKLocalized("Files"), content);
            row->addWidget(m_files);
        }
        if (contactsMenu) {
            m_contacts = pullDown(contactsMenu, WCLKLocalized("Contacts"), content);
            row->addWidget(m_contacts);
        }
        row->addStretch();
        column->addLayout(row);
    }
    auto *buttons = new QHBoxLayout;
    m_snoozeChoice = new QComboBox(content);
    for (int minutes : snoozeMinutes())
        m_snoozeChoice->addItem(snoozeTitle(minutes), minutes);
    m_snooze = new QPushButton(WCLKLocalized("Snooze"), content);
    m_ok = new QPushButton(WCLKLocalized("OK"), content);
    m_ok->setDefault(true);
    buttons->addWidget(m_snoozeChoice);
    buttons->addWidget(m_snooze);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    column->addLayout(buttons);

    content->setFixedWidth(kWidth);
    const int height = std::max(column->sizeHint().height(), column->heightForWidth(kWidth));
    content->setGeometry(0, 0, kWidth, height);

    m_window = new WTKInfoWindow(QRect(0, 0, kWidth, height));
    // Read by assistive technology as an alert, as it is one.
    platform::setAccessibleRole(m_window, QAccessible::AlertMessage);
    m_window->setInsideView(content);
    setParent(m_window);

    connect(m_snooze, &QPushButton::clicked, this, &WCLKReminderController::snooze);
    connect(m_ok, &QPushButton::clicked, m_window, &QWidget::close);
}

bool WCLKReminderController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease) {
        if (WBRKCalendarElement *element = owner(); element && m_dataSource)
            m_dataSource->openReminderElement(element);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

WBRKCalendarElement *WCLKReminderController::owner() const
{
    if (!m_alarm)
        return nullptr;
    if (WBRKTodo *task = m_alarm->referredTodo())
        return task;
    return m_alarm->referredEvent();
}

void WCLKReminderController::snooze()
{
    if (m_dataSource && m_alarm)
        m_dataSource->snoozeAlarm(m_alarm, m_snoozeChoice->currentData().toInt());
    m_window->close();
}

QList<int> WCLKReminderController::snoozeMinutes()
{
    return {5, 10, 15, 30, 60, 120, 24 * 60};
}

void WCLKReminderController::setWindowColor(const QColor &color)
{
    m_window->setWindowColor(color);
}

void WCLKReminderController::setWindowDelta(const QSizeF &delta)
{
    m_window->setWindowDelta(delta);
}

void WCLKReminderController::showRemindWindow()
{
    m_window->displayWindowWithAnimation(true, m_position);
}
