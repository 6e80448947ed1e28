#include "WABGeneralPreferenceController.h"

#include "WABDefaultApplications.h"
#include "WABDesktopIntegration.h"
#include "WABMetadataCheckerController.h"
#include "WABPaneSupport.h"
#include "WABServices.h"
#include "WABStringTables.h"

#include "WFKApplicationAdditions.h"
#include "WPKIconbarPrefItem.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ApplicationIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIcon>
#include <QMainWindow>
#include <QPushButton>

using WABDefaultApplications::Role;

namespace {

using platform::defaults;

QIcon applicationIcon(const QString &icon)
{
    if (icon.startsWith(QLatin1Char('/')))
        return QIcon(icon);
    return QIcon::fromTheme(icon);
}

// Fills a pop-up with Pelmora and the applications of the role, then selects
// the current default (added when it is not listed).
void fillPopUp(QComboBox *popUp, Role role)
{
    popUp->clear();
    const QString own = WABDesktopIntegration::desktopFileName();
    popUp->addItem(platform::applicationIcon(), QStringLiteral("Pelmora"), own);
    for (const WABDefaultApplications::Application &app : WABDefaultApplications::applications(role)) {
        if (app.desktopFile != own)
            popUp->addItem(applicationIcon(app.icon), app.name, app.desktopFile);
    }
    const QString current = WABDefaultApplications::currentDefault(role);
    if (current.isEmpty())
        return;
    int index = popUp->findData(current);
    if (index < 0) {
        const WABDefaultApplications::Application app = WABDefaultApplications::application(current);
        if (app.name.isEmpty())
            return;
        popUp->addItem(applicationIcon(app.icon), app.name, current);
        index = popUp->count() - 1;
    }
    popUp->setCurrentIndex(index);
}

} // namespace

struct WABGeneralPreferenceController::Private
{
    std::unique_ptr<WPKIconbarPrefItem> item;
    std::unique_ptr<QWidget> prefView;
    QCheckBox *openAtStartup = nullptr;
    QCheckBox *showItems = nullptr;
    QCheckBox *emptyTrash = nullptr;
    QComboBox *addressBook = nullptr;
    QComboBox *dateBook = nullptr;
};

WABGeneralPreferenceController *WABGeneralPreferenceController::sharedInstance()
{
    static WABGeneralPreferenceController *instance = new WABGeneralPreferenceController;
    return instance;
}

WABGeneralPreferenceController::WABGeneralPreferenceController(QObject *parent)
    : WPKPreferenceClient(parent)
    , d(new Private)
{
}

WABGeneralPreferenceController::~WABGeneralPreferenceController() = default;

void WABGeneralPreferenceController::setupPreferences()
{
    if (!d->prefView) {
        d->item.reset(WABPaneSupport::makeIconItem(nv4("General"), nv4("General"), nv4("Main"),
                                                   WABPaneSupport::paneImage(QStringLiteral("G"), QColor(110, 110, 120))));
        d->prefView = std::make_unique<QWidget>();
        auto *form = new QFormLayout(d->prefView.get());
        d->openAtStartup = new QCheckBox(QStringLiteral("Open Pelmora at login"));
        d->showItems = new QCheckBox(QStringLiteral("Show items"));
        d->emptyTrash = new QCheckBox(QStringLiteral("Empty the trashes when Pelmora quits"));
        d->addressBook = new QComboBox;
        d->dateBook = new QComboBox;
        auto *rebuild = new QPushButton(QStringLiteral("Rebuild Search Files"));
        form->addRow(QString(), d->openAtStartup);
        form->addRow(QString(), d->showItems);
        form->addRow(QString(), d->emptyTrash);
        form->addRow(QStringLiteral("Default address book:"), d->addressBook);
        form->addRow(QStringLiteral("Default calendar:"), d->dateBook);
        form->addRow(QString(), rebuild);
        connect(d->openAtStartup, &QCheckBox::clicked, this, &WABGeneralPreferenceController::openAtStartupActivated);
        connect(d->showItems, &QCheckBox::clicked, this, &WABGeneralPreferenceController::showItemsButtonActivated);
        connect(d->emptyTrash, &QCheckBox::clicked, this,
                &WABGeneralPreferenceController::prefEmptyTrashAtQuitButtonActivated);
        connect(d->addressBook, &QComboBox::activated, this,
                &WABGeneralPreferenceController::defaultAddressBookButtonActivated);
        connect(d->dateBook, &QComboBox::activated, this, &WABGeneralPreferenceController::defaultDateBookButtonActivated);
        connect(rebuild, &QPushButton::clicked, this, &WABGeneralPreferenceController::rebuildSpotlightFilesButtonActivated);
    }
    fillPopUp(d->addressBook, Role::AddressBook);
    fillPopUp(d->dateBook, Role::DateBook);
    loadPreferences();
}

