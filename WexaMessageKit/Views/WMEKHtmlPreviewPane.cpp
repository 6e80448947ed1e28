#include "WMEKHtmlPreviewPane.h"

#include "WMEKHtmlPreview.h"
#include "WMEKRecipient.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

WMEKHtmlPreviewPane::WMEKHtmlPreviewPane(QPlainTextEdit *source, QWidget *parent)
    : QWidget(parent), m_source(source)
{
    m_refresh = new QPushButton(wmekString(QStringLiteral("Refresh")), this);
    m_refresh->setObjectName(QStringLiteral("htmlRefreshButton"));
    m_automaticBox = new QCheckBox(wmekString(QStringLiteral("Automatic")), this);
    m_automaticBox->setObjectName(QStringLiteral("htmlAutomaticButton"));
    m_automaticBox->setChecked(true);
    m_previewButton = new QPushButton(wmekString(QStringLiteral("Detach")), this);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    for (QPushButton *b : { m_refresh, m_previewButton })
        b->setAutoDefault(false);

    m_holder = new QWidget(this);
    auto *holder = new QVBoxLayout(m_holder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_preview = wmekMakeHtmlPreview(m_holder);
    holder->addWidget(m_preview->widget());

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(m_refresh);
    bar->addWidget(m_automaticBox);
    bar->addStretch();
    bar->addWidget(m_previewButton);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(m_holder, 1);

    // The detached panel: the box the preview fills, a strip with the attach button.
    m_panel = new QWidget(this, Qt::Tool);
    m_panel->setObjectName(QStringLiteral("htmlPanel"));
    m_panel->setWindowTitle(wmekString(QStringLiteral("Preview")));
    m_panel->resize(520, 600);
    m_box = new QWidget(m_panel);
    m_box->setObjectName(QStringLiteral("htmlBox"));
    new QVBoxLayout(m_box);
    m_box->layout()->setContentsMargins(0, 0, 0, 0);
    m_attachButton = new QPushButton(wmekString(QStringLiteral("Attach")), m_panel);
    m_attachButton->setObjectName(QStringLiteral("attachButton"));
    auto *panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 2);
    panel->setSpacing(0);
    panel->addWidget(m_box, 1);
    panel->addWidget(m_attachButton, 0, Qt::AlignRight);

    connect(m_refresh, &QPushButton::clicked, this, &WMEKHtmlPreviewPane::refreshHtmlActivated);
    connect(m_automaticBox, &QCheckBox::clicked, this, &WMEKHtmlPreviewPane::automaticButtonActivated);
    connect(m_previewButton, &QPushButton::clicked, this, &WMEKHtmlPreviewPane::attachPreviewButtonActivated);
    connect(m_attachButton, &QPushButton::clicked, this, &WMEKHtmlPreviewPane::attachPreviewButtonActivated);
    if (m_source) {
        connect(m_source, &QPlainTextEdit::textChanged, this, [this] {
            if (m_automatic)
                refreshHtmlActivated();
        });
    }
}

WMEKHtmlPreviewPane::~WMEKHtmlPreviewPane()
{
    // The view lives in whichever holder it is in; the interface goes first.
    m_preview.reset();
}

void WMEKHtmlPreviewPane::automaticButtonActivated()
{
    m_automatic = !m_automatic;
    m_automaticBox->setChecked(m_automatic);
}

void WMEKHtmlPreviewPane::attachPreviewButtonActivated()
{
    QWidget *view = m_preview->widget();
    if (m_attached) {
        m_attached = false;
        m_previewButton->setText(wmekString(QStringLiteral("Attach Preview")));
        m_holder->layout()->removeWidget(view);
        view->setParent(m_box);
        m_box->layout()->addWidget(view);
        view->show();
        m_panel->show();
        m_panel->raise();
        m_panel->activateWindow();
    } else {
        m_attached = true;
        m_previewButton->setText(wmekString(QStringLiteral("Detach")));
        m_panel->hide();
        m_box->layout()->removeWidget(view);
        view->setParent(m_holder);
        m_holder->layout()->addWidget(view);
        view->show();
        update();
    }
    m_holder->setVisible(m_attached);
}

void WMEKHtmlPreviewPane::refreshHtmlActivated()
{
    // From memory: no file is written for the preview.
    m_preview->showHtml(m_source ? m_source->toPlainText() : QString());
}

void WMEKHtmlPreviewPane::htmlPreviewActivated()
{
    if (m_attached) {
        update();
    } else {
        m_panel->show();
        m_panel->raise();
    }
    refreshHtmlActivated();
}
