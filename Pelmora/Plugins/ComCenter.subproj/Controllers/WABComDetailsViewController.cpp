#include "WABComDetailsViewController.h"

#include "WABComCategoryPopUp.h"
#include "WABComDetailsBinding.h"
#include "WABComSenderMenu.h"
#include "WABComEmailText.h"
#include "WCMKEmailBodyTextRowView.h"
#include "WMEKMessageText.h"

#include "WCMKCoreEmail.h"
#include "WCMKEmailManager.h"
#include "WCMKKindManager.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsView.h"
#include "WCMKRecordManager.h"
#include "WCMKComOwnerDetailsView.h"
#include "WCMKRecordKeyNoteController.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResource.h"
#include "WABProjectSelectorController.h"
#include "WABProjectStep.h"
#include "WTKRowView.h"
#include "WTKDetailsView.h"
#include "WCMKConstants.h"
#include "WTKDetailsPopUpButton.h"
#include "WABDynamicMenus.h"
#include "WABMetalOnOffButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/ui/FileActions.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// "Details", or "Quick Edit" in the edited look while the pane edits its record.
void setBoxTitle(QLabel *title, bool editing)
{
    title->setText(comString(editing ? "Quick Edit" : "Details"));
    title->setStyleSheet(editing ? QStringLiteral("QLabel { background: #f3e3a8; color: #5a4300; font-weight: bold; }")
                                 : QStringLiteral("QLabel { background: #d6dde5; color: #333; font-weight: bold; }"));
}

WTKRowView *rowOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *row = qobject_cast<WTKRowView *>(w))
            return row;
    return nullptr;
}

} // namespace

WABComDetailsViewController::WABComDetailsViewController(QObject *parent)
    : QObject(parent)
    , m_emptyMessage(WCMKRecordManager::emptyRecordMessage())
    , m_manyMessage(WCMKRecordManager::manyRecordMessage())
{
}

void WABComDetailsViewController::setClass(const QString &source)
{
    WCMKRecordManagerProtocol *manager = WCMKRecordManager::managerForSource(source);
    if (const auto *kind = dynamic_cast<const WCMKKindManager *>(manager)) {
        m_emptyMessage = kind->emptyRecordMessage();
        m_manyMessage = kind->manyRecordMessage();
    } else if (dynamic_cast<const WCMKEmailManager *>(manager)) {
        m_emptyMessage = WCMKEmailManager::emptyRecordMessage();
        m_manyMessage = WCMKEmailManager::manyRecordMessage();
    } else {
        m_emptyMessage = WCMKRecordManager::emptyRecordMessage();
        m_manyMessage = WCMKRecordManager::manyRecordMessage();
    }
    // The message shown takes the new texts at once.
    if (m_message && !m_owner)
        m_message->setText(m_message->property("multi").toBool() ? m_manyMessage : m_emptyMessage);
}

WABComDetailsViewController::~WABComDetailsViewController()
{
    delete m_view.data();
}

QWidget *WABComDetailsViewController::comView()
{
    if (m_view)
        return m_view;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("WABComDetailsView"));
    view->setMinimumWidth(200);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new QLabel(view);
    m_title->setContentsMargins(6, 3, 6, 3);
    setBoxTitle(m_title, false);
    layout->addWidget(m_title);

    m_faces = new QStackedWidget(view);
    m_message = new QLabel(view);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: #888; font-size: 13pt; }"));
    m_faces->addWidget(m_message);

    auto *details = new QWidget;
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(0);
    m_details = new WCMKDetailsView(QSize(280, 300), details);
    m_details->setDelegate(this);
    m_details->detailsView()->setDelayedScrolling(true);
    WABComSenderMenu::attach(m_details);
    if (auto *categories = qobject_cast<WTKDetailsPopUpButton *>(m_details->viewForKey(kWCMKCategoryProperty))) {
        connect(categories->menu(), &QMenu::aboutToShow, this, &WABComDetailsViewController::reloadCategoryPopUp);
        connect(categories, &WTKDetailsPopUpButton::itemChosen, this, [this, categories](int index) {
            const QList<QAction *> items = categories->menu()->actions();
            if (!isQuickEditing() && index >= 0 && index < items.size())
                Q_EMIT categoryChosen(items.at(index));
        });
    }
    detailsLayout->addWidget(m_details, 1);
    m_htmlOnly = new QLabel(details);
    m_htmlOnly->setText(QStringLiteral("<a href=\"show\">%1</a>")
                            .arg(WABComEmailText::showInMailText().toHtmlEscaped()));
    m_htmlOnly->setCursor(Qt::PointingHandCursor);
    m_htmlOnly->setContentsMargins(6, 3, 6, 3);
    connect(m_htmlOnly, &QLabel::linkActivated, this, [this] { showMessageActivated(); });
    detailsLayout->addWidget(m_htmlOnly);
    m_body = new QTextBrowser(details);
    m_body->setObjectName(QStringLiteral("WABComDetailsBody"));
    m_body->setOpenLinks(false);
    m_body->setOpenExternalLinks(false);
    // Links of a message open only for the web and for mail.
    connect(m_body, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (platform::FileActions::isOpenableWebAddress(url))
            platform::FileActions::openWebAddress(url);
    });
    detailsLayout->addWidget(m_body, 2);
    m_faces->addWidget(details);
    layout->addWidget(m_faces, 1);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    // The toolkit's quick-edit switch: on while the pane edits its record.
    m_quickEdit = WABMetalOnOffButton::quickEditMetalButton().release();
    m_quickEdit->setParent(view);
    m_quickEdit->setObjectName(QStringLiteral("WABComQuickEditButton"));
    m_quickEdit->setToolTip(comString("Quick Edit Communication"));
    m_quickEdit->setEnabled(false);
    connect(m_quickEdit, &QAbstractButton::clicked, this, [this] { quickEdit(); });
    bar->addWidget(m_quickEdit);
    bar->addStretch(1);
    layout->addLayout(bar);
    m_view = view;
    displayOwners({});
    return view;
}

