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

private:
    Kind m_kind;
};
