#include "WABCategoryPanelListClient.h"

#include "WABCategoryPanelController.h"

QList<WABCategoryPanelRecordPtr> WABCategoryPanelListClient::categoryPanelSelectedRecords() const
{
    QObject *responder = panelResponder();
    for (WABCategoryPanelResponderDelegate *asked : {panelDelegate(), panelDataSource()}) {
        if (!asked)
            continue;
        const QList<WABCategoryPanelRecordPtr> records = asked->categoryPanelRecordsForResponder(responder);
        if (!records.isEmpty())
            return records;
    }
    return {};
}

void WABCategoryPanelListClient::categoryPanelDidChangeRecords()
{
    QObject *responder = panelResponder();
    for (WABCategoryPanelResponderDelegate *asked : {panelDelegate(), panelDataSource()}) {
        if (asked) {
            asked->categoryPanelDidChangeRecordsOfResponder(responder);
            return;
        }
    }
}

bool WABCategoryPanelListClient::isCompatibleWithCategoryPanel() const
{
    QObject *responder = panelResponder();
    for (WABCategoryPanelResponderDelegate *asked : {panelDelegate(), panelDataSource()}) {
        if (!asked)
            continue;
        if (const std::optional<bool> answer = asked->responderIsCompatibleWithCategoryPanel(responder))
            return *answer;
    }
    return true;
}

void WABCategoryPanelListClient::listDidGainFocus(QObject *list)
{
    WABCategoryPanelController::sharedInstance()->followResponder(list);
}

void WABCategoryPanelListClient::listDidLoseFocus(Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    WABCategoryPanelController::sharedInstance()->reloadWithSelectedObjectsFromResponder(nullptr);
}
