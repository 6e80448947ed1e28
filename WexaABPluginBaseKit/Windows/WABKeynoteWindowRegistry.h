#pragma once

#include "WABWindowCascade.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <functional>

class WBRKCalendarElement;
class WCLKTaskKeyNoteController;

// The option keys of one kind of record window (see the task and event
// registries for their values).
struct WABKeynoteWindowOptionKeys
{
    QString editionMode, windowIsDirty, manager, documentDelegate, attendees, linkedObjects, categories,
        selectedTab, projectsSteps, status, startDate, endDate, primaryCategory;
};

// The option keys every kind of record window has, as constants named
// k<Prefix>IsEditionMode and so on (the store's key is k<Prefix><Manager>).
// Their stored texts are the names without the leading "k", but for the
// status key, and the store's key is "<Prefix>TodoManager" for every kind.
// k<Prefix>SetPrimaryCategory holds a category unique id: the new record's
// primary category.
#define WAB_DECLARE_KEYNOTE_WINDOW_OPTION_KEYS(Prefix, Manager)                                                    \
    extern const QString k##Prefix##IsEditionMode, k##Prefix##WindowIsDirty, k##Prefix##Manager,                  \
        k##Prefix##DocumentDelegate, k##Prefix##SetAttendees, k##Prefix##LinkedObjects, k##Prefix##SetCategories,   \
        k##Prefix##SetPrimaryCategory, k##Prefix##SelectedTabIdentifier, k##Prefix##SetProjectsSteps,            \
        k##Prefix##SetStatus

#define WAB_DEFINE_KEYNOTE_WINDOW_OPTION_KEYS(Prefix, Manager)                                                     \
    const QString k##Prefix##IsEditionMode = QStringLiteral(#Prefix "IsEditionMode");                              \
    const QString k##Prefix##WindowIsDirty = QStringLiteral(#Prefix "WindowIsDirty");                              \
    const QString k##Prefix##Manager = QStringLiteral(#Prefix "TodoManager");                                      \
    const QString k##Prefix##DocumentDelegate = QStringLiteral(#Prefix "DocumentDelegate");                        \
    const QString k##Prefix##SetAttendees = QStringLiteral(#Prefix "SetAttendees");                                \
    const QString k##Prefix##LinkedObjects = QStringLiteral(#Prefix "LinkedObjects");                              \
    const QString k##Prefix##SetCategories = QStringLiteral(#Prefix "SetCategories");                              \
    const QString k##Prefix##SetPrimaryCategory = QStringLiteral(#Prefix "SetPrimaryCategory");                    \
    const QString k##Prefix##SelectedTabIdentifier = QStringLiteral(#Prefix "SelectedTabIdentifier");              \
    const QString k##Prefix##SetProjectsSteps = QStringLiteral(#Prefix "SetProjectsSteps");                        \
    const QString k##Prefix##SetStatus = QStringLiteral("k" #Prefix "SetStatus")

// The WABKeynoteWindowOptionKeys of those constants, with the kind's date
// keys (empty where it has none).
#define WAB_KEYNOTE_WINDOW_OPTION_KEYS(Prefix, Manager, startDate, endDate)                                        \
    WABKeynoteWindowOptionKeys                                                                                     \
    {                                                                                                              \
        k##Prefix##IsEditionMode, k##Prefix##WindowIsDirty, k##Prefix##Manager, k##Prefix##DocumentDelegate,       \
            k##Prefix##SetAttendees, k##Prefix##LinkedObjects, k##Prefix##SetCategories,                           \
            k##Prefix##SelectedTabIdentifier, k##Prefix##SetProjectsSteps, k##Prefix##SetStatus, startDate,        \
            endDate, k##Prefix##SetPrimaryCategory                                                                 \
    }

// The registry of task or event windows: at most one window per record,
// keyed by WABKeynoteControllerIdentifier; an open window is brought
// forward instead of a second one; new windows cascade on the screen of the
// program's main window; the options of the caller are applied; windows are
// re-keyed, reloaded and closed; and the registry takes part in quitting.
//
// The task and event registries are small adapters over this core: they name
// the option keys, create the key-note controller and fill the module's entry
// points. A controller is owned by the registry until its window closes.
class WABKeynoteWindowRegistry : public QObject
{
    Q_OBJECT
public:
    ~WABKeynoteWindowRegistry() override;

    // Opens or brings forward the record's window (a new record's window for
    // none) and applies the options; answers its key-note controller.
    WCLKTaskKeyNoteController *openWindow(WBRKCalendarElement *record, const QVariantMap &options);

