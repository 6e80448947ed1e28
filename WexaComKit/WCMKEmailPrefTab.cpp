#include "WCMKEmailPrefTab.h"

#include "WCMKConstants.h"
#include "WCMKEmailPrefController.h"
#include "WCMKEmailPrefModel.h"
#include "WFKNode.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKOutlineView.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

WCMKEmailPrefTab::WCMKEmailPrefTab(WCMKEmailPrefController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_model(new WCMKEmailPrefModel(controller, this))
    , m_outline(new WTKOutlineView(this))
    , m_refresh(new QPushButton(WCMKLocalized(QStringLiteral("Refresh")), this))
    , m_clear(new QPushButton(WCMKLocalized(QStringLiteral("Clear Stored Emails")), this))
    , m_sheet(new QDialog(this, Qt::Sheet))
    , m_progressText(new QLabel(m_sheet))
    , m_progress(new QProgressBar(m_sheet))
    , m_stop(new QPushButton(WCMKLocalized(QStringLiteral("Stop")), m_sheet))
{
    setWindowTitle(WCMKLocalized(QStringLiteral("Email")));
    m_outline->setModel(m_model);
    m_outline->header()->hide();
    // The names in the toolkit's image-text cell, without its pattern
    // background; the check boxes beside them show the mixed state of an
    // account whose mailboxes are observed in part.
    auto *names = new WTKImageTextCellDelegate(m_outline);
    names->cell().setDrawPatternBackground(false);
    m_outline->setItemDelegateForColumn(WCMKEmailPrefModel::NameColumn, names);
    m_outline->header()->setStretchLastSection(false);
    m_outline->header()->setSectionResizeMode(WCMKEmailPrefModel::NameColumn, QHeaderView::Stretch);
    m_outline->header()->setSectionResizeMode(WCMKEmailPrefModel::ObservedColumn, QHeaderView::Fixed);
    m_outline->header()->setMinimumSectionSize(16);
    m_outline->header()->resizeSection(WCMKEmailPrefModel::ObservedColumn, 24);
    m_outline->expandAll();
    connect(m_model, &QAbstractItemModel::modelReset, m_outline, &QTreeView::expandAll);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_refresh);
    buttons->addStretch();
    buttons->addWidget(m_clear);
    // The progress sheet: over the whole window while a save imports or
    // deletes, so nothing else is changed meanwhile but the import stopped.
    m_sheet->setObjectName(QStringLiteral("importationOrDeletionPanel"));
    m_sheet->setWindowModality(Qt::WindowModal);
    m_sheet->setWindowTitle(WCMKLocalized(QStringLiteral("Email")));
    m_progressText->setObjectName(QStringLiteral("importationOrDeletionMailboxTF"));
    m_progressText->setMinimumWidth(320);
    m_progress->setObjectName(QStringLiteral("importationOrDeletionProgress"));
    m_progress->setTextVisible(false);
    auto *progress = new QVBoxLayout(m_sheet);
    progress->addWidget(m_progressText);
    progress->addWidget(m_progress);
    auto *stopRow = new QHBoxLayout;
    stopRow->addStretch();
    stopRow->addWidget(m_stop);
    progress->addLayout(stopRow);
    // Escape or the window manager do not take the sheet down; its work does.
    m_sheet->installEventFilter(this);
    // The note picture beside the outline's title.
    auto *warning = new QLabel(this);
    warning->setObjectName(QStringLiteral("warningImageView"));
    warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto *title = new QHBoxLayout;
    title->addWidget(warning);
    title->addWidget(new QLabel(WCMKLocalized(QStringLiteral("Observed mailboxes:")), this), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(m_outline, 1);
    layout->addLayout(buttons);

    // A mailbox switched shows in its open account, with no row left selected.
    connect(controller, &WCMKEmailPrefController::observingSwitched, this, [this](const WFKNodePtr &item) {
        if (!item || !item->nodeParent())
            return;
        const QModelIndex mailbox = m_model->indexForNode(item.get());
        if (!mailbox.isValid())
            return;
        m_outline->expand(mailbox.parent());
        m_outline->clearSelection();
        m_outline->scrollTo(mailbox);
    });
    connect(m_refresh, &QPushButton::clicked, controller, &WCMKEmailPrefController::refreshMailAppStructure);
    connect(m_clear, &QPushButton::clicked, controller, &WCMKEmailPrefController::clearMessagesCache);
    connect(m_stop, &QPushButton::clicked, controller, &WCMKEmailPrefController::stopImport);
    connect(controller, &WCMKEmailPrefController::progressChanged, this,
        [this](const QString &text, qint64 value, qint64 maximum) {
            if (!text.isEmpty())
                m_progressText->setText(text);
            m_progress->setRange(0, int(qMin<qint64>(maximum, INT_MAX)));
            m_progress->setValue(int(qMin<qint64>(value, INT_MAX)));
            m_stop->setVisible(m_controller->mboxImporter() != nullptr);
            if (!m_sheet->isVisible())
                m_sheet->open();
            // Imports run on this thread: keep the tab drawn and the stop button usable.
            QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        });
    connect(controller, &WCMKEmailPrefController::progressFinished, this, [this] {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_sheet->hide();
    });
    // While a save applies its changes the tab takes no input but Stop, as
    // the progress sheet would.
    connect(controller, &WCMKEmailPrefController::applyingChanged, this, [this](bool applying) {
        for (QWidget *w : { static_cast<QWidget *>(m_outline), static_cast<QWidget *>(m_refresh),
                 static_cast<QWidget *>(m_clear) })
            w->setEnabled(!applying);
    });
}

bool WCMKEmailPrefTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sheet) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WCMKEmailPrefTab::hideEvent(QHideEvent *event)
{
    m_sheet->hide();
    QWidget::hideEvent(event);
}
