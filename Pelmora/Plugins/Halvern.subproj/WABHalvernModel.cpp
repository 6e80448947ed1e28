#include "WABHalvernModel.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernWindowController.h"
#include "WABSHCategoryController.h"

#include "WBRKRemoteEventManager.h"
#include "WFKNode.h"

#include <QCoreApplication>

WABHalvernModel::WABHalvernModel(QObject *parent)
    : QObject(parent)
{
    const QDateTime now = QDateTime::currentDateTime();
    m_lastCalendarDate = now;
    m_lastMonthCalendarDate = now;
    m_lastWeekCalendarDate = now;
}

WABHalvernModel::~WABHalvernModel()
{
    // The windows go before the store they show.
    delete m_windowController;
    if (m_eventManager)
        m_eventManager->setCategoryController({});
}

WBRKRemoteEventManager *WABHalvernModel::eventManager()
{
    if (!m_eventManager) {
        m_eventManager = std::make_unique<WBRKRemoteEventManager>();
        m_eventManager->setCategoryController(categoryController()->calendarLookup());
    }
    return m_eventManager.get();
}

QObject *WABHalvernModel::calendarStore() const
{
    return m_eventManager.get();
}

void WABHalvernModel::setEventManager(std::unique_ptr<WBRKRemoteEventManager> store)
{
    m_eventManager = std::move(store);
    if (m_eventManager)
        m_eventManager->setCategoryController(categoryController()->calendarLookup());
}

WABSHCategoryController *WABHalvernModel::categoryController()
{
    if (!m_categoryController)
        m_categoryController = new WABSHCategoryController(this);
    return m_categoryController;
}

WABHalvernWindowController *WABHalvernModel::windowController()
{
    if (!m_windowController)
        m_windowController = new WABHalvernWindowController(this, this);
    return m_windowController;
}

QString WABHalvernModel::statusEventString() const
{
    return QCoreApplication::translate("HalvernStrings", "Shared Events");
}

std::shared_ptr<WFKNode> WABHalvernModel::pluginEventNode()
{
    if (!m_pluginEventNode) {
        const QString name = QCoreApplication::translate("HalvernStrings", "Shared Events");
        m_pluginEventNode = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), name},
            {QStringLiteral("Number"), QStringLiteral("0")},
            {QStringLiteral("Image"), WABHalvernArtwork::image(WABHalvernArtwork::Mono16Halvern)},
            {QStringLiteral("Tooltip"), name}, {QStringLiteral("Model"), QVariant::fromValue<QObject *>(this)},
            {QStringLiteral("Controller"), QStringLiteral("WABHalvernController")}});
    }
    return m_pluginEventNode;
}

void WABHalvernModel::setPluginEventNode(const std::shared_ptr<WFKNode> &node)
{
    m_pluginEventNode = node;
}

void WABHalvernModel::updateEventPluginNode()
{
    if (QVariantMap *data = pluginEventNode()->mutableDataMap())
        data->insert(QStringLiteral("Number"), QStringLiteral("0"));
}
