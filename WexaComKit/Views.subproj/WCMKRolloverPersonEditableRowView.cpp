#include "WCMKRolloverPersonEditableRowView.h"

#include "WCMKPersonDirectory.h"
#include "WFKImageAdditions.h"
#include "WTKARTokenField.h"
#include "WTKDetailRowSupport.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKSteadyImageView.h"

#include "platform/foundation/LocalizedString.h"

#include <QMenu>

#include <cmath>
#include <QPainter>

namespace {

// The small person and company pictures of the token: the program's
// "Company16" and "Person16", drawn here when the program registered none.
QImage tokenIcon(bool company)
{
    if (const QImage named = WFKImageAdditions::namedImage(company ? QStringLiteral("Company16") : QStringLiteral("Person16"));
        !named.isNull())
        return named;
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 120, 135));
    if (company) {
        p.drawRect(QRectF(3, 3, 10, 12));
        p.setBrush(Qt::white);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(5 + col * 4, 5 + row * 3, 2, 2));
    } else {
        p.drawEllipse(QRectF(5, 2, 6, 6));
        p.drawChord(QRectF(2, 9, 12, 12), 0, 180 * 16);
    }
    return image;
}

QVariantList pairOf(const QVariant &object)
{
    const QVariantList pair = object.toList();
    return pair.size() == 2 ? pair : QVariantList();
}

} // namespace

WCMKRolloverPersonEditableRowView::WCMKRolloverPersonEditableRowView(const QRect &frame, qreal leftWidth,
                                                                     QWidget *parent)
    : WTKLabelTokenRowView(frame, leftWidth, false, parent)
    , m_directory(WCMKPersonDirectory::contactStore())
{
    using WTKDetailRows::image;
    const int W = frame.width(), H = frame.height();
    tokenField()->setTokenDelegate(this);
    const auto makeButton = [&](int x, const QString &name, const QString &tip) {
        auto *button = new WTKRollOverButton(this);
        WTKDetailRows::placeBottomLeft(button, QRectF(x, H - 18, 13, 13));
        button->setImage(image(name + QStringLiteral(".tiff")));
        button->setAlternateImage(image(name + QStringLiteral("D.tiff")));
        button->setRollOverImage(image(name + QStringLiteral("H.tiff")));
        button->setToolTip(tip);
        button->hide();
        return button;
    };
    // The tool tips are worded in the contact views' strings table.
    const auto contactViewsText = [](const QString &key) {
        return platform::localizedString(key, QStringLiteral("WABKStrings"));
    };
    m_addButton = makeButton(W - 30, QStringLiteral("QuickAddPic"), contactViewsText(QStringLiteral("Add Related Person")));
    m_removeButton = makeButton(W - 15, QStringLiteral("QuickRemovePic"),
                                contactViewsText(QStringLiteral("Remove Related Person")));
    connect(m_addButton, &QAbstractButton::clicked, this, &WCMKRolloverPersonEditableRowView::addButtonActivated);
    connect(m_removeButton, &QAbstractButton::clicked, this, &WCMKRolloverPersonEditableRowView::removeButtonActivated);
    connect(tokenField(), &QComboBox::editTextChanged, this, &WCMKRolloverPersonEditableRowView::controlTextDidChange);
    connect(tokenField(), &WTKARTokenField::tokenEditingCommitted, this,
            &WCMKRolloverPersonEditableRowView::controlTextDidEndEditing);
    QWidget::setTabOrder(tokenField(), m_addButton);
    QWidget::setTabOrder(m_addButton, m_removeButton);
    // The row is always editable: its host switches it into edition.
    setCanBeEdited(true);
    setExpanded(true);
}

WCMKRolloverPersonEditableRowView::~WCMKRolloverPersonEditableRowView() = default;

void WCMKRolloverPersonEditableRowView::setDirectory(std::shared_ptr<WCMKPersonDirectory> directory)
{
    m_directory = std::move(directory);
}

void WCMKRolloverPersonEditableRowView::setAddButtonToolTip(const QString &tip)
{
    m_addButton->setToolTip(tip);
}