void WABComDetailsViewController::setControlSize(int size)
{
    m_controlSize = size;
    WABComDetailsBinding::scrollToTop(comDetailsView());
}

WCMKDetailsView *WABComDetailsViewController::comDetailsView()
{
    comView();
    return m_details;
}

WABComDetailsViewController::Face WABComDetailsViewController::face() const
{
    if (!m_faces || m_faces->currentIndex() == 1)
        return m_faces ? Face::Details : Face::None;
    return m_message->property("multi").toBool() ? Face::Multi : Face::None;
}

QString WABComDetailsViewController::messageText() const
{
    return m_message ? m_message->text() : QString();
}

QString WABComDetailsViewController::bodyText() const
{
    return m_body && !m_body->isHidden() ? m_body->toPlainText() : QString();
}

bool WABComDetailsViewController::isHtmlOnlyLineShown() const
{
    return m_htmlOnly && !m_htmlOnly->isHidden();
}

bool WABComDetailsViewController::isQuickEditEnabled() const
{
    return m_quickEdit && m_quickEdit->isEnabled();
}

bool WABComDetailsViewController::isQuickEditButtonOn() const
{
    return m_quickEdit && m_quickEdit->state();
}

void WABComDetailsViewController::displayOwners(const QList<platform::ManagedObject *> &records)
{
    comView();
    if (isQuickEditing())
        return;
    auto *record = records.size() == 1 ? qobject_cast<WCMKCoreRecord *>(records.first()) : nullptr;
    if (!record) {
        m_owner = nullptr;
        WABComDetailsBinding::unbind(m_details);
        m_details->setObject(nullptr);
        m_message->setProperty("multi", records.size() > 1);
        m_message->setText(records.size() > 1 ? m_manyMessage : m_emptyMessage);
        m_faces->setCurrentIndex(0);
        m_details->detailsView()->lockTracking();
        m_quickEdit->setEnabled(false);
        Q_EMIT ownerChanged(nullptr);
        return;
    }
    m_owner = record;
    m_details->setObject(record);
    WABComDetailsBinding::bind(m_details, record);
    m_faces->setCurrentIndex(1);
    const bool email = qobject_cast<WCMKCoreEmail *>(record) != nullptr;
    m_quickEdit->setEnabled(!email && record->isEditable());
    m_body->setVisible(email);
    m_htmlOnly->setVisible(false);
    m_body->clear();
    if (email)
        showEmail(record);
    // The shown record's rows light up under the mouse.
    m_details->detailsView()->unlockTracking();
    reloadCategoryPopUp();
    Q_EMIT ownerChanged(record);
}

void WABComDetailsViewController::reloadCategoryPopUp()
{
    WABComCategoryPopUp::fill(WABComCategoryPopUp::of(m_details), m_editedOwner ? m_editedOwner.data() : m_owner.data());
}

void WABComDetailsViewController::showEmail(WCMKCoreRecord *record)
{
    const WABComEmailText::Result text = WABComEmailText::readFile(record->representedFilePath());
    if (!text.ok) {
        platform::log(QStringLiteral("WABComDetailsViewController - %1").arg(text.error));
        m_body->setVisible(false);
        return;
    }
    // A message of one HTML part is offered to the mail application, with
    // no text here; one of several parts none of which is plain text shows
    // no text at all.
    if (text.singleHtmlPart || text.htmlOnly) {
        m_body->setVisible(false);
        m_htmlOnly->setVisible(text.singleHtmlPart);
        return;
    }
    // The plain part of a message that also has HTML, else the whole message
    // converted (its attachments as pictures with their names); the
    // message's own markup never runs here. Quoted lines take the colour of
    // their depth and web and mail addresses become links.
    QString error;
    std::unique_ptr<QTextDocument> document =
        text.hasHtml ? nullptr : WABComEmailText::readDocument(record->representedFilePath(), &error);
    WCMKShowOwnedDocument(m_body, document ? std::move(document) : WABComEmailText::plainDocument(text.text));
}

bool WABComDetailsViewController::isQuickEditing() const
{
    return m_details && m_details->isEdited();
}

