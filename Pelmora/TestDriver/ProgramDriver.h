#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

class IdleWatch;
class QLocalServer;
class QLocalSocket;

// Drives the running program for the program's own tests: it listens on the
// local socket named by PELMORA_TEST_DRIVER and answers one JSON object per
// line. Questions (windows, widgets, rows, menus, values) are answered at
// once; gestures (clicks, keys, typing, menu commands, drags) are answered
// "queued" and run from the event loop in the order they came, so a gesture
// that opens a modal window does not stop the driver: the next question is
// answered from inside that window's loop, as a person would go on looking.
// "sync" answers once every gesture sent before it has run and the events it
// posted were handled, and with "idle" once the program has come to rest
// (see IdleWatch).
//
// URLs the program opens are recorded instead of handed to the desktop.
class ProgramDriver : public QObject
{
    Q_OBJECT

public:
    explicit ProgramDriver(const QString &socketPath, QObject *parent = nullptr);
    ~ProgramDriver() override;

    bool isListening() const;

public Q_SLOTS:
    // The URL handler of every scheme while the driver runs.
    void openUrl(const QUrl &url);

private:
    void readCommands();
    void answer(const QJsonObject &reply);
    QJsonObject handle(const QJsonObject &command);
    void queueGesture(int id, std::function<QString()> gesture);

    QLocalServer *m_server = nullptr;
    IdleWatch *m_idle = nullptr;
    QLocalSocket *m_client = nullptr;
    QByteArray m_buffer;
    QJsonArray m_openedUrls;
    QStringList m_gestureErrors;
};