void WCMKRolloverPersonEditableRowView::setRemoveButtonToolTip(const QString &tip)
{
    m_removeButton->setToolTip(tip);
}

void WCMKRolloverPersonEditableRowView::updateAddButton()
{
    const bool hidden = tokenField()->currentText().isEmpty() && !tokenField()->representedObject().isValid();
    m_addButton->setHidden(hidden || labelButton()->property("tag").toInt() != 0);
}

void WCMKRolloverPersonEditableRowView::updateRowView()
{
    m_addButton->setHidden(tokenField()->property("tag").toInt() != 0);
}

void WCMKRolloverPersonEditableRowView::setEdited(bool flag)
{
    labelButton()->setHidden(flag);
    m_removeButton->setHidden(!flag);
    markerButton()->setHidden(flag);
    if (flag) {
        labelButton()->setEnabled(false);
        QWidget::setTabOrder(tokenField(), m_addButton);
        QWidget::setTabOrder(m_addButton, m_removeButton);
        updateAddButton();
    } else {
        labelButton()->setEnabled(true);
        m_addButton->hide();
    }
    setMaxWidth(width());
    WTKLabelTokenRowView::setEdited(flag);
}

bool WCMKRolloverPersonEditableRowView::canBeHidden() const
{
    return !isEdited() && (!expanded() || tokenField()->isEmpty());
}

void WCMKRolloverPersonEditableRowView::setMaxWidth(qreal width)
{
    const int d = this->width() - int(width);
    resize(int(width), height());
    const qreal buttons = m_addButton->width() + (m_removeButton->isHidden() ? 0 : m_removeButton->width());
    tokenField()->setMaxWidth(width - leftPartWidth() - leftGapWidth() - 5 - buttons);
    tokenField()->sizeToFit();
    m_addButton->move(m_addButton->x() - d, m_addButton->y());
    m_removeButton->move(m_removeButton->x() - d, m_removeButton->y());
}

void WCMKRolloverPersonEditableRowView::adjustFrameUsingRightControl()
{
    WTKARTokenField *field = tokenField();
    const QRect token = field->geometry();
    const int th = token.height();
    const int H = th + (th > 20 ? 5 : 4);
    // The row keeps its top edge; its controls are placed from its bottom.
    const QRectF fromBottom = WTKDetailRows::unflipped(token, height());
    setHeightKeepingTop(H, false);
    if (isEdited()) {
        // The field keeps its place above the bottom edge.
        WTKDetailRows::placeBottomLeft(field, fromBottom);
    } else {
        // The field 2 points above the bottom, the marker after it, centred.
        const QRect oldMarker = markerButton()->geometry();
        WTKDetailRows::placeBottomLeft(field, QRectF(fromBottom.x(), 2, fromBottom.width(), th));
        WTKDetailRows::placeBottomLeft(markerButton(), QRectF(fromBottom.x() + fromBottom.width() + 3,
                                                              std::floor((H - 12) * 0.5), 12, 12));
        update(oldMarker.united(markerButton()->geometry()));
    }
    askDetailsViewToLayOut();
}

void WCMKRolloverPersonEditableRowView::controlTextDidChange(const QString &text)
{
    if (tokenField()->representedObject().isValid() && text == stringValueRepresentationForObject(tokenField()->representedObject()))
        return;
    // Choosing an item of the list puts its title in the editor: that is the
    // choice the end of the edit reads, not typing to complete again.
    if (const int chosen = tokenField()->currentIndex(); chosen >= 0 && text == tokenField()->itemText(chosen))
        return;
    bool byAddress = false;
    const QList<WCMKPersonCompletion::Candidate> candidates = m_directory->search(text, &byAddress);
    m_lastEntries = WCMKPersonCompletion::entries(text, candidates, byAddress);
    m_resultDictionary.clear();
    QStringList titles;
    for (const WCMKPersonCompletion::Entry &entry : std::as_const(m_lastEntries)) {
        m_resultDictionary.insert(entry.title, QVariantList{entry.person, entry.address});
        titles.append(entry.title);
    }
    WTKARTokenField *field = tokenField();
    const QSignalBlocker blocker(field);
    field->setCompletes(true);
    field->removeAllItems();
    field->addItemsWithObjectValues(titles);
    field->setCurrentIndex(-1);
    field->setEditText(text);
    field->hidePopUp();
    if (WCMKPersonCompletion::opensList(titles.size()))
        field->showPopUp();
    updateAddButton();
}

