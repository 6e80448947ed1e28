#include "WABKSetRowView.h"
#include "WABKStrings.h"

#include "WABKRowArtwork.h"

#include "WTKDetailsView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKSectionEnhancedRowView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>

using WABKDetails::Action;


WABKSetRowView::WABKSetRowView(const WABKSetRowKind &kind, const QRect &frame, QWidget *parent)
    : WTKSetRowView(frame, parent)
    , m_kind(kind)
{
    setCanBeEdited(true);
}

WABKSetRowView::~WABKSetRowView()
{
    stopObserving();
}

// ---- binding

void WABKSetRowView::bind(const QString &binding, const WCKPersonPtr &person, const QString &keyPath)
{
    if (binding != m_kind.binding)
        return;
    stopObserving();
    m_person = person;
    m_keyPath = keyPath.isEmpty() ? m_kind.property : keyPath;
    observe();
}

void WABKSetRowView::unbind(const QString &binding)
{
    if (binding == m_kind.binding) {
        stopObserving();
        m_person.reset();
        m_list = platform::ABMutableMultiValue();
        removeGeneratedRows();
    }
    if (WTKRowView *header = titleView())
        header->hide();
}

void WABKSetRowView::observe()
{
    if (!m_person)
        return;
    QPointer<WABKSetRowView> self(this);
    m_observer = m_person->addChangeObserver([self](const QString &changed, bool prior) {
        if (prior || !self || self->m_writing || !self->observesKey(changed))
            return;
        // Rebuilt on the group's own thread, after the change is complete.
        QMetaObject::invokeMethod(self.data(), [self] {
            if (self)
                self->observedChange();
        }, Qt::QueuedConnection);
    });
}

bool WABKSetRowView::observesKey(const QString &key) const
{
    return key == m_keyPath || key == WCKPerson::keyForProperty(m_keyPath);
}

void WABKSetRowView::stopObserving()
{
    if (m_person && m_observer)
        m_person->removeChangeObserver(m_observer);
    m_observer = 0;
}

void WABKSetRowView::readBoundValue()
{
    const QVariant value = m_person ? m_person->valueForProperty(m_keyPath) : QVariant();
    const std::optional<platform::ABMultiValue> mv = platform::ABMultiValue::fromVariant(value);
    m_list = mv ? mv->mutableCopy() : platform::ABMutableMultiValue();
}

void WABKSetRowView::writeBack()
{
    if (!m_person)
        return;
    m_writing = true;
    m_person->setValueForProperty(m_list.toVariant(), m_keyPath);
    m_writing = false;
    Q_EMIT multiValueWritten();
}

void WABKSetRowView::refreshView()
{
    readBoundValue();
    buildRollOverRows();
}

// ---- rows

QList<WABKRolloverLabelEditableRowView *> WABKSetRowView::entryRows() const
{
    QList<WABKRolloverLabelEditableRowView *> rows;
    for (WTKRowView *row : internalSubviews()) {
        if (auto *entry = qobject_cast<WABKRolloverLabelEditableRowView *>(row))
            rows.append(entry);
    }
    return rows;
}

WTKSectionEnhancedRowView *WABKSetRowView::sectionRow() const
{
    return qobject_cast<WTKSectionEnhancedRowView *>(titleView());
}

WABKRolloverLabelEditableRowView *WABKSetRowView::makeEntryRow()
{
    return new WABKRolloverLabelEditableRowView(QRect(0, 0, qMax(width(), 200), 20));
}

QString WABKSetRowView::displayText(const QVariant &value) const
{
    return value.toString();
}

QString WABKSetRowView::plainText(int index) const
{
    return m_list.valueAtIndex(index).toString();
}

void WABKSetRowView::fillEntryRow(WABKRolloverLabelEditableRowView *row, int index)
{
    const QVariant value = m_list.valueAtIndex(index);
    row->setLabel(m_list.labelAtIndex(index));
    row->setValueText(displayText(value));
    row->setEditText(value.toString());
    row->setPrimary(!m_list.primaryIdentifier().isEmpty()
                    && m_list.identifierAtIndex(index) == m_list.primaryIdentifier());
}

void WABKSetRowView::rebuildLabels()
{
    const QStringList stored = m_kind.usesLabelSource && m_labelSource
                                   ? m_labelSource->labelsForProperty(m_kind.property)
                                   : QStringList();
    // The labels in use join in the order of the reordered list (the
    // reverse of the screen's), as the entries are read from it.
    const QList<int> shown = shownOrder();
    QStringList used;
    used.reserve(shown.size());
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        used.append(m_list.labelAtIndex(*it));
    m_labels = WABKDetails::offeredLabels(m_kind.defaultLabels, used, stored);
}

