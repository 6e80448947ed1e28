#include "WTKSetRowView.h"

#include "WTKARTextField.h"
#include "WTKDetailsView.h"
#include "WTKDetailRowSupport.h"
#include "WTKMarkerRows.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Binder.h"

#include <QApplication>
#include <QLabel>

#include <utility>

WTKSetRowView::WTKSetRowView(const QRect &frame, QWidget *parent)
    : WTKRowView(frame, parent)
{
}

WTKSetRowView::~WTKSetRowView()
{
    // The rows go with their set row, deleted here: their window may be
    // going too, so they are not moved anywhere first.
    const QList<QPointer<WTKRowView>> rows = std::exchange(m_internalSubviews, {});
    for (const QPointer<WTKRowView> &row : rows)
        delete row.data();
}

void WTKSetRowView::bind(const QString &binding, const QVariant &container, const QString &keyPath)
{
    if (binding != QLatin1String("multivalues")) {
        update();
        return;
    }
    m_container = container;
    m_keyPath = keyPath;
    platform::Binder::Options options;
    options.readOnly = true;
    platform::Binder::bind(this, "multivalues", container, keyPath, options);
    update();
}

void WTKSetRowView::unbind(const QString &binding)
{
    if (binding == QLatin1String("multivalues")) {
        platform::Binder::unbind(this, "multivalues");
        m_container = QVariant();
        m_keyPath.clear();
    }
    update();
    if (m_titleView)
        m_titleView->hide();
}

QVariantList WTKSetRowView::multivalues() const
{
    return platform::valueForKeyPath(m_container, m_keyPath).toList();
}

QList<WTKRowView *> WTKSetRowView::internalSubviews() const
{
    QList<WTKRowView *> rows;
    for (const QPointer<WTKRowView> &row : m_internalSubviews) {
        if (row)
            rows.append(row);
    }
    return rows;
}

bool WTKSetRowView::canBeHidden() const
{
    return WTKRowView::canBeHidden() || internalSubviews().isEmpty();
}

void WTKSetRowView::setMustBeHidden(bool flag)
{
    WTKRowView::setMustBeHidden(flag);
    if (m_titleView)
        m_titleView->setMustBeHidden(flag);
    for (WTKRowView *row : internalSubviews())
        row->setMustBeHidden(flag);
}

void WTKSetRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
}

void WTKSetRowView::setMultivaluesFromBinding(const QVariantList &values)
{
    setOldMultivalues(values);
    buildRollOverRows();
}

void WTKSetRowView::refreshView()
{
    buildRollOverRows();
}

namespace {

// The hidden holder of the rows a set row takes out of the inspector, made
// on first use.
QWidget *retiredRowsHolder(QWidget *inspector)
{
    static const QString kHolderName = QStringLiteral("wtk-retired-rows");
    auto *holder = inspector->findChild<QWidget *>(kHolderName, Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QWidget(inspector);
        holder->setObjectName(kHolderName);
        holder->hide();
    }
    return holder;
}

// A widget that leaves its window has the window's whole focus chain walked,
// so taking a card's thousands of rows out one by one cost their number
// times the window's widgets. Moved into a hidden holder inside the same
// window, a row leaves the inspector's rows at once and its window not at
// all, until it is deleted.
void retire(WTKRowView *row, QWidget *holder)
{
    row->hide();
    if (holder)
        row->setParent(holder);
    row->deleteLater();
}

// Whether no part of the widget is inside its window: clipped away by an
// ancestor (the inspector's scroll view).
bool outOfSight(const QWidget *widget)
{
    QRect r = widget->rect();
    for (const QWidget *w = widget; w && !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        r.translate(w->pos());
        r &= w->parentWidget()->rect();
        if (r.isEmpty())
            return true;
    }
    return false;
}

// A widget shown asks the event loop for a repaint of its own; the window
// then paints what was asked widget by widget, each against every sibling
// above it, so thousands of rows shown at once cost their number squared
// even where nothing of them shows. The request of a widget out of sight is
// dropped: it is painted when scrolled or moved into sight.
class OutOfSightRepaints : public QObject
{
public:
    static OutOfSightRepaints *instance()
    {
        static OutOfSightRepaints *filter = new OutOfSightRepaints(qApp);
        return filter;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::UpdateLater && watched->isWidgetType()
            && outOfSight(static_cast<QWidget *>(watched));
    }

private:
    using QObject::QObject;
};

} // namespace

