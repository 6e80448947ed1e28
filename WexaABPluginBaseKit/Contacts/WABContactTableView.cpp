#include "WABContactTableView.h"

#include <QCoreApplication>

#include "WTKTableViewDelegate.h"

#include "platform/ui/ResponderChain.h"

#include <QMetaMethod>


WABContactTableView::WABContactTableView(QWidget *parent) : WABCategoryPanelListView(parent)
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Contacts"));
}
WABContactTableView::~WABContactTableView() = default;

void WABContactTableView::forward(const char *selector, QObject *sender)
{
    if (QObject *target = m_commandTarget ? m_commandTarget.data() : dynamic_cast<QObject *>(dataSource()))
        platform::sendSelector(target, QByteArray(selector), sender);
}

bool WABContactTableView::forwards(const QByteArray &selector) const
{
    const QByteArray name = platform::slotNameForSelector(selector);
    const QMetaObject *meta = &WABContactTableView::staticMetaObject;
    for (int index = meta->methodOffset(); index < meta->methodCount(); ++index)
        if (meta->method(index).name() == name)
            return name != "validateMenuItem";
    return false;
}

bool WABContactTableView::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    QObject *target = m_commandTarget.data();
    if (target && forwards(selector))
        return platform::respondsToSelector(target, selector)
            && (!platform::answersValidateMenuItem(target) || platform::askValidateMenuItem(target, item));
    return WTKTableView::validateMenuItem(item);
}

void WABContactTableView::export_(QObject *sender) { forward("export:", sender); }
void WABContactTableView::exportAll(QObject *sender) { forward("exportAll:", sender); }
void WABContactTableView::print(QObject *sender) { forward("print:", sender); }
void WABContactTableView::edit(QObject *sender) { forward("edit:", sender); }
void WABContactTableView::quickEdit(QObject *sender) { forward("quickEdit:", sender); }
void WABContactTableView::delete_(QObject *sender) { forward("delete:", sender); }
void WABContactTableView::showAsEnterprise(QObject *sender) { forward("showAsEnterprise:", sender); }
void WABContactTableView::showAsPerson(QObject *sender) { forward("showAsPerson:", sender); }
void WABContactTableView::changeRating(QObject *sender) { forward("changeRating:", sender); }
void WABContactTableView::myCard(QObject *sender) { forward("myCard:", sender); }
void WABContactTableView::sendMailTo(QObject *sender) { forward("sendMailTo:", sender); }
void WABContactTableView::mergeDocument(QObject *sender) { forward("mergeDocument:", sender); }
void WABContactTableView::dial(QObject *sender) { forward("dial:", sender); }
void WABContactTableView::fax(QObject *sender) { forward("fax:", sender); }
void WABContactTableView::_largeTypeActivated(QObject *sender) { forward("_largeTypeActivated:", sender); }
void WABContactTableView::sendContactToPaperwell(QObject *sender) { forward("sendContactToPaperwell:", sender); }
void WABContactTableView::showActivities(QObject *sender) { forward("showActivities:", sender); }
void WABContactTableView::markContactWithLabelActivated(QObject *sender)
{
    forward("markContactWithLabelActivated:", sender);
}
void WABContactTableView::openInSeparateWindow(QObject *sender) { forward("openInSeparateWindow:", sender); }