QList<int> WABKSetRowView::shownOrder() const
{
    return WABKDetails::displayOrder(m_list, m_rearrange ? m_kind.ordering : WABKDetails::Ordering::None);
}

void WABKSetRowView::placeRowsInOrder(const QList<WABKRolloverLabelEditableRowView *> &rows)
{
    // The rows follow the group in the inspector in screen order.
    QWidget *inspector = parentWidget();
    for (WABKRolloverLabelEditableRowView *row : rows) {
        if (inspector && row->parentWidget() != inspector)
            row->setParent(inspector);
    }
    if (!inspector)
        return;
    QWidget *next = nullptr;
    const QObjectList siblings = inspector->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        auto *w = qobject_cast<QWidget *>(siblings[i]);
        if (w && !rows.contains(w)) {
            next = w;
            break;
        }
    }
    // An inspector's layout shows each row once it is in its place.
    const bool laidOut = qobject_cast<WTKDetailsView *>(inspector);
    for (WABKRolloverLabelEditableRowView *row : rows) {
        dropRepaintsOutOfSight(row);
        if (next)
            row->stackUnder(next);
        else
            row->raise();
        if (!laidOut)
            row->show();
    }
}

WABKRolloverLabelEditableRowView *WABKSetRowView::prepareEntryRow(WABKRolloverLabelEditableRowView *row, int index)
{
    row->setDelegate(this);
    row->setTag(index);
    row->setOfferedLabels(m_labels);
    row->setAddButtonToolTip(WABKLocalized(m_kind.addTip));
    row->setRemoveButtonToolTip(WABKLocalized(m_kind.removeTip));
    row->setRadioButtonToolTip(WABKLocalized(m_kind.primaryTip));
    row->setPlaceholder(WABKLocalized(m_kind.placeholder));
    return row;
}

void WABKSetRowView::buildRollOverRows()
{
    const RowsChanging changing(parentWidget());
    removeGeneratedRows();
    rebuildLabels();
    QList<int> order = shownOrder();
    if (m_kind.primaryOnTop) {
        const int primary = m_list.indexForIdentifier(m_list.primaryIdentifier());
        if (primary >= 0 && order.removeOne(primary))
            order.prepend(primary);
    }
    QList<WABKRolloverLabelEditableRowView *> rows;
    for (int index : order) {
        WABKRolloverLabelEditableRowView *row = prepareEntryRow(makeEntryRow(), index);
        fillEntryRow(row, index);
        rows.append(row);
        m_internalSubviews.append(row);
    }
    placeRowsInOrder(rows);
    for (WABKRolloverLabelEditableRowView *row : rows) {
        if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
            row->setMaxWidth(inspector->width());
        row->setEdited(m_edited);
        row->setReadOnly(m_readOnly);
    }
    if (WTKSectionEnhancedRowView *header = sectionRow()) {
        header->setDelegate(this);
        if (rows.isEmpty()) {
            header->setExpanded(false);
            header->showAddButton();
        } else {
            header->setExpanded(true);
            header->hideAddButton();
        }
    }
    relayout();
}

void WABKSetRowView::relayout()
{
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
}

void WABKSetRowView::resetDetailsKeyViews()
{
    if (auto *details = qobject_cast<WTKDetailsView *>(detailsView()))
        details->resetKeyViews();
}

void WABKSetRowView::setEdited(bool flag)
{
    m_edited = flag;
    if (WTKSectionEnhancedRowView *header = sectionRow()) {
        // Out of edit mode a collapsed group keeps telling how many entries it hides.
        const QList<WABKRolloverLabelEditableRowView *> rows = entryRows();
        const bool collapsed = !flag && !rows.isEmpty() && !rows.constLast()->expanded();
        header->titleButton()->setTitle(collapsed ? QStringLiteral("%1 (%2)").arg(currentTitle()).arg(rows.size())
                                                  : currentTitle());
        header->setHidden(!flag && m_list.isEmpty());
    }
}

void WABKSetRowView::collapseRowView()
{
    const QList<WABKRolloverLabelEditableRowView *> rows = entryRows();
    for (WABKRolloverLabelEditableRowView *row : rows)
        row->setExpanded(false);
    if (WTKSectionEnhancedRowView *header = sectionRow())
        header->titleButton()->setTitle(
            QStringLiteral("%1 (%2)").arg(currentTitle()).arg(rows.size()));
    relayout();
}

void WABKSetRowView::expandRowView()
{
    for (WABKRolloverLabelEditableRowView *row : entryRows())
        row->setExpanded(true);
    if (WTKSectionEnhancedRowView *header = sectionRow())
        header->titleButton()->setTitle(currentTitle());
    relayout();
}

bool WABKSetRowView::canBeHidden() const
{
    return entryRows().isEmpty();
}