void WTKSetRowView::dropRepaintsOutOfSight(QWidget *row)
{
    OutOfSightRepaints *filter = OutOfSightRepaints::instance();
    row->installEventFilter(filter);
    for (QWidget *inside : row->findChildren<QWidget *>())
        inside->installEventFilter(filter);
}

WTKSetRowView::RowsChanging::RowsChanging(QWidget *inspector)
{
    // A change inside another leaves the inspector to the outer one; a
    // field being edited in the inspector keeps its focus.
    if (inspector && inspector->isVisible() && !inspector->isAncestorOf(QApplication::focusWidget())) {
        m_inspector = inspector;
        inspector->hide();
    }
}

WTKSetRowView::RowsChanging::~RowsChanging()
{
    if (m_inspector)
        m_inspector->show();
}

void WTKSetRowView::removeGeneratedRows()
{
    const RowsChanging changing(parentWidget());
    // The holder is looked up once: a lookup per row scans the inspector's
    // children each time.
    QWidget *holder = nullptr;
    for (const QPointer<WTKRowView> &row : std::as_const(m_internalSubviews)) {
        if (!row)
            continue;
        QWidget *inspector = row->parentWidget();
        if (inspector && (!holder || holder->parentWidget() != inspector))
            holder = retiredRowsHolder(inspector);
        retire(row, inspector ? holder : nullptr);
    }
    m_internalSubviews.clear();
}

void WTKSetRowView::retireGeneratedRow(WTKRowView *row)
{
    QWidget *inspector = row->parentWidget();
    retire(row, inspector ? retiredRowsHolder(inspector) : nullptr);
}

void WTKSetRowView::insertGeneratedRow(WTKRowView *row)
{
    QWidget *inspector = parentWidget();
    if (!inspector) {
        m_internalSubviews.append(row);
        return;
    }
    // The sibling that followed the set row and its rows so far.
    QWidget *last = m_internalSubviews.isEmpty() ? this : m_internalSubviews.last().data();
    QWidget *next = nullptr;
    const QObjectList siblings = inspector->children();
    const qsizetype at = siblings.indexOf(last);
    for (qsizetype i = at + 1; i < siblings.size(); ++i) {
        if (auto *w = qobject_cast<QWidget *>(siblings[i])) {
            next = w;
            break;
        }
    }
    row->setParent(inspector);
    if (next)
        row->stackUnder(next);
    dropRepaintsOutOfSight(row);
    // An inspector's layout shows the row once it is in its place.
    if (!qobject_cast<WTKDetailsView *>(inspector))
        row->show();
    m_internalSubviews.append(row);
}

void WTKSetRowView::fillRow(WTKLabelAndMarkerRowView *row, const QVariant &element)
{
    const QVariant label = platform::valueForKey(element, QStringLiteral("label"));
    row->label()->setText(label.isValid() && !label.isNull() ? label.toString()
                                                             : WTKDetailRows::localized(QStringLiteral("no label")));
    WTKARTextField *field = row->valueField();
    const QVariant value = platform::valueForKey(element, QStringLiteral("value"));
    // The field being edited keeps what is typed in it.
    if (field->hasFocus() && field->text() == value.toString())
        return;
    if (element.canConvert<QObject *>() && element.value<QObject *>())
        platform::Binder::bind(field, "objectValue", element, QStringLiteral("value"));
    else
        field->setObjectValue(value.isValid() ? value : QVariant(QString()));
}

void WTKSetRowView::buildRollOverRows()
{
    const RowsChanging changing(parentWidget());
    const QVariantList &values = m_oldMultivalues;
    const QList<WTKRowView *> existing = internalSubviews();
    bool inPlace = existing.size() == values.size() && !values.isEmpty();
    for (WTKRowView *row : existing)
        inPlace = inPlace && qobject_cast<WTKLabelAndMarkerRowView *>(row);
    if (inPlace) {
        for (qsizetype i = 0; i < values.size(); ++i)
            fillRow(static_cast<WTKLabelAndMarkerRowView *>(existing[i]), values[i]);
    } else {
        removeGeneratedRows();
        const int W = width();
        for (const QVariant &element : values) {
            auto *row = new WTKLabelAndMarkerRowView(QRect(0, 0, W, 20));
            row->valueField()->setExampleString(WTKDetailRows::localized(QStringLiteral("no value")));
            fillRow(row, element);
            insertGeneratedRow(row);
        }
    }
    if (m_titleView)
        m_titleView->setHidden(values.isEmpty());
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget())) {
        for (WTKRowView *row : internalSubviews())
            row->setMaxWidth(inspector->width());
        inspector->adjustSubviews();
    }
}
