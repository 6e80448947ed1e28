#pragma once

#include "WBRKAlarm.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

class WBRKCalendarElement;
class WCLKReminderDataSource;
class WTKInfoWindow;

// The reminder window of an alarm: the title of its task or event (a link
// that opens it), the schedule, the due date and priority of a task, the
// note, a completion check for a task, the snooze choices and OK; a files
// and a contacts pull-down when the caller gives their menus.
//
// The controller belongs to its window: it goes when the window has closed
// (and faded out).
class WCLKReminderController : public QObject
{
    Q_OBJECT

public:
    // Either menu may be null. The first item of a menu is the pull-down's
    // title and is not offered as an entry.
    WCLKReminderController(WBRKAlarm *alarm, QMenu *filesMenu, QMenu *contactsMenu);
    // A sample reminder, for trying the window's colour and position.
    static WCLKReminderController *createTest();
    ~WCLKReminderController() override;

    WTKInfoWindow *window() const { return m_window; }
    WBRKAlarm *alarm() const { return m_alarm; }
    // Not owned: the host must outlive the window or set another.
    void setDataSource(WCLKReminderDataSource *dataSource) { m_dataSource = dataSource; }
    WCLKReminderDataSource *dataSource() const { return m_dataSource; }

    void setWindowColor(const QColor &color);
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre.
    void setWindowPosition(int position) { m_position = position; }
    int windowPosition() const { return m_position; }
    // How far from the chosen corner the window shows.
    void setWindowDelta(const QSizeF &delta);
    void showRemindWindow();

    // The snooze choices, in minutes, in menu order.
    static QList<int> snoozeMinutes();

    // The parts of the window, for the host's tests.
    QLabel *titleLabel() const { return m_title; }
    QCheckBox *completedCheck() const { return m_completed; }
    QComboBox *snoozeChoice() const { return m_snoozeChoice; }
    QPushButton *snoozeButton() const { return m_snooze; }
    QPushButton *okButton() const { return m_ok; }
    QToolButton *filesButton() const { return m_files; }
    QToolButton *contactsButton() const { return m_contacts; }

protected:
    // A click on the title opens the task or event.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Content;
    explicit WCLKReminderController(const Content &content, WBRKAlarm *alarm, QMenu *filesMenu,
                                    QMenu *contactsMenu);
    static Content contentOf(WBRKAlarm *alarm);
    void build(const Content &content, QMenu *filesMenu, QMenu *contactsMenu);
    WBRKCalendarElement *owner() const;
    void snooze();

    QPointer<WBRKAlarm> m_alarm;
    WCLKReminderDataSource *m_dataSource = nullptr;
    WTKInfoWindow *m_window = nullptr;
    int m_position = 0;
    QLabel *m_title = nullptr;
    QCheckBox *m_completed = nullptr;
    QComboBox *m_snoozeChoice = nullptr;
    QPushButton *m_snooze = nullptr;
    QPushButton *m_ok = nullptr;
    QToolButton *m_files = nullptr;
    QToolButton *m_contacts = nullptr;
};