void WABKSetRowView::setMaxWidth(qreal width)
{
    WTKSetRowView::setMaxWidth(width);
}

void WABKSetRowView::setReadOnly(bool flag)
{
    m_readOnly = flag;
    for (WABKRolloverLabelEditableRowView *row : entryRows())
        row->setReadOnly(flag);
}

QWidget *WABKSetRowView::resetKeyViewsWithView(QWidget *view)
{
    const QList<WABKRolloverLabelEditableRowView *> rows = entryRows();
    if (rows.isEmpty()) {
        WTKSectionEnhancedRowView *header = sectionRow();
        if (!header)
            return view;
        if (view)
            QWidget::setTabOrder(view, header->rightControl() ? header->rightControl() : header);
        return header->rightControl() ? header->rightControl() : header;
    }
    QWidget *current = view;
    for (WABKRolloverLabelEditableRowView *row : rows)
        current = row->chainKeyViews(current);
    return current;
}

// ---- adding, removing, primary, values

void WABKSetRowView::createRowViewFromRowView(QWidget *sender)
{
    if (m_readOnly)
        return;
    auto *entry = qobject_cast<WABKRolloverLabelEditableRowView *>(sender);
    const bool fromEntry = entry && entryRows().contains(entry);
    const QString label = m_kind.newLabel;
    if (fromEntry)
        m_list.insertValue(newValue(), label, entry->tag());
    else
        m_list.addValue(newValue(), label);
    const int index = fromEntry ? entry->tag() : m_list.count() - 1;
    if (m_list.valueAtIndex(index).isNull() && !newValue().isNull())
        return;
    writeBack();

    // The new row goes directly below the one asking (or under the header);
    // the others are renumbered to their stored positions.
    const QString newId = m_list.identifierAtIndex(index);
    QList<WABKRolloverLabelEditableRowView *> rows = entryRows();
    for (WABKRolloverLabelEditableRowView *row : rows) {
        if (row->tag() >= index)
            row->setTag(row->tag() + 1);
        row->updateRowView();
    }
    rebuildLabels();
    WABKRolloverLabelEditableRowView *row = prepareEntryRow(makeEntryRow(), index);
    fillEntryRow(row, index);
    // From the header the first entry shows as primary; the stored primary
    // stays as it is.
    row->setPrimary(!fromEntry && rows.isEmpty() ? true : m_list.primaryIdentifier() == newId && !fromEntry);
    const qsizetype at = fromEntry ? rows.indexOf(entry) + 1 : rows.size();
    rows.insert(at, row);
    m_internalSubviews.clear();
    for (WABKRolloverLabelEditableRowView *r : rows)
        m_internalSubviews.append(r);
    placeRowsInOrder(rows);
    row->setMaxWidth(sender ? sender->width() : width());
    row->setEdited(true);
    row->updateRowView();
    if (WTKSectionEnhancedRowView *header = sectionRow()) {
        header->setExpanded(true);
        header->hideAddButton();
    }
    relayout();
    QPointer<WABKRolloverLabelEditableRowView> focus(row);
    QTimer::singleShot(100, this, [focus] {
        if (!focus)
            return;
        QWidget *control = focus->newRowFocusControl();
        (control && control->isVisible() ? control : focus.data())->setFocus();
    });
    resetDetailsKeyViews();
}

void WABKSetRowView::deleteRowViewFromRowView(WABKRolloverLabelEditableRowView *row)
{
    if (m_readOnly || !row || !entryRows().contains(row))
        return;
    const int index = row->tag();
    const bool wasPrimary = m_list.identifierAtIndex(index) == m_list.primaryIdentifier();
    m_list.removeValueAndLabelAtIndex(index);
    for (WABKRolloverLabelEditableRowView *other : entryRows()) {
        if (other->tag() > index)
            other->setTag(other->tag() - 1);
        other->updateRowView();
    }
    m_internalSubviews.removeAll(row);
    retireGeneratedRow(row);
    if (!m_list.isEmpty()) {
        if (wasPrimary) {
            m_list.setPrimaryIdentifier(m_list.identifierAtIndex(0));
            for (WABKRolloverLabelEditableRowView *other : entryRows())
                other->setPrimary(other->tag() == 0);
        }
        if (WTKSectionEnhancedRowView *header = sectionRow())
            header->hideAddButton();
    } else if (WTKSectionEnhancedRowView *header = sectionRow()) {
        header->showAddButton();
    }
    writeBack();
    relayout();
    resetDetailsKeyViews();
}

void WABKSetRowView::setAsPrimaryRowViewFromRowView(WABKRolloverLabelEditableRowView *row)
{
    if (m_readOnly || !row)
        return;
    for (WABKRolloverLabelEditableRowView *other : entryRows())
        other->setPrimary(other == row);
    m_list.setPrimaryIdentifier(m_list.identifierAtIndex(row->tag()));
    writeBack();
}

