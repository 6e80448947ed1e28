#include "WABComTableView.h"

#include <QCoreApplication>

#include "WTKTableViewDelegate.h"

#include <QMetaObject>

WABComTableView::WABComTableView(QWidget *parent)
    : WABCategoryPanelListView(parent)
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Communications"));
}

QList<WABCategoryPanelRecordPtr> WABComTableView::categoryPanelSelectedRecords() const
{
    return isCompatibleWithCategoryPanel() ? WABCategoryPanelListClient::categoryPanelSelectedRecords()
                                           : QList<WABCategoryPanelRecordPtr>();
}

void WABComTableView::categoryPanelDidChangeRecords()
{
    WABCategoryPanelListClient::categoryPanelDidChangeRecords();
    viewport()->update();
}

void WABComTableView::sendToDelegate(const char *operation, QObject *sender)
{
    auto *target = dynamic_cast<QObject *>(delegate());
    // A delegate without the action lets it drop.
    if (target && target->metaObject()->indexOfMethod(QByteArray(operation) + "(QObject*)") >= 0)
        QMetaObject::invokeMethod(target, operation, Qt::DirectConnection, Q_ARG(QObject *, sender));
}

void WABComTableView::markComWithLabelActivated(QObject *sender) { sendToDelegate("markComWithLabelActivated", sender); }
void WABComTableView::todayActivated(QObject *sender) { sendToDelegate("todayActivated", sender); }
void WABComTableView::openInSeparateWindow(QObject *sender) { sendToDelegate("openInSeparateWindow", sender); }
bool WABComTableView::acceptsPreviewPanelControl(platform::FilePreviewPanel *) const
{
    return true;
}

void WABComTableView::beginPreviewPanelControl(platform::FilePreviewPanel *) {}

void WABComTableView::endPreviewPanelControl(platform::FilePreviewPanel *) {}

void WABComTableView::quicklook(QObject *sender) { sendToDelegate("quicklook", sender); }
void WABComTableView::edit(QObject *sender) { sendToDelegate("edit", sender); }
void WABComTableView::quickEdit(QObject *sender) { sendToDelegate("quickEdit", sender); }
void WABComTableView::delete_(QObject *sender) { sendToDelegate("delete_", sender); }
void WABComTableView::nextYear(QObject *sender) { sendToDelegate("nextYear", sender); }
void WABComTableView::previousYear(QObject *sender) { sendToDelegate("previousYear", sender); }
void WABComTableView::nextMonth(QObject *sender) { sendToDelegate("nextMonth", sender); }
void WABComTableView::previousMonth(QObject *sender) { sendToDelegate("previousMonth", sender); }
void WABComTableView::print(QObject *sender) { sendToDelegate("printRecord", sender); }
