#include "WCMKComSetRowView.h"

#include "WCMKConstants.h"
#include "WCMKDetailsView.h"
#include "WTKButtonCellBase.h"
#include "WTKDetailsView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKSectionEnhancedRowView.h"

#include "platform/ui/ArrayController.h"

#include <QMenu>

QStringList wcmkSetRowLabels(int count)
{
    QStringList labels;
    const QString format = WCMKLocalized(QStringLiteral("%d"));
    for (int i = 1; i <= count; ++i)
        labels.append(QString(format).replace(QLatin1String("%d"), QString::number(i)));
    return labels;
}

QString wcmkCountedTitle(const QString &title, int count)
{
    return WCMKLocalized(QStringLiteral("%@ (%d)"))
        .replace(QLatin1String("%@"), title)
        .replace(QLatin1String("%d"), QString::number(count));
}

QString wcmkCollapsedTitle(const QString &title, int count)
{
    return count == 0 ? title : wcmkCountedTitle(title, count);
}

WCMKComSetRowView::WCMKComSetRowView(const QRect &frame, QWidget *parent)
    : WTKSetRowView(frame, parent)
{
}

void WCMKComSetRowView::bindValues(const QString &binding, const QVariant &container, const QString &keyPath)
{
    if (binding == bindingName())
        bind(QStringLiteral("multivalues"), container, keyPath);
}

void WCMKComSetRowView::unbindValues(const QString &binding)
{
    if (binding != bindingName()) {
        // Another name has nothing of this row's to stop (its own list stays
        // bound, whatever the name); the base still redisplays and hides the
        // section row.
        unbind(QString());
        return;
    }
    unbind(QStringLiteral("multivalues"));
    removeGeneratedRows();
}

QStringList WCMKComSetRowView::valueTitles() const
{
    QStringList titles;
    for (WTKRowView *row : internalSubviews())
        if (auto *rollover = qobject_cast<WTKRolloverLabelRowView *>(row))
            titles.append(rollover->valueButton()->text());
    return titles;
}

QStringList WCMKComSetRowView::rowLabels() const
{
    QStringList labels;
    for (WTKRowView *row : internalSubviews())
        if (auto *rollover = qobject_cast<WTKRolloverLabelRowView *>(row))
            labels.append(rollover->labelButton()->title());
    return labels;
}

void WCMKComSetRowView::buildRollOverRows()
{
    // Bound through an array controller, the values are those of its one
    // selected object: with none or several there are none, and the rows
    // keep showing what they showed.
    if (auto *controller = qobject_cast<platform::ArrayController *>(multivaluesContainer().value<QObject *>());
        controller && controller->selectedObjects().size() != 1) {
        setOldMultivalues({});
        return;
    }
    removeGeneratedRows();
    auto *section = qobject_cast<WTKSectionEnhancedRowView *>(titleView());
    if (section)
        section->setDelegate(this);
    const QVariantList values = oldMultivalues();
    const QStringList labels = wcmkSetRowLabels(int(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        auto *row = new WTKRolloverLabelRowView(QRect(0, 0, width(), 20));
        row->setExpanded(true);
        row->labelButton()->setTitle(labels[i]);
        row->valueButton()->setTitle(titleForValue(values[i]));
        row->valueButton()->setToolTip(toolTipForValue(values[i]));
        // Both buttons open the value's menu.
        const auto open = [this, i, row] { popUpMenu(i, row->valueButton()); };
        connect(row->labelButton(), &QAbstractButton::clicked, this, open);
        connect(row->valueButton(), &QAbstractButton::clicked, this, open);
        // The rows read 1 to n from the top: insert in value order after this row.
        insertGeneratedRow(row);
    }
    didBuildRows();
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget())) {
        for (WTKRowView *row : internalSubviews())
            row->setMaxWidth(inspector->width());
        inspector->adjustSubviews();
    }
}

void WCMKComSetRowView::refreshView()
{
    setOldMultivalues(multivalues());
    buildRollOverRows();
}

void WCMKComSetRowView::popUpMenu(int index, QWidget *at)
{
    if (QMenu *menu = menuForValue(index)) {
        menu->setFont(WTKButtonCellBase::systemFont(11));
        menu->popup(at->mapToGlobal(QPoint(0, at->height())));
    }
}

void WCMKComSetRowView::setSectionTitle(const QString &title)
{
    if (auto *section = qobject_cast<WTKSectionEnhancedRowView *>(titleView()))
        section->titleButton()->setTitle(title);
}

void WCMKComSetRowView::setEdited(bool flag)
{
    const QList<WTKRowView *> rows = internalSubviews();
    if (flag) {
        if (titleView())
            titleView()->show();
        setSectionTitle(currentTitle());
        return;
    }
    if (rows.isEmpty() && titleView())
        titleView()->hide();
    const bool expanded = !rows.isEmpty() && rows.last()->expanded();
    setSectionTitle(expanded ? currentTitle() : wcmkCollapsedTitle(currentTitle(), int(rows.size())));
}

void WCMKComSetRowView::resetOwnerKeyViews()
{
    if (auto *owner = qobject_cast<WCMKDetailsView *>(detailsView()))
        owner->resetKeyViews();
}

void WCMKComSetRowView::createRowViewFromRowView(WTKSectionEnhancedRowView *)
{
    resetOwnerKeyViews();
}

void WCMKComSetRowView::deleteRowViewFromRowView(WTKSectionEnhancedRowView *)
{
    resetOwnerKeyViews();
}

void WCMKComSetRowView::expandRowView()
{
    for (WTKRowView *row : internalSubviews())
        row->setExpanded(true);
    setSectionTitle(currentTitle());
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
}

void WCMKComSetRowView::collapseRowView()
{
    const QList<WTKRowView *> rows = internalSubviews();
    for (WTKRowView *row : rows)
        row->setExpanded(false);
    // Folded by hand the group always says how many it holds, none too.
    setSectionTitle(wcmkCountedTitle(currentTitle(), int(rows.size())));
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
}