bool WABKSetRowView::checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    Q_UNUSED(row);
    return !value.toString().isEmpty();
}

bool WABKSetRowView::shouldUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    Q_UNUSED(value);
    Q_UNUSED(row);
    return true;
}

void WABKSetRowView::updateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    if (!row || row->tag() < 0 || row->tag() >= m_list.count())
        return;
    if (m_list.valueAtIndex(row->tag()) == value)
        return;
    m_list.replaceValueAtIndex(row->tag(), value);
    row->setValueText(displayText(value));
    writeBack();
}

void WABKSetRowView::updateLabel(const QString &label, WABKRolloverLabelEditableRowView *row, bool save)
{
    if (!row || row->tag() < 0 || row->tag() >= m_list.count())
        return;
    m_list.replaceLabelAtIndex(row->tag(), label);
    if (save && m_labelSource && m_kind.savesToLabelSource)
        m_labelSource->addLabel(label, m_kind.property);
    writeBack();
}

void WABKSetRowView::updateMenusWithLabel(const QString &label)
{
    if (m_labels.contains(label))
        return;
    m_labels.append(label);
    for (WABKRolloverLabelEditableRowView *row : entryRows()) {
        const QString current = row->label();
        row->setOfferedLabels(m_labels);
        row->setLabel(current);
    }
}

// ---- actions

QList<QPair<QString, Action>> WABKSetRowView::menuItems() const
{
    // Two items, no separator: their positions are the values of the
    // group's action index (0 large type, 1 copy).
    return {{QStringLiteral("Large Type"), Action::LargeType},
            {QStringLiteral("Copy Value into Clipboard"), Action::Copy}};
}

Action WABKSetRowView::actionForIndex(qint64 index) const
{
    Q_UNUSED(index);
    return Action::None;
}

QMenu *WABKSetRowView::submenuForAction(Action action)
{
    Q_UNUSED(action);
    return nullptr;
}

void WABKSetRowView::launchAction(WABKRolloverLabelEditableRowView *row)
{
    if (!row)
        return;
    m_clickedIndex = row->tag();
    if (m_kind.actionDefault.isEmpty()) {
        buildMenu(row, row->mapToGlobal(row->rect().bottomLeft()));
        return;
    }
    const qint64 index = platform::UserDefaults::standardUserDefaults().integerForKey(m_kind.actionDefault);
    runAction(actionForIndex(index), row->tag());
}

bool WABKSetRowView::isActionAvailable(Action action) const
{
    return action != Action::MountIDisk;
}

QIcon WABKSetRowView::iconForAction(Action) const
{
    return {};
}

QMenu *WABKSetRowView::actionMenu(int index)
{
    m_clickedIndex = index;
    if (!m_menu) {
        m_menu = new QMenu(this);
        QFont f = m_menu->font();
        f.setPixelSize(11);
        m_menu->setFont(f);
    }
    m_menu->clear();
    for (const auto &[title, action] : menuItems()) {
        if (title.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        QAction *item = m_menu->addAction(WABKLocalized(title));
        item->setData(int(action));
        if (QMenu *submenu = submenuForAction(action)) {
            item->setMenu(submenu);
            continue;
        }
        item->setEnabled(isActionAvailable(action));
        if (const QIcon icon = iconForAction(action); !icon.isNull())
            item->setIcon(icon);
        const Action chosen = action;
        connect(item, &QAction::triggered, this, [this, chosen] { runAction(chosen, int(m_clickedIndex)); });
    }
    return m_menu;
}

void WABKSetRowView::buildMenu(WABKRolloverLabelEditableRowView *row, const QPoint &globalPos)
{
    if (!row)
        return;
    actionMenu(row->tag())->popup(globalPos);
}

void WABKSetRowView::displayLargeType(const QString &text)
{
    if (QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactController")))
        QMetaObject::invokeMethod(controller, "displayText", Qt::DirectConnection, Q_ARG(QString, text));
}

void WABKSetRowView::copyToClipboard(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

void WABKSetRowView::runAction(Action action, int index)
{
    if (index < 0 || index >= m_list.count())
        return;
    m_clickedIndex = index;
    // An entry without a value (or, for a web page, without a valid
    // address) gives nothing to show or copy.
    const QString text = action == Action::LargeType || action == Action::Copy ? plainText(index) : QString();
    switch (action) {
    case Action::LargeType:
        if (!text.isEmpty())
            displayLargeType(text);
        break;
    case Action::Copy:
        if (!text.isEmpty())
            copyToClipboard(text);
        break;
    default:
        break;
    }
}