    WCLKTaskKeyNoteController *windowControllerFor(const WBRKCalendarElement *record) const;
    bool isEdited(const WBRKCalendarElement *record) const;
    void quickEdit(const WBRKCalendarElement *record);
    void close(const WBRKCalendarElement *record);
    void reloadWindowFrom(WBRKCalendarElement *record);
    // Registers the controller under the new identifier only (a new record
    // got its unique id on saving).
    void setUniqueIdForKeynoteController(const QString &uniqueId, WCLKTaskKeyNoteController *controller);
    // The save of a new record's window: the record the document delegate
    // has just inserted takes what was typed in the window (the changed
    // values of its edited copy), the window shows it and is filed under
    // it. False, and nothing done, for a window that is not a new record's.
    bool adoptNewRecord(WCLKTaskKeyNoteController *controller, WBRKCalendarElement *record);
    // The location row's marker button of a window.
    void searchMapActivated(QWidget *sender);

    // Quitting: answers false at the first edited window, true once every
    // window was asked to close.
    bool closeAllWindows();
    // Asks every edited window to close; each that really closes asks for the
    // quit again (terminateRequested). A window whose prompt is cancelled
    // cancels the quit, and later closes no longer ask for it.
    void closeAllEditedWindows();
    // The program cancelled the quit for another reason.
    void quitCancelled() { m_mustCloseAllWindow = false; }
    bool mustCloseAllWindow() const { return m_mustCloseAllWindow; }
    void forceClosingWindowFor(const WBRKCalendarElement *record);
    void forceClosingWindowsFor(const QList<WBRKCalendarElement *> &records);
    void forceClosingAllWindows();

    // Identifier -> controller, as registered now.
    const QHash<QString, WCLKTaskKeyNoteController *> &controllers() const { return m_controllers; }
    const WABWindowCascade &cascade() const { return m_cascade; }
    // The geometry new windows cascade on; by default the screen of the
    // program's main window, and an empty rectangle without one.
    void setScreenGeometryProvider(std::function<QRect()> provider) { m_screenGeometry = std::move(provider); }
    static QRect mainWindowScreenGeometry();

Q_SIGNALS:
    // A window closed while the program waits to quit: quit again.
    void terminateRequested();

protected:
    explicit WABKeynoteWindowRegistry(QObject *parent = nullptr);

    // For each record: its open window is brought forward (switched to
    // edition first when asked), otherwise the opener opens one.
    using Opener = std::function<void(WBRKCalendarElement *)>;
    void openEach(const QList<WBRKCalendarElement *> &records, bool edition, const Opener &opener);
    // The same, each new window opened in that mode, not dirty, with the
    // store (the kind's manager) and the document delegate given.
    void openEachInSeparateWindow(const QList<WBRKCalendarElement *> &records, bool edition, QObject *manager,
                                  QObject *documentDelegate);
    // The options of an opening: the mode and whether the window starts
    // dirty, and the store, the attendees and the document delegate when
    // given.
    QVariantMap openingOptions(bool edition, bool dirty, QObject *manager, const QVariantList &contacts,
                               QObject *documentDelegate) const;
    // The options with the store and the document delegate given where
    // they name none.
    QVariantMap withStoreAndDelegate(QVariantMap options, QObject *manager, QObject *documentDelegate) const;

    virtual const WABKeynoteWindowOptionKeys &optionKeys() const = 0;
    virtual WCLKTaskKeyNoteController *createKeynoteController(WBRKCalendarElement *record,
                                                               const QVariantMap &options) = 0;
    // Called with every new controller: a subclass adds its title-bar icon.
    virtual void addIconWindow(WCLKTaskKeyNoteController *controller) { Q_UNUSED(controller); }
    // Force-closing a list goes from the last record to the first.
    virtual bool forceClosesLastFirst() const = 0;
    // The edition options beyond the shared ones (event dates).
    virtual void applyExtraEditionOptions(WCLKTaskKeyNoteController *controller, const QVariantMap &options)
    {
        Q_UNUSED(controller);
        Q_UNUSED(options);
    }

private:
    void windowClosed(WCLKTaskKeyNoteController *controller);
    void bringForward(WCLKTaskKeyNoteController *controller);
    void forceClose(WCLKTaskKeyNoteController *controller, bool clearRecord);

    QHash<QString, WCLKTaskKeyNoteController *> m_controllers;
    WABWindowCascade m_cascade;
    bool m_mustCloseAllWindow = false;
    std::function<QRect()> m_screenGeometry;
};
