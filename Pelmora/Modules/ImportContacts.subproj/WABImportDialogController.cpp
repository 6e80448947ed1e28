#include "WABImportDialogController.h"

#include "WABCsvImportController.h"
#include "WABImportSupport.h"

#include "WABEncodingAndCharacterOpenPanel.h"
#include "WABEncodingOpenPanel.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

class WABImportDialogController::Private
{
public:
    std::unique_ptr<QDialog> panel;
    QButtonGroup *choices = nullptr;
    QPointer<QFileDialog> openPanel;
};

WABImportDialogController *WABImportDialogController::sharedInstance()
{
    static WABImportDialogController *instance = new WABImportDialogController;
    return instance;
}

WABImportDialogController::WABImportDialogController()
    : d(std::make_unique<Private>())
{
    d->panel = std::make_unique<QDialog>();
    d->panel->setObjectName(QStringLiteral("dialogPanel"));
    d->panel->setWindowTitle(abString("Import Contacts"));
    auto *layout = new QVBoxLayout(d->panel.get());
    layout->addWidget(new QLabel(abString("Import contacts from:"), d->panel.get()));
    d->choices = new QButtonGroup(d->panel.get());
    const char *titles[] = {"A vCard file", "A tab-separated text file", "A comma-separated text file"};
    for (int row = 0; row < 3; ++row) {
        auto *button = new QRadioButton(abString(titles[row]), d->panel.get());
        d->choices->addButton(button, row);
        layout->addWidget(button);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d->panel.get());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { validImportDialogActivated(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancelImportDialogActivated(); });
}

WABImportDialogController::~WABImportDialogController() = default;

QDialog *WABImportDialogController::dialogPanel() const { return d->panel.get(); }
QRadioButton *WABImportDialogController::choiceButton(Choice choice) const
{
    return qobject_cast<QRadioButton *>(d->choices->button(choice));
}
QFileDialog *WABImportDialogController::openPanel() const { return d->openPanel; }

void WABImportDialogController::showDialogPanel()
{
    choiceButton(VCard)->setChecked(true);
    WABImportSupport::beginSheet(d->panel.get());
}

void WABImportDialogController::cancelImportDialogActivated(QObject *)
{
    d->panel->close();
}

void WABImportDialogController::validImportDialogActivated(QObject *)
{
    cancelImportDialogActivated();
    switch (d->choices->checkedId()) {
    case Tsv:
        _importTsv();
        break;
    case Csv:
        _importCsv();
        break;
    default:
        _importVCard();
        break;
    }
}

namespace {

// Runs an encoding panel as a sheet; on OK hands encoding, separator and
// files to the contact import sheet once the panel has left the window.
void runPanel(WABEncodingOpenPanel *panel, const QStringList &suffixes, std::function<QString()> separator)
{
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setDirectory(QDir::homePath());
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    panel->setNameFilter(patterns.join(QLatin1Char(' ')));
    panel->createAccessoryView();
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, separator = std::move(separator)](int result) {
        if (result == QDialog::Accepted) {
            WABCsvImportController *sheet = WABCsvImportController::sharedInstance();
            sheet->setEncoding(panel->encodingNumber());
            sheet->setSeparatedCharacter(separator());
            const QStringList files = panel->selectedFiles();
            QTimer::singleShot(200, sheet, [sheet, files] { sheet->displayPanelWithFilenames(files); });
        }
        panel->cleanAccessoryView();
    });
    WABImportSupport::beginSheet(panel);
}

} // namespace

void WABImportDialogController::_importTsv()
{
    auto *panel = new WABEncodingOpenPanel(WABImportSupport::mainWindow());
    d->openPanel = panel;
    runPanel(panel, {QStringLiteral("tsv"), QStringLiteral("txt"), QStringLiteral("tab")},
             [] { return QStringLiteral("\t"); });
}

void WABImportDialogController::_importCsv()
{
    auto *panel = new WABEncodingAndCharacterOpenPanel(WABImportSupport::mainWindow());
    d->openPanel = panel;
    QPointer<WABEncodingAndCharacterOpenPanel> guard = panel;
    runPanel(panel, {QStringLiteral("csv"), QStringLiteral("txt")},
             [guard] { return guard ? guard->characterString() : QString(); });
}

void WABImportDialogController::_importVCard()
{
    QTimer::singleShot(0, this, [] {
        WABServices::send(QStringLiteral("WABAddressBookController"), "import", Q_ARG(QObject *, nullptr));
    });
}
