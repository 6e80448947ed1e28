#include "WTKSmartListDatasource.h"

#include "WTKSmartListMaker.h"

#include "platform/foundation/Log.h"

WTKSmartListDatasource::WTKSmartListDatasource(const QVariantList &dataArray, QObject *parent)
    : QObject(parent)
    , m_dataArray(dataArray)
{
    setSmartListMaker(std::make_unique<WTKSmartListMaker>(dataArray));
}

WTKSmartListDatasource::~WTKSmartListDatasource() = default;

void WTKSmartListDatasource::setSmartListMaker(std::unique_ptr<WTKSmartListMaker> maker)
{
    m_smartListMaker = std::move(maker);
    if (m_smartListMaker)
        m_smartListMaker->setDatasource(this);
}

void WTKSmartListDatasource::showModalOnWindow(QWidget *window)
{
    if (m_smartListMaker)
        m_smartListMaker->showModalOnWindow(window);
}

void WTKSmartListDatasource::setSmartTitle(const QString &title)
{
    if (m_smartListMaker)
        m_smartListMaker->setSmartTitle(title);
}

QString WTKSmartListDatasource::smartTitle() const
{
    return m_smartListMaker ? m_smartListMaker->smartTitle() : QString();
}

void WTKSmartListDatasource::setSmartListRowWithData(const QVariantList &data, bool anyOrAll)
{
    if (m_smartListMaker)
        m_smartListMaker->setSmartListRowWithData(data, anyOrAll);
}

void WTKSmartListDatasource::rulesSet()
{
    platform::log(QStringLiteral("suclass this method for rules interpretation"));
}

QVariantList WTKSmartListDatasource::interpretSmartDataForEditing(const QVariant &)
{
    return {};
}

bool WTKSmartListDatasource::shouldShowWarningForProperties(const QStringList &)
{
    return false;
}

void WTKSmartListDatasource::setSearchTitle(const QString &)
{
    platform::log(QStringLiteral("setSearchTitle not yet implemented"));
}
