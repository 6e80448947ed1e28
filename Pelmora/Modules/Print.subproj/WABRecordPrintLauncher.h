#pragma once

#include <QObject>

class QWidget;

// How the communication center and the projects module open a print window
// without linking to it: each finds the launcher registered under
// "WABComPrintController" or "WABProjectPrintController" and calls
// printRecords with the records (WCMKCoreRecord or WABProject objects) and
// the window to attach to (none: a free-standing window). The window is made
// with the kind's print-template store and releases itself when closed.
class WABRecordPrintLauncher : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Communications, Projects };
    explicit WABRecordPrintLauncher(Kind kind, QObject *parent = nullptr);

    // The print window made, or nullptr when no record is of the kind.
    Q_INVOKABLE QObject *printRecords(const QObjectList &records, QWidget *parentWindow = nullptr);

    // What a module's print command does: asks the launcher registered under
    // className to print the records. The window made; nullptr when no
    // launcher is registered or there is nothing to print.
    // Registers the two launchers by class name (done when the program
    // loads; again after a test put something else in their place).
    static void registerLaunchers();
    static QObject *print(const QString &className, const QObjectList &records, QWidget *parentWindow = nullptr);

private:
    Kind m_kind;
};
