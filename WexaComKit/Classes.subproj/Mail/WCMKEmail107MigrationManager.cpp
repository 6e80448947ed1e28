#include "WCMKEmail107MigrationManager.h"

#include "WCMKConstants.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

WCMKEmail107MigrationManager::WCMKEmail107MigrationManager(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_text(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_cancel(new QPushButton(WCMKLocalized(QStringLiteral("Cancel")), this))
    , m_hideTimer(new QTimer(this))
{
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(std::chrono::seconds(1));
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    setWindowTitle(WCMKLocalized(QStringLiteral("Moving mailboxes")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_progress);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

WCMKEmail107MigrationManager::~WCMKEmail107MigrationManager() = default;

void WCMKEmail107MigrationManager::setHideDelay(std::chrono::milliseconds delay)
{
    m_hideTimer->setInterval(delay);
}

QString WCMKEmail107MigrationManager::text() const
{
    return m_text->text();
}

void WCMKEmail107MigrationManager::managerWillDeleteMessagesForMailboxNamed(
    WCMKEmailManager *, const QString &mailboxName, quint64 count)
{
    m_messagesToDeleteCount = count;
    m_hideTimer->stop();
    m_text->setText(mailboxName.isEmpty()
            ? WCMKLocalized(QStringLiteral("Moving all messages..."))
            : WCMKLocalized(QStringLiteral("Moving %@ messages..."))
                  .replace(QLatin1String("%@"), QStringLiteral("\"%1\"").arg(mailboxName)));
    m_progress->setRange(0, count > 0 ? int(qMin<quint64>(count, INT_MAX)) : 0);
    m_progress->setValue(0);
    if (!isVisible()) {
        adjustSize();
        // Centred on the screen it opens on, in front and with the focus.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
        raise();
        activateWindow();
    }
    QCoreApplication::processEvents();
}

void WCMKEmail107MigrationManager::managerDidDeleteMessageAtIndex(
    WCMKEmailManager *, quint64 index, const QString &)
{
    m_progress->setValue(int(qMin<quint64>(index, INT_MAX)));
    if (index % 10 == 0)
        QCoreApplication::processEvents();
}

void WCMKEmail107MigrationManager::managerWillSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &)
{
    m_text->setText(WCMKLocalized(QStringLiteral("Saving...")));
    m_progress->setRange(0, 0);
    m_cancel->setEnabled(false); // past this point the move is written
    QCoreApplication::processEvents();
}

void WCMKEmail107MigrationManager::managerDidSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &)
{
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    m_hideTimer->start();
    QCoreApplication::processEvents();
}

bool WCMKEmail107MigrationManager::managerShouldStop(WCMKEmailManager *)
{
    return m_cancelled;
}
