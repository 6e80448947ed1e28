#include "WABKURLsEditor.h"

#include "WABKEditionTabLogic.h"
#include "WABKStrings.h"
#include "WABTableView.h"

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
    // The tab's own list: no change notification, no pasteboard.
    f.columnPrefix = QStringLiteral("URL");
    f.popupLabels = {kABHomePageLabel, kABHomeLabel, kABWorkLabel, kABOtherLabel};
    f.titleOrder = f.popupLabels;
    f.typedTitlesNameBuiltInLabels = false;
    f.untickClearsStoredPrimary = true;
    f.marksEditedWhenEditingBegins = true;
    f.removeWaitsForTheEdit = true;
    f.editMenuDeletesSelection = true;
    f.addToolTip = WABKLocalized(QStringLiteral("Add an URL"));
    f.removeToolTip = WABKLocalized(QStringLiteral("Remove an URL"));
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
    setPulseTableView(false);
    tableView()->viewport()->setAcceptDrops(true);
    tableView()->setAcceptDrops(true);
}

void WABKURLsEditor::loadFromContact(const WCKRecord &contact)
{
    WABKLabelledListEditor::loadFromContact(contact);
    const QString legacy = contact.valueForProperty(kABHomePageProperty).toString();
    WABKSharedMultiValue values = workingValues();
    // Without web addresses the first row, the legacy home page or the
    // first one added or dropped, is the primary one.
    m_firstRowIsPrimary = values->count() == 0;
    if (values->count() == 0 && !legacy.isEmpty()) {
        values->addValue(legacy, kABHomePageLabel);
        markFirstRowPrimary();
        refilter();
        reload();
    }
}

void WABKURLsEditor::markFirstRowPrimary()
{
    WABKSharedMultiValue values = workingValues();
    if (!m_firstRowIsPrimary || values->count() == 0)
        return;
    m_firstRowIsPrimary = false;
    values->setPrimaryIdentifier(values->identifierAtIndex(0));
}

void WABKURLsEditor::clearValues()
{
    m_firstRowIsPrimary = false;
    WABKLabelledListEditor::clearValues();
}

void WABKURLsEditor::add()
{
    const bool first = m_firstRowIsPrimary;
    WABKLabelledListEditor::add();
    if (first) {
        markFirstRowPrimary();
        // The editing row shows its mark at once.
        tableView()->viewport()->update();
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
    // File links and empty ones are skipped; a drop left with nothing to
    // add is refused rather than reported as taken.
    const QStringList addresses = wabkDroppedWebAddresses(urls);
    if (addresses.isEmpty())
        return false;
    for (const QString &address : addresses)
        appendValue(address, kABHomePageLabel);
    markFirstRowPrimary();
    refilter();
    reload();
    markEdited();
    return true;
}

bool WABKURLsEditor::isDropBetweenRows(QPoint pos) const
{
    const QModelIndex index = tableView()->indexAt(pos);
    if (!index.isValid())
        return true;
    const QRect row = tableView()->visualRect(index);
    return WABTableView::isBetweenRows(row.height(), pos.y() - row.top());
}

bool WABKURLsEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tableView()->viewport()) {
        // Links go between rows (they are added at the end); a drop on a
        // row is refused.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasUrls() && !wabkDroppedWebAddresses(drag->mimeData()->urls()).isEmpty()
                && (event->type() == QEvent::DragEnter || isDropBetweenRows(drag->position().toPoint()))) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            }
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasUrls() && isDropBetweenRows(drop->position().toPoint())
                && dropLinks(drop->mimeData()->urls())) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
            }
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
