#include "WABProjectDetailsView.h"

#include "WABBrowserArtwork.h"
#include "WABPluginStrings.h"
#include "WABProjectCustomFieldRowView.h"
#include "WABProjectCustomValueSetRowView.h"
#include "WABProjectLabels.h"
#include "WABProjectOverDueRowView.h"
#include "WABProjectOwnerDetailsView.h"
#include "WABTaskImages.h"
#include "WCLKDetailsAccessors.h"
#include "WCLKPriorityRowView.h"
#include "WFKImageAdditions.h"
#include "WTKARNumericTextFields.h"
#include "WTKARTextField.h"
#include "WTKARTextFieldVariants.h"
#include "WTKChooserRows.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKFieldRows.h"
#include "WTKIdentityImageView.h"
#include "WTKIdentityRowView.h"
#include "WTKDetailRowSupport.h"
#include "WTKLabelDateRowView.h"
#include "WTKLabelRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverRows.h"
#include "WTKScrollView.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSeparatorView.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/FocusChain.h"

#include <QFontMetricsF>
#include <QKeyEvent>

#include <cmath>

namespace {

constexpr qreal kLeftWidth = 82;

// The label of a row built from a calendar property key: the calendar
// library's text when it has one, else the project library's title.
QString propertyLabel(const char *key)
{
    const QString name = QString::fromLatin1(key);
    const QString text = platform::localizedString(name, QStringLiteral("WBRKStrings"));
    if (text != name)
        return text;
    return WABHumanReadableProjectProperty(name == QLatin1String("categories") ? QStringLiteral("category") : name);
}

// The labels' column: kLeftWidth, or as wide as the widest label needs in
// the rows' bold font, so that no label is cut at its left.
qreal leftPartWidth(const QStringList &labels)
{
    const QFontMetricsF metrics(WTKDetailRows::boldDetailsFont());
    qreal widest = 0;
    for (const QString &label : labels)
        widest = qMax(widest, metrics.horizontalAdvance(label));
    return qMax(kLeftWidth, std::ceil(widest) + 4);
}

void flags(WTKRowView *row, int editable, int hideable)
{
    if (editable >= 0)
        row->setCanBeEdited(editable != 0);
    if (hideable >= 0)
        row->setCanBeHidden(hideable != 0);
}

} // namespace

QStringList WABProjectDetailsView::viewKeys()
{
    return {QStringLiteral("overdue"),         QStringLiteral("summary"),    QStringLiteral("dtstamp"),
            QStringLiteral("processEdit"),     QStringLiteral("process"),    QStringLiteral("priority"),
            QStringLiteral("status"),          QStringLiteral("completedDate"), QStringLiteral("category"),
            QStringLiteral("percentComplete"), QStringLiteral("location"),   QStringLiteral("url"),
            QStringLiteral("dtstart"),         QStringLiteral("dtend"),      QStringLiteral("WarningDue"),
            QStringLiteral("customfields"),    QStringLiteral("note")};
}

WABProjectDetailsView::WABProjectDetailsView(const QSize &size, QWidget *parent) : QWidget(parent)
{
    resize(size);
    m_scrollView = new WTKScrollView(this);
    m_scrollView->setGeometry(0, 0, size.width(), size.height());
    m_scrollView->setHorizontalScrollingMode(1);
    m_scrollView->setVerticalScrollingMode(0);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_detailsView = new WABProjectOwnerDetailsView;
    m_detailsView->resize(size.width(), size.height());
    m_scrollView->setWidget(m_detailsView);
    buildRows();
    resetKeyViews();
}

WABProjectDetailsView::~WABProjectDetailsView() = default;

