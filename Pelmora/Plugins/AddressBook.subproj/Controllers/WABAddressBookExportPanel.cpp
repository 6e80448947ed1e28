// The export panels of the contact list: the selected contacts, the shown
// group or the whole book, as vCard, tab-separated or comma-separated text.

#include "WABAddressBookController.h"

#include "WABAddressBookGroupController.h"
#include "WABExportPanel.h"
#include "WABGroupTree.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include <QDir>

WABExportPanel *WABAddressBookController::exportPanel(int scope, const QString &fileName)
{
    auto *panel = new WABExportPanel(m_tableView ? m_tableView->window() : nullptr);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setDirectory(QDir::homePath());
    panel->selectFile(fileName);
    const QString text = scope == 2 ? QStringLiteral("tsv") : QStringLiteral("txt");
    panel->setAvailableTypes({QStringLiteral("vcf"), text, QStringLiteral("csv")},
                             {abString("vCard"), abString("Tabulated Text (tsv)"), abString("Comma Separated Text (csv)")});
    panel->setRequiredFileType(QStringLiteral("vcf"));
    if (scope != 2) {
        panel->setLabelText(QFileDialog::FileName, abString("Export as:"));
        panel->setMessage(abString("We encourage you to export as vCard or Tabulated Text (tsv).\n"
                                   "Comma Separated Text (csv) is a fragile format."));
    }
    connect(panel, &QFileDialog::fileSelected, this, [this, panel, scope](const QString &path) {
        exportContacts(scope, panel->requiredFileType(), path);
        panel->cleanAccessoryView();
    });
    connect(panel, &QFileDialog::rejected, panel, &WABExportPanel::cleanAccessoryView);
    panel->setWindowModality(Qt::WindowModal);
    panel->open();
    return panel;
}

void WABAddressBookController::export_(QObject *)
{
    if (!selectedObjects().isEmpty())
        exportPanel(0, QString());
}

void WABAddressBookController::exportAll(QObject *)
{
    exportPanel(2, QString());
}

void WABAddressBookController::exportGroup(QObject *)
{
    const WFKNodePtr node = m_groupController->selectedGroupNode();
    const QString name = node ? node->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString();
    // The file is named after the node, without what its name adds in
    // brackets after the first " (".
    exportPanel(1, name.section(QStringLiteral(" ("), 0, 0));
}