void WABGeneralPreferenceController::loadPreferences()
{
    if (!d->prefView)
        return;
    d->openAtStartup->setChecked(WFKApplicationAdditions::autoLaunch());
    d->showItems->setChecked(defaults().boolForKey(QStringLiteral("ShowItems")));
    d->emptyTrash->setChecked(defaults().boolForKey(QStringLiteral("PO_emptyTrashAtQuit")));
}

WPKIconbarPrefItem *WABGeneralPreferenceController::iconbarPrefItem()
{
    return d->item.get();
}

QWidget *WABGeneralPreferenceController::preferencesClientView()
{
    return d->prefView.get();
}

void WABGeneralPreferenceController::openAtStartupActivated()
{
    // The box shows what the login items hold: a change that could not be
    // written leaves it as it was.
    if (!WFKApplicationAdditions::setAutoLaunch(d->openAtStartup->isChecked()))
        d->openAtStartup->setChecked(WFKApplicationAdditions::autoLaunch());
}

void WABGeneralPreferenceController::showItemsButtonActivated()
{
    defaults().setBool(d->showItems->isChecked(), QStringLiteral("ShowItems"));
    QMainWindow *window = nullptr;
    WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, window));
    if (window)
        window->update();
}

void WABGeneralPreferenceController::prefEmptyTrashAtQuitButtonActivated()
{
    defaults().setInteger(d->emptyTrash->isChecked() ? 1 : 0, QStringLiteral("PO_emptyTrashAtQuit"));
}

void WABGeneralPreferenceController::defaultAddressBookButtonActivated()
{
    WABDefaultApplications::apply(Role::AddressBook, d->addressBook->currentData().toString());
}

void WABGeneralPreferenceController::defaultDateBookButtonActivated()
{
    WABDefaultApplications::apply(Role::DateBook, d->dateBook->currentData().toString());
}

void WABGeneralPreferenceController::rebuildSpotlightFilesButtonActivated()
{
    WABMetadataCheckerController checker;
    checker.rebuildMetadataFiles();
    defaults().setBool(false, QStringLiteral("370_ForceRebuildMetadataFiles"));
}

void WABGeneralPreferenceController::defaultsActivated(QObject *)
{
    // The pop-ups keep what they show: those applications are applied again.
    if (!d->prefView)
        setupPreferences();
    d->openAtStartup->setChecked(false);
    d->showItems->setChecked(true);
    d->emptyTrash->setChecked(false);
    openAtStartupActivated();
    showItemsButtonActivated();
    defaultAddressBookButtonActivated();
    defaultDateBookButtonActivated();
    prefEmptyTrashAtQuitButtonActivated();
}

QCheckBox *WABGeneralPreferenceController::openAtStartupButton() const { return d->openAtStartup; }
QCheckBox *WABGeneralPreferenceController::showItemsButton() const { return d->showItems; }
QCheckBox *WABGeneralPreferenceController::prefEmptyTrashAtQuitButton() const { return d->emptyTrash; }
QComboBox *WABGeneralPreferenceController::defaultAddressBookButton() const { return d->addressBook; }
QComboBox *WABGeneralPreferenceController::defaultDateBookButton() const { return d->dateBook; }
