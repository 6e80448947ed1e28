#include "WABMergeOpenPanel.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

WABMergeOpenPanel::WABMergeOpenPanel(QWidget *parent)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
}

WABMergeOpenPanel::~WABMergeOpenPanel() = default;

void WABMergeOpenPanel::createAccessoryView()
{
    cleanAccessoryView();
    m_accessoryView = new QWidget(this);
    m_accessoryView->setObjectName(QStringLiteral("accessoryView"));
    m_accessoryView->setMinimumSize(400, 40);
    m_accessoryView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_encodingTextField = new QLabel(nv4("Template name:"), m_accessoryView);
    m_encodingTextField->setGeometry(10, 10, 150, 20);
    m_encodingTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_encodingTextField->setTextInteractionFlags(Qt::NoTextInteraction);
    m_encodingTextField->setAutoFillBackground(false);

    m_templateNameTextField = new QLineEdit(m_accessoryView);
    m_templateNameTextField->setObjectName(QStringLiteral("templateNameTextField"));
    m_templateNameTextField->setGeometry(170, 10, 150, 20);

    // Qt's own panel lays itself out in a grid: the strip takes a row of
    // its own under everything, across every column.
    auto *grid = qobject_cast<QGridLayout *>(layout());
    Q_ASSERT(grid);
    grid->addWidget(m_accessoryView, grid->rowCount(), 0, 1, grid->columnCount());
}

void WABMergeOpenPanel::cleanAccessoryView()
{
    if (!m_accessoryView)
        return;
    delete m_accessoryView;
    m_accessoryView = nullptr;
    m_encodingTextField = nullptr;
    m_templateNameTextField = nullptr;
}

QString WABMergeOpenPanel::getTemplateName() const
{
    return m_templateNameTextField ? m_templateNameTextField->text() : QString();
}
