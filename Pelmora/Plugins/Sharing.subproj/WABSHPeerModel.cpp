#include "WABSHPeerModel.h"

#include "WABSHCategoryController.h"

#include "WFKNode.h"

#include "platform/foundation/UserDefaults.h"

#include <QHash>

WABSHPeerModel::WABSHPeerModel(const QString &nodeName, const QImage &nodeImage, const QString &controllerName, QObject *parent)
    : QObject(parent)
    , m_nodeName(nodeName)
    , m_nodeImage(nodeImage)
    , m_controllerName(controllerName)
{
    const QDateTime now = QDateTime::currentDateTime();
    m_lastCalendarDate = now;
    m_lastMonthCalendarDate = now;
    m_lastWeekCalendarDate = now;
}

WABSHPeerModel::~WABSHPeerModel() = default;

WABSHCategoryController *WABSHPeerModel::categoryController()
{
    if (!m_categoryController)
        m_categoryController = new WABSHCategoryController(this);
    return m_categoryController;
}

std::shared_ptr<WFKNode> WABSHPeerModel::pluginNode()
{
    if (!m_pluginNode) {
        m_pluginNode = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), m_nodeName},
            {QStringLiteral("Number"), QStringLiteral("0")}, {QStringLiteral("Image"), m_nodeImage},
            {QStringLiteral("Tooltip"), m_nodeName}, {QStringLiteral("Model"), QVariant::fromValue<QObject *>(this)},
            {QStringLiteral("Controller"), m_controllerName}});
    }
    return m_pluginNode;
}

void WABSHPeerModel::setPluginNode(const std::shared_ptr<WFKNode> &node)
{
    m_pluginNode = node;
}

void WABSHPeerModel::updatePluginNode()
{
    if (QVariantMap *data = pluginNode()->mutableDataMap())
        data->insert(QStringLiteral("Number"), QStringLiteral("0"));
}

void WABSHPeerModel::logCategoryRebuildsWhen(const QString &defaultKey, const QString &logName)
{
    // Each debug default is read by the first model that asks for it.
    static QHash<QString, bool> enabled;
    auto found = enabled.constFind(defaultKey);
    if (found == enabled.cend())
        found = enabled.insert(defaultKey, platform::defaults().boolForKey(defaultKey));
    if (*found)
        categoryController()->setDebugLogName(logName);
}
