#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class WCCWindow;

// What the reporter was told by the crashed program's handler.
struct WCCSettings
{
    QString crashFolder;   // where the handler wrote the crash file
    QString programName;   // the crashed program's file name; empty when unknown
    qint64 pid = 0;        // the crashed process, whose journal lines may be added
    int pollIntervalMs = 1000;
    int attempts = 30;     // the search gives up after this many looks
};

// Finds the crash file of this crash (the newest of the program from the last
// minute, looked for a bounded number of times), shows its last report, adds
// the crashed process's own journal lines only when the user ticks the box,
// and hands the report to the user's mail program as a mailto: address.
class WCCController : public QObject
{
    Q_OBJECT

public:
    enum class State { Waiting, Report, NoReport };

    static constexpr const char *addressKey = "WexaCrashCatcherReportAddress";

    explicit WCCController(const WCCSettings &settings, QObject *parent = nullptr);
    ~WCCController() override;

    WCCWindow *window() const;
    State state() const;
    QString crashFile() const;
    QString address() const;

    // Replace the mail program and the journal (tests).
    void setOpener(std::function<bool(const QUrl &)> opener);
    void setJournalReader(std::function<QString(qint64 pid)> reader);

    void start();
    void send();

Q_SIGNALS:
    void stateChanged(WCCController::State state);
    void quitRequested();

private:
    void look();
    void compose();

    struct Private;
    std::unique_ptr<Private> d;
};
