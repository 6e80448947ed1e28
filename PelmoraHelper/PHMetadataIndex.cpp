#include "PHMetadataIndex.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/InstallLayout.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <sys/prctl.h>

PHMetadataIndex::PHMetadataIndex(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    m_restart.setSingleShot(true);
    m_restart.setInterval(30 * 1000);
    connect(&m_restart, &QTimer::timeout, this, &PHMetadataIndex::start);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Ended with the helper even when the helper cannot end it itself.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(&m_process, &QProcess::finished, this, &PHMetadataIndex::finished);
}

PHMetadataIndex::~PHMetadataIndex()
{
    m_stopping = true;
    m_restart.stop();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
}

QString PHMetadataIndex::installedProgram()
{
    return platform::InstallLayout::ofRunningProgram().internalProgram(QStringLiteral("MetadataIndex"));
}

bool PHMetadataIndex::start()
{
    if (m_program.isEmpty() || m_stopping)
        return false;
    if (m_process.state() != QProcess::NotRunning)
        return true;
    m_process.start(m_program, {});
    if (!m_process.waitForStarted(5000)) {
        platform::log(QStringLiteral("Pelmora Helper can't start the metadata index %1: %2")
                          .arg(m_program, m_process.errorString()));
        m_restart.start();
        return false;
    }
    return true;
}

bool PHMetadataIndex::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

void PHMetadataIndex::finished()
{
    if (m_stopping)
        return;
    // Another copy holding the index ends at once with status 0: that one
    // keeps it. Any other end is taken up again after a while.
    if (m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0)
        return;
    platform::log(QStringLiteral("The metadata index ended (status %1); it is started again in %2 s")
                      .arg(m_process.exitCode())
                      .arg(m_restart.interval() / 1000));
    m_restart.start();
}
