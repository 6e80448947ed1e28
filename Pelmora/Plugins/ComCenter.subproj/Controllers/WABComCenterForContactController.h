#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class WTKFilterSegmentedControl;
class QWidget;
class QMenu;
class WABComCenterResult;
class WABProject;
namespace WABComCenterCommands {
enum class Command;
}
namespace platform {
class ManagedObject;
struct ContextNotification;
}

// The "Communications" tab of the contacts module: the communications of
// the selected contacts, one kind at a time or all kinds, in the list of the
// communication center. Records show and leave as the store changes; a row
// keeps its expansion as long as its record is listed.
class WABComCenterForContactController : public QObject
{
    Q_OBJECT

public:
    static WABComCenterForContactController *sharedInstance();

    explicit WABComCenterForContactController(QObject *parent = nullptr);
    ~WABComCenterForContactController() override;

    Q_INVOKABLE QWidget *displayView();
    Q_INVOKABLE void setIsVisible(bool visible);
    bool isVisible() const { return m_visible; }
    Q_INVOKABLE void displayRecordsForContactUIDs(const QStringList &uniqueIds);
    Q_INVOKABLE void loadColumns();
    Q_INVOKABLE void saveColumns();
    // The appearance preferences: the table's alternate-row colour only
    // (an invalid one clears it; whether rows alternate is left alone); the
    // row size is the tab's own (rows of 18 or 58 points).
    Q_INVOKABLE void setColorForTableView(const QColor &color);
    Q_INVOKABLE void setRowSizeForTableView(const QString &) {}
    // The main menu's new-communication items while the contacts module is in
    // front: a new record of that kind in its own window.
    Q_INVOKABLE void addChatRecord(QObject *sender = nullptr);
    Q_INVOKABLE void addFaxRecord(QObject *sender = nullptr);
    Q_INVOKABLE void addMailingRecord(QObject *sender = nullptr);
    Q_INVOKABLE void addCallRecord(QObject *sender = nullptr);
    Q_INVOKABLE void addSmsRecord(QObject *sender = nullptr);

    // The kind segments: 0 every kind, then chats, e-mails, faxes, mailings,
    // calls, SMS. The kind chosen last is kept; a kept value past the last
    // segment chooses the chats, one before the first no segment (every kind).
    void changeRecordClass(int segment);
    QString recordClass() const { return m_recordClass; }
    static QString recordClassForSegment(int segment);
    QList<platform::ManagedObject *> records() const;
    WABComCenterResult *result() const { return m_result; }

    // Expanded rows (three lines, 58 points; others one line, 18) follow
    // their records; the summary's info button and the right and left arrow
    // keys expand and collapse them.
    void setExpanded(platform::ManagedObject *record, bool expanded);
    bool isExpanded(platform::ManagedObject *record) const;

    // The actions menu of the tab (its Actions pop-up and its context menu):
    // that of the communication center's lists, without new events or
    // tasks, quick edit or the calendar; Quick Look stays on for several
    // rows. Owned by the caller.
    QMenu *actionsMenu(QWidget *parent = nullptr);
    bool isCommandEnabled(WABComCenterCommands::Command command) const;
    void performCommand(WABComCenterCommands::Command command);
    // A double click: as "CommunicationDoubleActionIndex" says, where the
    // quick edit (2) edits in a separate window, the tab having no details pane.
    void openRecord(platform::ManagedObject *record, Qt::KeyboardModifiers modifiers = {});
    // A category item (its data the category) becomes the primary category
    // of the selection; the mail client is not told.
    void markComWithLabelActivated(QObject *sender);
    // The projects the tab's projects submenu offers: every project, by
    // summary in plain (case-sensitive) order.
    static QList<WABProject *> projectsForMenu(QList<WABProject *> projects);

private:
    void addRecord(WABComCenterCommands::Command command);
    void reload();
    void storeDidChange(const platform::ContextNotification &notification);

    WABComCenterResult *m_result = nullptr;
    QPointer<QWidget> m_view;
    WTKFilterSegmentedControl *m_segments = nullptr;
    QString m_recordClass = QStringLiteral("WCMKCoreRecord");
    qint64 m_segment = 0;
    QStringList m_contactUIDs;
    QPointer<QObject> m_storeContext;
    bool m_visible = false;
};
