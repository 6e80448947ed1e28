#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

// The metadata index beside the helper: the desktop has no search service
// that reads the metadata files the program writes, so the helper, which
// runs for the whole session, keeps the index program running for it. The
// index is started when the helper starts, started again a while after it
// ends on its own, and ended with the helper (and by the system when the
// helper dies without ending it).
class PHMetadataIndex : public QObject
{
    Q_OBJECT

public:
    // program: the index program; nothing is started when it is not there.
    explicit PHMetadataIndex(const QString &program, QObject *parent = nullptr);
    ~PHMetadataIndex() override;

    // The index program installed beside the helper, or empty.
    static QString installedProgram();

    bool start();
    bool isRunning() const;
    // How long after an unexpected end the index is started again.
    void setRestartDelay(int ms) { m_restart.setInterval(ms); }

private:
    void finished();

    QString m_program;
    QProcess m_process;
    QTimer m_restart;
    bool m_stopping = false;
};
