#include "WCCController.h"

#include "WCCCrashLog.h"
#include "WCCJournal.h"
#include "WCCWindow.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ApplicationIcon.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

struct WCCController::Private
{
    WCCSettings settings;
    std::unique_ptr<WCCWindow> window = std::make_unique<WCCWindow>();
    QTimer poll;
    QDateTime searchStart;
    int attemptsMade = 0;
    State state = State::Waiting;
    QString crashFile;
    QString crashString;
    QString consoleString; // gathered with the report when the box was ticked
    std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    std::function<QString(qint64)> journal = WCCJournal::linesOfProcess;
};

WCCController::WCCController(const WCCSettings &settings, QObject *parent) : QObject(parent), d(new Private)
{
    d->settings = settings;
    d->poll.setInterval(settings.pollIntervalMs);
    connect(&d->poll, &QTimer::timeout, this, &WCCController::look);
    // Without the crashed program's name no crash file can be told apart:
    // the search runs and ends with nothing to send.
    if (settings.programName.isEmpty())
        platform::log(QStringLiteral("no application with identifier: com.norvale.pelmora has been found..."));
    const QString name = settings.programName.isEmpty() ? tr("'Unknown Application'") : settings.programName;
    d->window->setApplicationName(name);
    // The crashed program is one of the installation's: its icon is ours.
    d->window->setApplicationIcon(settings.programName.isEmpty() ? QIcon() : platform::applicationIcon());
    d->window->setAddress(address());
    connect(d->window->sendButton(), &QPushButton::clicked, this, &WCCController::send);
    connect(d->window->quitButton(), &QPushButton::clicked, this, &WCCController::quitRequested);
    connect(d->window->includeConsoleLog(), &QCheckBox::toggled, this, [this] {
        if (d->state == State::Report)
            compose();
    });
}

WCCController::~WCCController() = default;

WCCWindow *WCCController::window() const
{
    return d->window.get();
}

WCCController::State WCCController::state() const
{
    return d->state;
}

QString WCCController::crashFile() const
{
    return d->crashFile;
}

QString WCCController::address() const
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.registerDefaults({{QString::fromLatin1(addressKey), QStringLiteral("crashreports@norvale.com")}});
    return defaults.stringForKey(QString::fromLatin1(addressKey));
}

void WCCController::setOpener(std::function<bool(const QUrl &)> opener)
{
    d->opener = std::move(opener);
}

void WCCController::setJournalReader(std::function<QString(qint64)> reader)
{
    d->journal = std::move(reader);
}

void WCCController::start()
{
    d->window->showWaiting();
    platform::log(QStringLiteral("WexaCrashCatcher will poll for file at path: %1").arg(d->settings.crashFolder));
    d->searchStart = QDateTime::currentDateTime();
    d->attemptsMade = 0;
    look();
    if (d->state == State::Waiting)
        d->poll.start();
}

void WCCController::look()
{
    if (d->state != State::Waiting)
        return;
    ++d->attemptsMade;
    const QString file = WCCCrashLog::findCrashFile(d->settings.crashFolder, d->settings.programName, d->searchStart);
    if (!file.isEmpty()) {
        const QString text = WCCCrashLog::namedFrames(file);
        if (!text.isNull()) {
            const QString report = WCCCrashLog::lastReport(text);
            if (!report.trimmed().isEmpty()) {
                platform::log(QStringLiteral("found crash log for app named:%1 - path:%2")
                                  .arg(d->settings.programName, file));
                d->crashFile = file;
                d->crashString = report;
                // The process's log is gathered with the report, and only
                // when the box is ticked then: ticking it later shows the
                // header alone, so nothing is read behind the user's back
                // after the report was shown.
                if (d->window->includeConsoleLog()->isChecked())
                    d->consoleString = WCCCrashLog::keepTail(d->journal(d->settings.pid));
                d->poll.stop();
                d->state = State::Report;
                compose();
                Q_EMIT stateChanged(d->state);
                return;
            }
        }
    }
    if (d->attemptsMade >= d->settings.attempts) {
        d->poll.stop();
        d->state = State::NoReport;
        d->window->showNoReport();
        Q_EMIT stateChanged(d->state);
    }
}

void WCCController::compose()
{
    QString report = d->crashString;
    if (d->window->includeConsoleLog()->isChecked()) {
        report += tr("\n\n\n ====== HERE IS MY CONSOLE.LOG (YOU CAN CLICK THE 'INCLUDE CONSOLE LOG' BUTTON TO "
                     "PROTECT YOUR CONSOLE.LOG CONTENT FROM BEEING SENT, BUT ARE ENCOURAGED TO PROVIDE IT FOR "
                     "DEBUGGING PURPOSE) ======\n\n\n")
            + d->consoleString;
    } else {
        report += tr("\n\n\n ====== YOU CHOOSED NOT TO INCLUDE YOUR CONSOLE LOG. NORVALE ENCOURAGES USERS TO PROVIDE "
                     "THEIR CONSOLE LOG, SINCE IT WILL *NEVER* BE USED OUTSIDE A DEBUGGING PURPOSE ======");
    }
    d->window->showReport(report);
}

void WCCController::send()
{
    if (d->state != State::Report)
        return;
    const QString saved = d->crashFile + QStringLiteral(".report.txt");
    const WCCCrashLog::Mail mail = WCCCrashLog::composeMail(address(), d->settings.programName,
                                                            d->window->comments(), d->window->reportText(), saved);
    if (mail.cut) {
        QSaveFile file(saved);
        if (!file.open(QIODevice::WriteOnly) || file.write(mail.body.toUtf8()) < 0 || !file.commit())
            platform::log(QStringLiteral("WexaCrashCatcher: can't save the whole report to %1").arg(saved));
    }
    if (!d->opener(mail.url))
        platform::log(QStringLiteral("WexaCrashCatcher: no mail program opened the report"));
    Q_EMIT quitRequested();
}