void WABComDetailsViewController::quickEdit()
{
    if (!m_owner || !m_details)
        return;
    m_details->quickEdit();
    if (m_quickEdit)
        m_quickEdit->setState(isQuickEditing());
}

void WABComDetailsViewController::finishEditing()
{
    if (isQuickEditing())
        quickEdit();
}

WCMKCoreRecord *WABComDetailsViewController::editedOwner() const
{
    return m_editedOwner;
}

bool WABComDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    bool allowed = m_owner && m_owner->isEditable();
    // Not while the record's own window edits it: that window comes forward instead.
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"));
    bool editedElsewhere = false;
    if (allowed && windows)
        QMetaObject::invokeMethod(windows, "isRecordEdited", Q_RETURN_ARG(bool, editedElsewhere),
                                  Q_ARG(QObject *, m_owner.data()));
    if (editedElsewhere) {
        QList<QObject *> cards;
        QMetaObject::invokeMethod(windows, "openInSeparateWindow", Q_RETURN_ARG(QList<QObject *>, cards),
                                  Q_ARG(QList<QObject *>, QList<QObject *>{m_owner.data()}));
        allowed = false;
    }
    if (!allowed && m_quickEdit)
        m_quickEdit->setState(false);
    return allowed;
}

void WABComDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    platform::log(QStringLiteral("%1,%2").arg(QString::fromLatin1(metaObject()->className()),
                                             QStringLiteral("detailsViewWillStartEditing")));
    // The record's own window, if open, may not edit it meanwhile.
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"))) {
        QObject *card = nullptr;
        QMetaObject::invokeMethod(windows, "windowControllerForRecord", Q_RETURN_ARG(QObject *, card),
                                  Q_ARG(QObject *, m_owner.data()));
        if (auto *keyNote = qobject_cast<WCMKRecordKeyNoteController *>(card))
            if (keyNote->editionButton())
                keyNote->editionButton()->setEnabled(false);
    }
    // The steps the record belongs to, in the selector that replaces the projects row.
    auto *projectEdited = qobject_cast<WTKDetailsPopUpButton *>(m_details->viewForKey(QStringLiteral("ProjectEdited")));
    auto *model = qobject_cast<WABProjectLocalModel *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    if (projectEdited && model) {
        if (!m_projectSelector) {
            m_projectSelector = new WABProjectSelectorController(model, this);
            m_projectSelector->setPopUpButton(projectEdited);
        }
        QList<WABProjectStep *> steps;
        if (WABProjectLocalManager *manager = model->projectManager(); manager && m_owner)
            for (platform::ManagedObject *object : manager->findCommunicationsWithUniqueId(m_owner->uniqueId()))
                if (auto *resource = qobject_cast<WABProjectResource *>(object); resource && resource->step())
                    steps.append(resource->step());
        m_projectSelector->reloadRows();
        m_projectSelector->setSelectedSteps(steps);
    }
    if (WTKRowView *row = rowOf(projectEdited))
        row->setMustBeHidden(!m_projectSelector);
    m_editedOwner = m_owner;
    m_details->resetKeyViews();
    if (m_title)
        setBoxTitle(m_title, true);
    if (m_quickEdit)
        m_quickEdit->setState(true);
    m_details->detailsView()->adjustSubviews();
}

void WABComDetailsViewController::detailsViewWillEndEditing(WTKDetailsView *)
{
    // The next quick edit, maybe of another record, places its own focus.
    m_details->detailsView()->mustHaveFocusWidget(nullptr);
    if (WTKRowView *row = rowOf(m_details->viewForKey(QStringLiteral("ProjectEdited"))))
        row->setMustBeHidden(true);
}

QString WABComDetailsViewController::boxTitle() const
{
    return m_title ? m_title->text() : QString();
}

void WABComDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    WCMKCoreRecord *edited = m_editedOwner;
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"))) {
        QObject *card = nullptr;
        QMetaObject::invokeMethod(windows, "windowControllerForRecord", Q_RETURN_ARG(QObject *, card),
                                  Q_ARG(QObject *, edited));
        if (auto *keyNote = qobject_cast<WCMKRecordKeyNoteController *>(card))
            if (keyNote->editionButton())
                keyNote->editionButton()->setEnabled(edited && edited->isEditable());
    }
    m_editedOwner = nullptr;
    if (m_quickEdit)
        m_quickEdit->setState(false);
    if (m_title)
        setBoxTitle(m_title, false);
    if (!edited)
        return;
    // The rows show what was stored.
    WABComDetailsBinding::bind(m_details, edited);
    Q_EMIT recordEdited(edited);
    if (m_projectSelector)
        m_projectSelector->saveStepsToObject(QVariant::fromValue<QObject *>(edited));
}

bool WABComDetailsViewController::showMessageActivated()
{
    return m_owner && platform::FileActions::openFile(m_owner->representedFilePath());
}

void WABComDetailsViewController::showMessageActivated(QObject *)
{
    showMessageActivated();
}

WCMKCoreRecord *WABComDetailsViewController::owner() const
{
    return m_owner;
}
