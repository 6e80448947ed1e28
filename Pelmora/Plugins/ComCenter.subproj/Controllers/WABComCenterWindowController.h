#pragma once

#include "WABWindowCascade.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class WCMKCoreRecord;
class WCMKRecordKeyNoteController;

// Opens communication records in windows of their own, one window per
// record (the record's card), and answers for them as a whole: which record
// has a window, whether one is being edited, closing them at quit or by force
// when their records are deleted. Reached by class name from everywhere.
class WABComCenterWindowController : public QObject
{
    Q_OBJECT

public:
    static WABComCenterWindowController *sharedInstance();
    static void resetSharedInstance();

    explicit WABComCenterWindowController(QObject *parent = nullptr);
    ~WABComCenterWindowController() override;

    // The records as QObject pointers (communication records); answers their cards.
    Q_INVOKABLE QList<QObject *> openInSeparateWindow(const QList<QObject *> &records);
    Q_INVOKABLE QList<QObject *> editInSeparateWindow(const QList<QObject *> &records);
    // Nullptr for an e-mail: e-mails are never edited here.
    WCMKRecordKeyNoteController *editInSeparateWindow(WCMKCoreRecord *record, bool documentEdited);

    // A card for a record still to be made: the kind's entity, made with
    // `uniqueId` when the edit is saved. Answers the card, in edition.
    // people: the contacts the new record concerns unless the user names others.
    Q_INVOKABLE QObject *createInSeparateWindow(const QString &uniqueId, const QString &entity,
                                                const QStringList &people = {});

    Q_INVOKABLE QObject *windowControllerForRecord(QObject *record) const;
    Q_INVOKABLE bool isRecordEdited(QObject *record) const;
    Q_INVOKABLE void closeWindowForRecord(QObject *record);
    Q_INVOKABLE void forceClosingWindowForRecord(QObject *record);
    Q_INVOKABLE void forceClosingWindowsForRecords(const QList<QObject *> &records);
    Q_INVOKABLE void forceClosingAllWindows();
    // At quit: closes the windows up to the first one being edited; false when one is.
    Q_INVOKABLE bool closeAllWindows();
    // Asks every edited window to close; once they all have, the quit is asked again.
    Q_INVOKABLE void closeAllEditedWindows();
    // The user kept an edited window open: the quit is off, later closes ask nothing.
    Q_INVOKABLE void quitWasCancelled();
    bool mustCloseAllWindow() const { return m_mustCloseAllWindow; }

    int windowCount() const { return int(m_windows.size()); }
    // Where windows open (the primary screen by default) and how the quit is asked again.
    void setScreenGeometry(const QRect &screen) { m_screen = screen; }
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WCMKRecordKeyNoteController *open(WCMKCoreRecord *record, bool edit, bool documentEdited);
    // Places a new card, follows its window and keeps it under the id.
    void track(WCMKRecordKeyNoteController *card, const QString &uniqueId);
    void bringForward(WCMKRecordKeyNoteController *card);
    void windowWillClose(QObject *window);
    QRect screen() const;

    QHash<QString, WCMKRecordKeyNoteController *> m_windows; // by record unique id, owned
    WABWindowCascade m_cascade;
    QRect m_screen;
    bool m_mustCloseAllWindow = false;
    std::function<void()> m_terminate;
};
