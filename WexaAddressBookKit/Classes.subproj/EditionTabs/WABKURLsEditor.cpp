#include "WABKURLsEditor.h"

#include "WABKEditionTabLogic.h"
#include "WABKStrings.h"

#include "WCKRecord.h"
#include "WTKTableView.h"

#include "platform/addressbook/ABGlobals.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

using namespace platform;

WABKListEditorFamily WABKURLsEditor::family()
{
    WABKListEditorFamily f;
    f.property = kABURLsProperty;
    f.notificationName = QStringLiteral("WABKContactURLsHaveChangedNotification");
    f.pasteboardType = QStringLiteral("WABKInternalURLPboardType");
    f.pasteboardMime = QStringLiteral("application/x-wabk-internal-urls");
    f.columnPrefix = QStringLiteral("URL");
    f.popupLabels = {kABHomePageLabel, kABHomeLabel, kABWorkLabel, kABOtherLabel};
    f.titleOrder = f.popupLabels;
    return f;
}

QString WABKURLsEditor::exampleAddress()
{
    return WABKLocalized(QStringLiteral("http://www.example.com"));
}

WABKURLsEditor::WABKURLsEditor(QObject *parent)
    : WABKLabelledListEditor(family(), parent)
{
    setFilterLabel(QString());
    filterLabelTextFieldIsHidden(true);
    tableView()->viewport()->setAcceptDrops(true);
    tableView()->setAcceptDrops(true);
}

void WABKURLsEditor::loadFromContact(const WCKRecord &contact)
{
    WABKLabelledListEditor::loadFromContact(contact);
    const QString legacy = contact.valueForProperty(kABHomePageProperty).toString();
    WABKSharedMultiValue values = workingValues();
    if (values->count() == 0 && !legacy.isEmpty()) {
        const QString id = values->addValue(legacy, kABHomePageLabel);
        values->setPrimaryIdentifier(id);
        refilter();
        reload();
    }
}

void WABKURLsEditor::saveToContact(WCKRecord &contact)
{
    if (refUID().isEmpty())
        return;
    WABKLabelledListEditor::saveToContact(contact);
    contact.removeValueForProperty(kABHomePageProperty);
}

bool WABKURLsEditor::dropLinks(const QList<QUrl> &urls)
{
    const QStringList addresses = wabkDroppedWebAddresses(urls);
    if (addresses.isEmpty())
        return false;
    WABKSharedMultiValue values = workingValues();
    for (const QString &address : addresses)
        values->addValue(address, kABHomePageLabel);
    refilter();
    reload();
    markEdited();
    return true;
}

bool WABKURLsEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tableView()->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasUrls() && !wabkDroppedWebAddresses(drag->mimeData()->urls()).isEmpty())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasUrls() && dropLinks(drop->mimeData()->urls()))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
    }
    return WABKLabelledListEditor::eventFilter(watched, event);
}

QVariant WABKURLsEditor::newValue() const
{
    return exampleAddress();
}

QString WABKURLsEditor::newRowLabel() const
{
    return kABHomePageLabel;
}
