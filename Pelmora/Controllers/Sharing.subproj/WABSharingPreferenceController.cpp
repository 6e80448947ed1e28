#include "WABSharingPreferenceController.h"

#include "WABPaneSupport.h"
#include "WABServices.h"
#include "WABStringTables.h"

#include "WPKIconbarPrefItem.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

struct WABSharingPreferenceController::Private
{
    std::unique_ptr<WPKIconbarPrefItem> item;
    std::unique_ptr<QWidget> prefView;
    QTabWidget *tabs = nullptr;
    QWidget *placeholder = nullptr; // the tab shown while no client is registered
    QList<QPointer<QObject>> clients;
};

WABSharingPreferenceController *WABSharingPreferenceController::sharedInstance()
{
    static WABSharingPreferenceController *instance = new WABSharingPreferenceController;
    return instance;
}

WABSharingPreferenceController::WABSharingPreferenceController(QObject *parent)
    : WPKPreferenceClient(parent)
    , d(new Private)
{
    d->item.reset(WABPaneSupport::makeIconItem(QStringLiteral("SharingId"), nv4("General"), nv4("Sharing"),
                                               WABPaneSupport::paneImage(QStringLiteral("S"), QColor(40, 140, 180))));
    d->prefView = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(d->prefView.get());
    d->tabs = new QTabWidget;
    d->tabs->setMinimumSize(480, 280);
    d->placeholder = new QLabel(QStringLiteral("No sharing plug-in is installed."));
    d->placeholder->setObjectName(QString::fromLatin1(placeholderIdentifier));
    static_cast<QLabel *>(d->placeholder)->setAlignment(Qt::AlignCenter);
    d->tabs->addTab(d->placeholder, QStringLiteral("Sharing"));
    layout->addWidget(d->tabs);
    // The client of the tab about to be shown refreshes its controls.
    connect(d->tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (QObject *client = clientAt(index))
            WABServices::send(client, "preferencesWillDisplayPreferencesClient", Q_ARG(QObject *, client));
    });
}

WABSharingPreferenceController::~WABSharingPreferenceController() = default;

QObject *WABSharingPreferenceController::clientAt(int index) const
{
    // Tab i is the tab of client i once the placeholder is gone.
    if (index < 0 || index >= d->clients.size() || d->placeholder)
        return nullptr;
    return d->clients.at(index);
}

bool WABSharingPreferenceController::addSharingPreferenceClient(QObject *client)
{
    if (!client)
        return false;
    if (d->placeholder) {
        d->tabs->removeTab(d->tabs->indexOf(d->placeholder));
        delete d->placeholder;
        d->placeholder = nullptr;
    }
    if (d->clients.contains(client))
        return false;
    WABServices::send(client, "setupPreferences");
    QWidget *page = nullptr;
    WABServices::send(client, "tabviewItem", Q_RETURN_ARG(QWidget *, page));
    if (!page)
        page = new QWidget;
    d->clients.append(client);
    const QSignalBlocker blocker(d->tabs);
    d->tabs->addTab(page, page->windowTitle().isEmpty() ? client->objectName() : page->windowTitle());
    return true;
}

bool WABSharingPreferenceController::removeSharingPreferenceClient(QObject *client)
{
    const qsizetype index = client ? d->clients.indexOf(client) : -1;
    if (index < 0)
        return false;
    const QSignalBlocker blocker(d->tabs);
    d->tabs->removeTab(int(index));
    d->clients.removeAt(index);
    return true;
}

QList<QObject *> WABSharingPreferenceController::sharingPrefClients() const
{
    QList<QObject *> list;
    for (const QPointer<QObject> &client : d->clients)
        list.append(client);
    return list;
}

QTabWidget *WABSharingPreferenceController::prefTabView() const
{
    return d->tabs;
}

void WABSharingPreferenceController::forward(const char *operation)
{
    for (const QPointer<QObject> &client : std::as_const(d->clients))
        WABServices::send(client.data(), operation);
}

void WABSharingPreferenceController::setupPreferences() { forward("setupPreferences"); }
void WABSharingPreferenceController::loadPreferences() { forward("loadPreferences"); }
void WABSharingPreferenceController::savePreferences() { forward("savePreferences"); }

void WABSharingPreferenceController::defaultsActivated(QObject *sender)
{
    for (const QPointer<QObject> &client : std::as_const(d->clients))
        WABServices::send(client.data(), "defaultsActivated", Q_ARG(QObject *, sender));
}

WPKIconbarPrefItem *WABSharingPreferenceController::iconbarPrefItem() { return d->item.get(); }
QWidget *WABSharingPreferenceController::preferencesClientView() { return d->prefView.get(); }

QUrl WABSharingPreferenceController::helpURL()
{
    QUrl url;
    WABServices::send(clientAt(d->tabs->currentIndex()), "helpURL", Q_RETURN_ARG(QUrl, url));
    return url;
}

void WABSharingPreferenceController::preferencesWillDisplayPreferencesClient(WPKPreferenceClient *)
{
    if (QObject *client = clientAt(d->tabs->currentIndex()))
        WABServices::send(client, "preferencesWillDisplayPreferencesClient", Q_ARG(QObject *, client));
}
