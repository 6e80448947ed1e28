#include "WCMKDetailsView.h"

#include "WCMKAttachedFileSetRowView.h"
#include "WCMKComOwnerDetailsView.h"
#include "WCMKComRolloverLabelEditableRowView.h"
#include "WCMKConstants.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsLayout.h"
#include "WCMKDialogView.h"
#include "WCMKEmailBodyTextRowView.h"
#include "WCMKRelatedPersonSetRowView.h"
#include "WFKRelativeDateFormatter.h"
#include "WTKARNumericTextFields.h"
#include "WTKARTextField.h"
#include "WTKCenteredLabelTextField.h"
#include "WTKCheckButtonRowView.h"
#include "WTKChooserRows.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKFieldRows.h"
#include "WTKLabelDateRowView.h"
#include "WTKLabelRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKScrollView.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSeparatorView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/EntityDescription.h"

#include <QMenu>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace WCMKComAccessors {

namespace {

template<typename Row> Row *addRowOf(WTKDetailsView *inspector, int height)
{
    auto *row = new Row(QRect(0, 0, inspector->width(), height));
    inspector->addRow(row);
    return row;
}

} // namespace

WCMKRelatedPersonSetRowView *addPersonsSetRowView(WTKDetailsView *inspector)
{
    return addRowOf<WCMKRelatedPersonSetRowView>(inspector, 1);
}

WCMKAttachedFileSetRowView *addFilesSetRowView(WTKDetailsView *inspector)
{
    return addRowOf<WCMKAttachedFileSetRowView>(inspector, 1);
}

WCMKEmailBodyTextRowView *addBodyTextView(WTKDetailsView *inspector)
{
    return addRowOf<WCMKEmailBodyTextRowView>(inspector, 20);
}

WCMKComRolloverLabelEditableRowView *addRolloverEditableRowView(WTKDetailsView *inspector, const QString &label)
{
    auto *row = addRowOf<WCMKComRolloverLabelEditableRowView>(inspector, 20);
    row->labelButton()->setTitle(label);
    return row;
}

} // namespace WCMKComAccessors

namespace {

QString L(const char *key)
{
    return WCMKLocalized(QString::fromLatin1(key));
}

// The mail icon of the "Show Message" button: an envelope.
QIcon envelopeIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1.5, 3.5, 13, 9);
    painter.setPen(QPen(QColor(70, 110, 170), 1));
    painter.setBrush(QColor(235, 242, 252));
    painter.drawRect(body);
    painter.drawLine(body.topLeft(), QPointF(8, 9));
    painter.drawLine(QPointF(8, 9), body.topRight());
    return QIcon(pixmap);
}

void fillPopUp(WTKPopUpButtonRowView *row, const QString &key)
{
    QMenu *menu = row->popUpButton()->menu();
    for (const auto &[title, value] : WCMKDetailsLayout::popUpItems(key))
        menu->addAction(WCMKLocalized(title))->setData(value);
}

} // namespace

WCMKDetailsView::WCMKDetailsView(const QSize &size, QWidget *parent)
    : QWidget(parent)
{
    resize(size);
    m_scrollView = new WTKScrollView(this);
    m_scrollView->setGeometry(0, 0, size.width(), size.height());
    m_scrollView->setHorizontalScrollingMode(1);
    m_scrollView->setVerticalScrollingMode(0);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_detailsView = new WCMKComOwnerDetailsView;
    m_detailsView->resize(size.width(), size.height());
    m_scrollView->setWidget(m_detailsView);
    setupDetailsView();
    addShowMessageView();
}

WCMKDetailsView::~WCMKDetailsView() = default;