void WABProjectDetailsView::buildRows()
{
    WTKDetailsView *v = m_detailsView;
    const int w = v->width();
    const qreal leftWidth = leftPartWidth(
        {propertyLabel("dtstamp"), WABPluginString("Process"), propertyLabel("priority"),
         propertyLabel("status"), propertyLabel("completedDate"), propertyLabel("categories"),
         propertyLabel("percentComplete"), propertyLabel("location"), propertyLabel("dtstart"),
         propertyLabel("dtend")});

    m_overDueRow = new WABProjectOverDueRowView(QRect(0, 0, w, 24));
    v->addRow(m_overDueRow);
    m_views.insert(QStringLiteral("overdue"), m_overDueRow->rightControl());
    v->addSeparatorView();

    WTKIdentityRowView *identity = v->addIdentityRowView(propertyLabel("summary"), QString());
    flags(identity, 1, -1);
    identity->setLeftControlMustBeHiddenWhenEdited(true);
    // A project without a picture shows where one goes.
    identity->imageView()->setExampleImage(WABBrowserArtwork::dragProjectImage());
    m_views.insert(QStringLiteral("summary"), identity->rightControl());

    WTKLabelRowView *stamp = v->addLabelRowView(propertyLabel("dtstamp"), QString(), leftWidth);
    flags(stamp, 0, 1);
    m_views.insert(QStringLiteral("dtstamp"), stamp->rightControl());
    v->addSeparatorView();

    WTKPopUpButtonRowView *processEdit = v->addPopUpButtonRowView(WABPluginString("Process"), leftWidth);
    flags(processEdit, 1, 1);
    m_views.insert(QStringLiteral("processEdit"), processEdit->rightControl());
    WTKLabelRowView *process = v->addLabelRowView(WABPluginString("Process"), QString(), leftWidth);
    flags(process, 0, -1);
    process->setMustBeHiddenWhenEdited(true);
    m_views.insert(QStringLiteral("process"), process->rightControl());
    v->addSeparatorView();

    // The inspectors' priority row: the slider, and a text naming the priority.
    m_priorityRow = WCLKDetailsAccessors::addPriorityRowView(v, propertyLabel("priority"), leftWidth);
    m_views.insert(QStringLiteral("priority"), m_priorityRow->rightControl());
    WTKPopUpButtonRowView *status = v->addPopUpButtonRowView(propertyLabel("status"), leftWidth);
    m_views.insert(QStringLiteral("status"), status->rightControl());
    WTKLabelDateRowView *completed = v->addLabelDateRowView(propertyLabel("completedDate"), false, leftWidth);
    flags(completed, 1, 1);
    m_views.insert(QStringLiteral("completedDate"), completed);
    v->addSeparatorView();

    WTKPopUpButtonRowView *category = v->addPopUpButtonRowView(propertyLabel("categories"), leftWidth);
    m_views.insert(QStringLiteral("category"), category->rightControl());
    v->addSeparatorView();

    WTKLabelPercentRowView *percent = v->addLabelPercentRowView(propertyLabel("percentComplete"), QString(), leftWidth);
    flags(percent, 1, -1);
    m_views.insert(QStringLiteral("percentComplete"), percent->rightControl());
    WTKLabelAndMarkerRowView *location = v->addLabelAndMarkerRowView(propertyLabel("location"), QString(), leftWidth);
    flags(location, 1, -1);
    m_views.insert(QStringLiteral("location"), location->rightControl());
    WTKRolloverLabelRowView *url = v->addRolloverRowView(propertyLabel("url"), QString(), leftWidth);
    flags(url, 1, 1);
    m_views.insert(QStringLiteral("url"), url->rightControl());
    v->addSeparatorView();

    WTKLabelDateRowView *start = v->addLabelDateRowView(propertyLabel("dtstart"), true, leftWidth);
    flags(start, 1, 1);
    m_views.insert(QStringLiteral("dtstart"), start);
    WTKLabelDateRowView *due = v->addLabelDateRowView(propertyLabel("dtend"), true, leftWidth);
    flags(due, 1, 1);
    m_views.insert(QStringLiteral("dtend"), due);
    if (WTKRollOverButton *marker = due->markerButton()) {
        // A late project's due date is marked with the overdue picture in
        // every state of the marker, not the row's usual arrow; the plain
        // warning sign stands in while the program has none of that name.
        QImage warning = WFKImageAdditions::namedImage(QStringLiteral("overdueProject16.tiff"));
        if (warning.isNull())
            warning = WABTaskImages::alertImage();
        marker->setImage(warning);
        marker->setAlternateImage(warning);
        marker->setRollOverImage(warning);
        m_views.insert(QStringLiteral("WarningDue"), marker);
    }
    v->addSeparatorView();

    WTKSectionEnhancedRowView *section = v->addSectionWithButtonRowView(WABPluginString("Custom Fields"));
    flags(section, 1, -1);
    section->addButton()->setObjectName(QStringLiteral("customFieldsAddButton"));
    m_customFields = new WABProjectCustomValueSetRowView(QRect(0, 0, w, 1));
    v->addRow(m_customFields);
    m_customFields->setSectionRow(section);
    m_customFields->setCurrentTitle(WABPluginString("Custom Fields"));
    m_customFields->setDetailsView(this);
    m_views.insert(QStringLiteral("customfields"), m_customFields);
    v->addSeparatorView()->setShowLine(true);

    WTKNoteRowView *note = v->addNoteView(propertyLabel("note"));
    m_views.insert(QStringLiteral("note"), note->rightControl());
    v->addSeparatorView();
}