QStringList WCMKRolloverPersonEditableRowView::completionTitles() const
{
    return tokenField()->items();
}

void WCMKRolloverPersonEditableRowView::controlTextDidEndEditing(const QString &text)
{
    WTKARTokenField *field = tokenField();
    const QString chosen = field->objectValueOfSelectedItem().toString();
    const QString key = m_resultDictionary.contains(chosen) ? chosen : text;
    if (m_resultDictionary.contains(key)) {
        const QVariantList pair = m_resultDictionary.value(key);
        field->setRepresentedObject(pair);
        field->displayRepresentedObject();
        tellHost(pair[0], pair[1].toString());
    } else if (!field->representedObject().isValid() && text.size() >= 2) {
        // A typed address without a contact.
        tellHost(QVariant(), text);
    }
}

void WCMKRolloverPersonEditableRowView::tellHost(const QVariant &person, const QString &address)
{
    if (!m_delegate)
        return;
    m_delegate->updatePerson(person, this);
    // The host may be gone once told of the person.
    if (m_delegate)
        m_delegate->updateEmail(address, this);
}

void WCMKRolloverPersonEditableRowView::setResultObject(const QVariantList &pair)
{
    m_resultDictionary.clear();
    if (pair.size() != 2)
        return;
    m_resultDictionary.insert(WCMKPersonCompletion::title(m_directory->displayFullName(pair[0]), pair[1].toString()),
                              pair);
    tokenField()->setRepresentedObject(pair);
    tokenField()->displayRepresentedObject();
}

QString WCMKRolloverPersonEditableRowView::stringValueRepresentationForObject(const QVariant &object) const
{
    const QVariantList pair = pairOf(object);
    return pair.isEmpty() ? QString() : m_directory->displayName(pair[0]);
}

QImage WCMKRolloverPersonEditableRowView::imageRepresentationForObject(const QVariant &object) const
{
    const QVariantList pair = pairOf(object);
    return tokenIcon(!pair.isEmpty() && m_directory->isCompany(pair[0]));
}

QMenu *WCMKRolloverPersonEditableRowView::contextualMenuForObject(const QVariant &object)
{
    const QVariantList pair = pairOf(object);
    delete m_menu;
    m_menu = new QMenu(this);
    if (pair.isEmpty())
        return m_menu;
    const QString current = pair[1].toString();
    for (const QString &address : m_directory->emails(pair[0])) {
        QAction *item = m_menu->addAction(address);
        item->setCheckable(true);
        item->setChecked(address == current);
        connect(item, &QAction::triggered, this, [this, address, pair] { changeEmailAddress(address, pair); });
    }
    return m_menu;
}

void WCMKRolloverPersonEditableRowView::changeEmailAddress(const QString &address, const QVariantList &pair)
{
    if (m_delegate)
        m_delegate->updateEmail(address, this);
    const QString title = WCMKPersonCompletion::title(m_directory->displayFullName(pair.value(0)), address);
    const QVariantList chosen = m_resultDictionary.value(title, QVariantList{pair.value(0), address});
    tokenField()->setRepresentedObject(chosen);
    tokenField()->displayRepresentedObject();
}

void WCMKRolloverPersonEditableRowView::addButtonActivated()
{
    m_addButton->setFocus();
    if (m_delegate)
        m_delegate->createRowViewFromRowView(this);
}

void WCMKRolloverPersonEditableRowView::removeButtonActivated()
{
    m_removeButton->setFocus();
    if (m_delegate)
        m_delegate->deleteRowViewFromRowView(this);
}