void WCMKDetailsView::setupDetailsView()
{
    WTKDetailsView *v = m_detailsView;
    const auto flags = [](WTKRowView *row, int edit, int hide) {
        if (edit >= 0)
            row->setCanBeEdited(edit);
        if (hide >= 0)
            row->setCanBeHidden(hide);
    };
    const auto popUp = [&](const char *label, const QString &key) {
        WTKPopUpButtonRowView *row = v->addPopUpButtonRowView(L(label));
        fillPopUp(row, key);
        flags(row, 1, 0);
        m_views.insert(key, row->rightControl());
        return row;
    };
    const auto labelRow = [&](const char *label, const char *example, const QString &key, int edit, int hide) {
        WTKLabelRowView *row = v->addLabelRowView(L(label), example ? L(example) : QString());
        flags(row, edit, hide);
        m_views.insert(key, row->rightControl());
        return row;
    };
    const auto phoneRow = [&](const QString &key) {
        WTKSubTitleAndMarkerRowView *row = v->addSubTitleAndMarkerRowView(L("Unknown Number"));
        row->setCanBeEdited(true);
        row->markerButton()->setToolTip(L("Dial the number"));
        connect(row->markerButton(), &QAbstractButton::clicked, this,
                [this, row] { dialNumber(row->rightControl()); });
        m_views.insert(key, row->rightControl());
    };
    const auto personOrFileSection = [&](const QString &key, WCMKComSetRowView *(*make)(WTKDetailsView *)) {
        const QString title = WCMKLocalized(key);
        WTKSectionEnhancedRowView *section = v->addSectionWithButtonRowView(title);
        WCMKComSetRowView *set = make(v);
        set->setDetailsView(this);
        m_views.insert(key, set);
        set->setTitleView(section);
        set->setCurrentTitle(title);
        set->setCanBeEdited(false);
        section->setDelegate(set);
    };

    v->addSeparatorView();
    WTKTitleRowView *subject = v->addTitleRowView(L("Subject"));
    subject->setCanBeEdited(true);
    // The subject stands alone: no read-only mark beside it, and the title
    // takes the row's whole width.
    subject->leftControl()->hide();
    m_views.insert(kWCMKSubjectProperty, subject->rightControl());
    phoneRow(kWCMKCallPhoneNumberProperty);
    phoneRow(kWCMKSmsPhoneNumberProperty);
    WTKSubTitleRowView *title = v->addSubTitleRowView(L("Document Title"));
    title->setCanBeEdited(true);
    m_views.insert(kWCMKDocumentTitleProperty, title->rightControl());
    v->addSeparatorView()->setShowLine(true);
    WTKLabelRowView *modified = labelRow("MODIFICATION-DATE", "no date", kWCMKModificationDateProperty, 0, 1);
    modified->valueField()->setFormatter([](const QVariant &value) {
        return value.toDateTime().isValid() ? WFKRelativeDateFormatter().stringFromDate(value.toDateTime()) : QString();
    });
    v->addSeparatorView();
    WTKPopUpButtonRowView *categories = v->addPopUpButtonRowView(L("Categories"));
    m_views.insert(kWCMKCategoryProperty, categories->rightControl());
    labelRow("Projects", nullptr, QStringLiteral("projects"), 0, -1)->setMustBeHiddenWhenEdited(true);
    WTKPullDownSelectorRowView *projects = v->addPullDownSelectorRowView(L("Projects"));
    projects->setCanBeEdited(true);
    projects->setMustBeHidden(true);
    m_views.insert(QStringLiteral("ProjectEdited"), projects->rightControl());
    v->addSeparatorView();
    popUp("Direction", kWCMKDirectionProperty);
    WTKLabelDateRowView *date = v->addLabelDateRowView(L("Date"));
    date->setCanBeEdited(true);
    m_views.insert(kWCMKDateProperty, date);
    WTKLabelDurationRowView *callDuration = v->addDurationRowView(L("Duration"), true);
    callDuration->setCanBeEdited(true);
    m_views.insert(kWCMKCallDurationProperty, callDuration);
    WTKLabelDurationRowView *chatDuration = v->addDurationRowView(L("Duration"), false);
    chatDuration->setCanBeEdited(true);
    m_views.insert(kWCMKChatDurationProperty, chatDuration);
    v->addSeparatorView();
    for (const auto &[label, key] : {std::pair{"Mailing date", kWCMKDocumentSendingDateProperty},
                                     std::pair{"Delivery date", kWCMKDocumentReceptionDateProperty}}) {
        WTKLabelDateRowView *row = v->addLabelDateRowView(L(label));
        row->setCanBeEdited(true);
        m_views.insert(key, row);
    }
    popUp("Chat type", kWCMKChatTypeProperty);
    WTKPullDownButtonRowView *logs = v->addPullDownButtonRowView(L("Log Path"));
    flags(logs, 1, 1);
    m_views.insert(kWCMKChatLogFilePathProperty, logs->rightControl());
    labelRow("Fax number", "no number", kWCMKFaxPhoneNumberProperty, 1, 1);
    popUp("Fax type", kWCMKFaxDeviceTypeProperty);
    labelRow("Device name", "No Name", kWCMKCallDeviceNameProperty, 1, 1);
    popUp("Device type", kWCMKCallDeviceTypeProperty);
    popUp("Call Property", kWCMKCallModeProperty);
    v->addSeparatorView();
    popUp("DOCUMENT-PRIVACY", kWCMKDocumentPrivacyProperty);
    labelRow("DOCUMENT-REVISION", "no value", kWCMKDocumentRevisionProperty, 1, 1);
    WTKCheckButtonRowView *registered = v->addCheckButtonRowView(L("DOCUMENT-REGISTERED"));
    registered->setCanBeEdited(true);
    m_views.insert(kWCMKDocumentRegisteredProperty, registered->rightControl());
    WTKRolloverLabelRowView *sender = v->addRolloverRowView(L("Sender"), L("no value"));
    flags(sender, 0, 1);
    m_views.insert(kWCMKEmailSenderProperty, sender->rightControl());
    popUp("SMS type", kWCMKSmsTypeProperty);
    popUp("Device type", kWCMKSmsDeviceTypeProperty);
    personOrFileSection(kWCMKRelatedPeopleProperty, [](WTKDetailsView *inspector) -> WCMKComSetRowView * {
        return WCMKComAccessors::addPersonsSetRowView(inspector);
    });
    personOrFileSection(kWCMKDocumentFilePathesProperty, [](WTKDetailsView *inspector) -> WCMKComSetRowView * {
        return WCMKComAccessors::addFilesSetRowView(inspector);
    });
    v->addSeparatorView()->setShowLine(true);
    m_views.insert(kWCMKSmsContentProperty, v->addNoteView(L("SMS-CONTENT"))->rightControl());
    v->addSeparatorView()->setShowLine(true);
    m_views.insert(kWCMKCommentProperty, v->addNoteView(L("COMMENT"))->rightControl());
    m_views.insert(QStringLiteral("emailbody"), WCMKComAccessors::addBodyTextView(v));
    v->addSeparatorView();

    // The text fields in row order until the owner sets the loop of a kind.
    QWidget *previous = nullptr;
    for (const QString &key : {kWCMKSubjectProperty, kWCMKCallPhoneNumberProperty, kWCMKSmsPhoneNumberProperty,
                               kWCMKDocumentTitleProperty, kWCMKFaxPhoneNumberProperty, kWCMKCallDeviceNameProperty,
                               kWCMKDocumentRevisionProperty, kWCMKDocumentRegisteredProperty, kWCMKCommentProperty}) {
        QWidget *control = m_views.value(key);
        if (previous && control)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void WCMKDetailsView::addShowMessageView()
{
    const int S = m_scrollView->width();
    const int W = WCMKLocalized(QStringLiteral("SHOW_MESSAGE_128")).toInt();
    m_showMessageView = new WCMKDialogView(this);
    m_showMessageView->resize(S, WCMKDetailsLayout::kMessagePanelHeight);
    m_showMessageButton = new QPushButton(m_showMessageView);
    m_showMessageButton->setText(L("Show Message"));
    m_showMessageButton->setIcon(envelopeIcon());
    m_showMessageButton->setGeometry(WCMKDetailsLayout::messageButtonFrame(S, W));
    connect(m_showMessageButton, &QPushButton::clicked, this, &WCMKDetailsView::showMessageActivated);
    auto *label = new WTKCenteredLabelTextField(m_showMessageView);
    label->setText(L("Display the Message with Apple Mail"));
    label->setWordWrap(false);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->setGeometry(WCMKDetailsLayout::messageLabelFrame(S, W));
    m_showMessageView->setLabel(label);
    m_showMessageView->setWidth(W);
    m_showMessageView->hide();
    placeSubviews();
}

void WCMKDetailsView::placeSubviews()
{
    const bool panel = m_showMessageView && !m_showMessageView->isHidden();
    m_scrollView->setGeometry(WCMKDetailsLayout::scrollFrame(size(), panel));
    if (!m_showMessageView)
        return;
    const int W = int(m_showMessageView->buttonWidth());
    m_showMessageView->setGeometry(0, height() - WCMKDetailsLayout::kMessagePanelHeight, width(),
                                   WCMKDetailsLayout::kMessagePanelHeight);
    m_showMessageButton->setGeometry(WCMKDetailsLayout::messageButtonFrame(width(), W));
}

void WCMKDetailsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSubviews();
}

void WCMKDetailsView::setDelegate(WCMKDetailsViewDelegate *delegate)
{
    m_delegate = delegate;
    m_detailsView->setDelegate(delegate);
}

WCMKDetailsViewDelegate *WCMKDetailsView::delegate() const
{
    return m_delegate.get();
}

WCMKCoreRecord *WCMKDetailsView::object() const
{
    return m_detailsView->object();
}

void WCMKDetailsView::setObject(WCMKCoreRecord *record)
{
    m_detailsView->setObject(record);
    m_showMessageView->setVisible(record && record->isEmailMessage());
    placeSubviews();
}

WCMKCoreRecord *WCMKDetailsView::editedObject() const
{
    return m_detailsView->editedObject();
}

void WCMKDetailsView::setEditedObject(WCMKCoreRecord *record)
{
    m_detailsView->setEditedObject(record);
}

void WCMKDetailsView::setEdited(bool flag)
{
    m_detailsView->setEdited(flag);
}

bool WCMKDetailsView::isEdited() const
{
    return m_detailsView->isEdited();
}

void WCMKDetailsView::edit()
{
    quickEdit();
}

void WCMKDetailsView::quickEdit()
{
    if (!m_detailsView->isEdited())
        m_detailsView->setEditedObject(m_detailsView->object());
    m_detailsView->edit();
    if (!m_detailsView->isEdited())
        m_detailsView->setEditedObject(nullptr);
}

void WCMKDetailsView::resetKeyViews()
{
    using WCMKDetailsLayout::KeyStop;
    WCMKCoreRecord *record = m_detailsView->object();
    const QString entity = record && record->entity() ? record->entity()->name() : QString();
    // Each stop is entered at one widget and left from another.
    QList<QPair<QWidget *, QWidget *>> stops;
    for (const KeyStop &stop : WCMKDetailsLayout::keyLoopForEntity(entity)) {
        QWidget *view = m_views.value(stop.key);
        if (!view)
            continue;
        if (stop.kind == KeyStop::DateRow) {
            auto *row = static_cast<WTKLabelDateRowView *>(view);
            stops.append(std::pair<QWidget *, QWidget *>(row->firstKeyView(), row->yearField()));
        } else if (stop.kind == KeyStop::DurationRow) {
            auto *row = static_cast<WTKLabelDurationRowView *>(view);
            stops.append(std::pair<QWidget *, QWidget *>(row->firstKeyView(), row->lastKeyView()));
        } else {
            stops.append(std::pair<QWidget *, QWidget *>(view, view));
        }
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        if (stops[i - 1].second && stops[i].first)
            QWidget::setTabOrder(stops[i - 1].second, stops[i].first);
    // The loop of a kind closes: from its last stop back to the subject.
    for (QWidget *end : {m_loopFirst.data(), m_loopLast.data()})
        if (end)
            end->removeEventFilter(this);
    m_loopFirst = nullptr;
    m_loopLast = nullptr;
    if (WCMKDetailsLayout::keyLoopCloses(entity) && stops.size() > 2 && stops.first().first && stops.last().second) {
        m_loopFirst = stops.first().first;
        m_loopLast = stops.last().second;
        m_loopFirst->installEventFilter(this);
        m_loopLast->installEventFilter(this);
    }
}

bool WCMKDetailsView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_loopFirst || watched == m_loopLast)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        const bool backward = key->key() == Qt::Key_Backtab
                              || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (forward && watched == m_loopLast && m_loopFirst) {
            m_loopFirst->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (backward && watched == m_loopFirst && m_loopLast) {
            m_loopLast->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WCMKDetailsView::dialNumber(QWidget *valueControl)
{
    auto *field = qobject_cast<WTKARTextField *>(valueControl);
    QObject *phones = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneController"));
    if (!field || !phones)
        return;
    QMetaObject::invokeMethod(phones, "dialNumber", Q_ARG(QString, field->objectValue().toString()));
}

void WCMKDetailsView::showMessageActivated()
{
    if (WCMKDetailsViewDelegate *target = delegate())
        target->showMessageActivated(m_showMessageButton);
}
