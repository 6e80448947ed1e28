#include "WABLocalSourceModel.h"

#include "platform/foundation/PropertyList.h"

#include <QVariantMap>

WFKNodePtr WABLocalSourceModel::sourceNode(const QString &name, const QString &windowTitle, const QImage &image,
                                           const QString &toolTip, QObject *model, const QString &controllerClass)
{
    return WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), name},
                                                 {QStringLiteral("WindowTitle"), windowTitle},
                                                 {QStringLiteral("Number"), QStringLiteral("0")},
                                                 {QStringLiteral("Image"), image},
                                                 {QStringLiteral("Tooltip"), toolTip},
                                                 {QStringLiteral("Model"), QVariant::fromValue(model)},
                                                 {QStringLiteral("Controller"), controllerClass}});
}

QVariantMap WABLocalSourceModel::defaultSmartGroupsResource(const QString &path, const QString &fallback)
{
    return platform::PropertyList::readFile(path.isEmpty() ? fallback : path).toMap();
}
