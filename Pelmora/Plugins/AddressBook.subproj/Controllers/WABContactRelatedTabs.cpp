#include "WABContactRelatedTabs.h"

#include "WTKNMNavigationBar.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QMetaObject>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct RelatedTab
{
    const char *title;
    const char *className;
    const char *update;
};

const RelatedTab kTabs[] = {{"Tasks", "WABTaskForContactController", "updateTasksWithContacts"},
                            {"Events", "WABEventForContactController", "updateEventsWithContacts"}};

QObject *tabController(int index)
{
    return platform::ClassRegistry::sharedInstance(QString::fromLatin1(kTabs[index].className));
}

} // namespace

WABContactRelatedTabs::WABContactRelatedTabs(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WABContactRelatedTabs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new WTKNMNavigationBar(this);
    m_bar->setFixedHeight(22);
    for (int index = 0; index < 2; ++index) {
        const QString title = platform::localizedString(QString::fromLatin1(kTabs[index].title), QStringLiteral("ABStrings"));
        m_bar->addButtonWithTitle(title, title, QImage(), this, [this, index](QObject *) { showTab(index); });
        m_bar->setEnabledAtIndex(tabController(index) != nullptr, index);
    }
    layout->addWidget(m_bar);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
}

WABContactRelatedTabs::~WABContactRelatedTabs()
{
    // The views belong to their modules' controllers.
    for (const QPointer<QWidget> &view : m_views)
        if (view)
            view->setParent(nullptr);
}

int WABContactRelatedTabs::tabForIdentifier(const QString &identifier)
{
    return identifier == QLatin1String(kTabs[1].className) ? 1 : 0;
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
    if (index < 0 || index > 1)
        return;
    if (!m_views[index]) {
        QObject *controller = tabController(index);
        QWidget *view = nullptr;
        if (!controller
            || !QMetaObject::invokeMethod(controller, "displayView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, view))
            || !view)
            return;
        m_views[index] = view;
        m_stack->addWidget(view);
    }
    platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kTabs[index].className), tabKey);
    m_bar->highlightButtonAtIndex(index);
    m_stack->setCurrentWidget(m_views[index]);
    m_shown = index;
    updateShownTab();
}

QWidget *WABContactRelatedTabs::tabView(int index) const
{
    return index >= 0 && index < 2 ? m_views[index].data() : nullptr;
}

void WABContactRelatedTabs::setContacts(const QStringList &contactIds)
{
    m_contacts = contactIds;
    updateShownTab();
}

void WABContactRelatedTabs::updateShownTab()
{
    if (m_shown < 0)
        return;
    if (QObject *controller = tabController(m_shown))
        QMetaObject::invokeMethod(controller, kTabs[m_shown].update, Qt::DirectConnection,
                                  Q_ARG(QStringList, m_contacts));
}