QLineEdit *WABProjectDetailsView::priorityTextField() const
{
    return m_priorityRow ? m_priorityRow->priorityTextField() : nullptr;
}

void WABProjectDetailsView::setDelegate(WTKDetailsViewDelegate *delegate)
{
    m_delegate = delegate;
    m_detailsView->setDelegate(delegate);
}

WABProject *WABProjectDetailsView::object() const { return m_detailsView->object(); }
void WABProjectDetailsView::setObject(WABProject *project) { m_detailsView->setObject(project); }
WABProject *WABProjectDetailsView::editedObject() const { return m_detailsView->editedObject(); }
void WABProjectDetailsView::setEditedObject(WABProject *project) { m_detailsView->setEditedObject(project); }
void WABProjectDetailsView::setEdited(bool flag) { m_detailsView->setEdited(flag); }
bool WABProjectDetailsView::isEdited() const { return m_detailsView->isEdited(); }

void WABProjectDetailsView::quickEdit()
{
    if (!m_detailsView->isEdited())
        m_detailsView->setEditedObject(m_detailsView->object());
    m_detailsView->edit();
    if (!m_detailsView->isEdited())
        m_detailsView->setEditedObject(nullptr);
}

QList<QWidget *> WABProjectDetailsView::keyViewChain() const
{
    QList<QWidget *> chain;
    for (const char *key : {"summary", "processEdit", "priority", "status", "category", "percentComplete",
                            "location", "url"}) {
        if (QWidget *view = viewForKey(QString::fromLatin1(key)))
            chain.append(view);
    }
    for (const char *key : {"dtstart", "dtend"}) {
        if (auto *row = qobject_cast<WTKLabelDateRowView *>(viewForKey(QString::fromLatin1(key)))) {
            for (QWidget *field : row->dateFieldsInOrder())
                chain.append(field);
        }
    }
    // Each field: its label pop-up, its value, then its add and remove
    // buttons (the pop-up and the buttons show only while editing; the
    // focus passes over what is hidden).
    for (WTKRowView *row : m_customFields->internalSubviews()) {
        auto *field = qobject_cast<WABProjectRolloverLabelEditableRowView *>(row);
        if (field)
            chain.append(field->leftEditControl());
        if (row && row->rightControl())
            chain.append(row->rightControl());
        if (field)
            chain << field->addButton() << field->removeButton();
    }
    if (QWidget *note = viewForKey(QStringLiteral("note")))
        chain.append(note);
    return chain;
}

void WABProjectDetailsView::resetKeyViews()
{
    const QList<QWidget *> chain = keyViewChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    // The ends of the chain watch for the key that leaves it.
    if (!chain.isEmpty()) {
        chain.first()->installEventFilter(this);
        chain.last()->installEventFilter(this);
    }
}

bool WABProjectDetailsView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Tab may come as Tab with Shift held; Control or Alt with Tab
        // is no focus key.
        const std::optional<bool> direction = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            ? std::nullopt
            : platform::tabDirection(*key);
        if (direction) {
            const bool forward = *direction;
            const QList<QWidget *> chain = keyViewChain();
            if (chain.size() > 1) {
                QWidget *from = forward ? chain.last() : chain.first();
                QWidget *to = forward ? chain.first() : chain.last();
                if (watched == from) {
                    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WABProjectDetailsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scrollView->setGeometry(rect());
}
