#include "WABContactRelatedTabs.h"

#include "WABStringTables.h"
#include "WABTabviewArtwork.h"
#include "WTKNMNavigationBar.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QMetaObject>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct ModuleTab
{
    const char *title;
    const char *shortTitle; // what a narrow tab shows
    const char *image;
    const char *className;
    const char *identifier; // kept under "ContactTabIdentifier"
    const char *update;     // given the selected contacts' unique ids
    const char *madeView;   // sent once its view is made (or nothing)
    const char *quit;       // sent at quit when its view was made
    const char *visible;    // told whether its view is the one shown (or nothing)
    bool queued;            // the update waits for the current event to end
};

const ModuleTab kModuleTabs[] = {
    {"Tasks", "Tasks", "Tabview_tasks", "WABTaskForContactController", "WABTaskForContactController",
     "updateTasksWithContacts", nullptr, "applicationIsTerminating", nullptr, false},
    {"Events", "Events_SHORT", "Tabview_events", "WABEventForContactController", "WABEventForContactController",
     "updateEventsWithContacts", nullptr, "applicationIsTerminating", nullptr, false},
    // The communications of the selected contacts, listed once the selection has settled.
    {"Communications", "Comms.", "Tabview_comcenter", "WABComCenterForContactController", "ComCenter",
     "displayRecordsForContactUIDs", "loadColumns", "saveColumns", "setIsVisible", true},
};

} // namespace

WABContactRelatedTabs::WABContactRelatedTabs(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WABContactRelatedTabs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new WTKNMNavigationBar(this);
    m_bar->setFixedHeight(21);
    m_bar->setImagePosition(WTKImagePosition::ImageLeft);
    layout->addWidget(m_bar);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
    for (const ModuleTab &module : kModuleTabs) {
        const QString className = QString::fromLatin1(module.className);
        const char *update = module.update;
        const char *madeView = module.madeView;
        const Qt::ConnectionType connection = module.queued ? Qt::QueuedConnection : Qt::DirectConnection;
        Tab tab;
        tab.identifier = QString::fromLatin1(module.identifier);
        tab.className = className;
        tab.quit = module.quit;
        if (const char *visible = module.visible)
            tab.setShown = [className, visible](bool shown) {
                if (QObject *controller = platform::ClassRegistry::sharedInstance(className))
                    QMetaObject::invokeMethod(controller, visible, Qt::DirectConnection, Q_ARG(bool, shown));
            };
        tab.makeView = [className, madeView]() -> QWidget * {
            QObject *controller = platform::ClassRegistry::sharedInstance(className);
            QWidget *view = nullptr;
            if (!controller
                || !QMetaObject::invokeMethod(controller, "displayView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, view)))
                return nullptr;
            if (view && madeView)
                QMetaObject::invokeMethod(controller, madeView, Qt::DirectConnection);
            return view;
        };
        tab.update = [className, update, connection](const QStringList &contacts) {
            if (QObject *controller = platform::ClassRegistry::sharedInstance(className))
                QMetaObject::invokeMethod(controller, update, connection, Q_ARG(QStringList, contacts));
        };
        appendTab(abString(module.title), abString(module.shortTitle), QLatin1String(module.image), std::move(tab),
                  platform::ClassRegistry::sharedInstance(className) != nullptr);
    }
}

WABContactRelatedTabs::~WABContactRelatedTabs()
{
    // The modules' views belong to their controllers.
    for (const Tab &tab : std::as_const(m_tabs))
        if (tab.view && !tab.owned)
            tab.view->setParent(nullptr);
}

int WABContactRelatedTabs::appendTab(const QString &title, const QString &shortTitle, const QString &imageName,
                                     Tab tab, bool enabled)
{
    const int index = m_tabs.size();
    m_tabs.append(std::move(tab));
    m_bar->addButtonWithTitle(title, shortTitle, WABTabviewArtwork::image(imageName), this,
                              [this, index](QObject *) { showTab(index); });
    // Each tab's tag is its place in the strip.
    m_bar->setTag(index, index);
    m_bar->setEnabledAtIndex(enabled, index);
    return index;
}

int WABContactRelatedTabs::addTab(const QString &title, const QString &shortTitle, const QString &imageName,
                                  const QString &identifier, std::function<QWidget *()> makeView,
                                  std::function<void(const QStringList &)> update)
{
    Tab tab;
    tab.identifier = identifier;
    tab.makeView = std::move(makeView);
    tab.update = std::move(update);
    tab.owned = true;
    return appendTab(title, shortTitle, imageName, std::move(tab), true);
}

int WABContactRelatedTabs::tabForIdentifier(const QString &identifier) const
{
    for (int index = 0; index < m_tabs.size(); ++index)
        if (m_tabs[index].identifier == identifier)
            return index;
    return 0;
}

void WABContactRelatedTabs::startTabViews()
{
    if (m_started)
        return;
    m_started = true;
    showTab(tabForIdentifier(platform::UserDefaults::standardUserDefaults().stringForKey(tabKey)));
}

void WABContactRelatedTabs::showTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    // A tab shown on request is the start: the saved one no longer replaces it.
    m_started = true;
    Tab &tab = m_tabs[index];
    if (!tab.view) {
        QWidget *view = tab.makeView ? tab.makeView() : nullptr;
        if (!view)
            return;
        tab.view = view;
        m_stack->addWidget(view);
    }
    platform::UserDefaults::standardUserDefaults().setObject(tab.identifier, tabKey);
    if (m_shown >= 0 && m_shown != index && m_tabs[m_shown].setShown)
        m_tabs[m_shown].setShown(false);
    if (tab.setShown)
        tab.setShown(true);
    m_bar->highlightButtonAtIndex(index);
    m_stack->setCurrentWidget(tab.view);
    m_shown = index;
    m_showing = true;
    updateShownTab();
    m_showing = false;
}

QWidget *WABContactRelatedTabs::tabView(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].view.data() : nullptr;
}

void WABContactRelatedTabs::setContacts(const QStringList &contactIds)
{
    m_contacts = contactIds;
    updateShownTab();
}

void WABContactRelatedTabs::applicationIsTerminating()
{
    for (const Tab &tab : std::as_const(m_tabs)) {
        if (tab.owned || !tab.view || !tab.quit)
            continue;
        if (QObject *controller = platform::ClassRegistry::sharedInstance(tab.className))
            QMetaObject::invokeMethod(controller, tab.quit, Qt::DirectConnection);
    }
}

void WABContactRelatedTabs::updateShownTab()
{
    if (m_shown < 0 || !m_tabs[m_shown].update)
        return;
    m_tabs[m_shown].update(m_contacts);
}
