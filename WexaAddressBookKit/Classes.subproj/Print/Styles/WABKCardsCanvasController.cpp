#include "WABKCardsCanvasController.h"

#include "WABKMergeResources.h"
#include "WTKButtonCellBase.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A ticked or empty check box, as the field list draws them: what the two
// buttons do to every field.
QIcon checkBoxIcon(bool on)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(1, 1, 14, 14);
    option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return QIcon(pixmap);
}

// Each row of the field list is a check box titled with the field's name:
// a click on the name ticks it as a click on the box does.
class WholeRowCheckDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())
            || !(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
            return false;
        // A double click is two clicks: the second release already toggled.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

} // namespace

WABKCardsCanvasController::WABKCardsCanvasController()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    m_fields = new QListWidget;
    m_fields->setItemDelegate(new WholeRowCheckDelegate(m_fields));
    // The field names are written small.
    m_fields->setFont(WTKButtonCellBase::systemFont(11));
    for (const auto &[key, attribute] : fieldAttributes()) {
        auto *item = new QListWidgetItem(key == WABKContactPrintPages::kCardPhotoKey || key == WABKContactPrintPages::kCardGroupsKey
                                             ? WABKMergeResources::localized(key)
                                             : WCKLocalizedPropertyOrLabel(key));
        item->setData(Qt::UserRole, key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(WABKContactPrintPages::defaultCardProperties().contains(key) ? Qt::Checked : Qt::Unchecked);
        m_fields->addItem(item);
    }
    layout->addWidget(m_fields, 1);
    auto *allNone = new QHBoxLayout;
    auto *all = new QPushButton(checkBoxIcon(true), WABKMergeResources::localized(QStringLiteral("All")));
    auto *none = new QPushButton(checkBoxIcon(false), WABKMergeResources::localized(QStringLiteral("None")));
    all->setObjectName(QStringLiteral("allButton"));
    none->setObjectName(QStringLiteral("noneButton"));
    allNone->addWidget(all);
    allNone->addWidget(none);
    layout->addLayout(allNone);
    m_font = new QComboBox;
    m_font->addItems({WABKMergeResources::localized(QStringLiteral("Regular")),
                      WABKMergeResources::localized(QStringLiteral("Large"))});
    m_font->setCurrentIndex(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("IndexContactFont")) == 1 ? 1 : 0);
    layout->addWidget(m_font);
    m_twoColumns = new QCheckBox(QStringLiteral("Two columns"));
    m_line = new QCheckBox(QStringLiteral("Separator lines"));
    m_pageNumber = new QCheckBox(QStringLiteral("Page numbers"));
    for (QCheckBox *box : {m_twoColumns, m_line, m_pageNumber}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &WABKCardsCanvasController::reloadOwner);
    }
    setSettingsView(view);
    connect(m_fields, &QListWidget::itemChanged, this, &WABKCardsCanvasController::reloadOwner);
    connect(m_font, &QComboBox::currentIndexChanged, this, &WABKCardsCanvasController::reloadOwner);
    auto checkAll = [this](Qt::CheckState state) {
        const QSignalBlocker block(m_fields);
        for (int i = 0; i < m_fields->count(); ++i)
            m_fields->item(i)->setCheckState(state);
        reloadOwner();
    };
    connect(all, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
}

const QList<std::pair<QString, QString>> &WABKCardsCanvasController::fieldAttributes()
{
    static const QList<std::pair<QString, QString>> fields = {
        {WABKContactPrintPages::kCardPhotoKey, QStringLiteral("hasPhoto")},
        {kWCKOrganizationProperty, QStringLiteral("hasCompany")},
        {kWCKDepartmentProperty, QStringLiteral("hasDepartments")},
        {kWCKJobTitleProperty, QStringLiteral("hasJobTitle")},
        {kWCKIdceeProperty, QStringLiteral("hasCompanyId")},
        {kWCKNicknameProperty, QStringLiteral("hasNickname")},
        {kWCKMaidenNameProperty, QStringLiteral("hasMaidenName")},
        {kWCKRatingProperty, QStringLiteral("hasRating")},
        {kWCKPhoneProperty, QStringLiteral("hasPhone")},
        {kWCKEmailProperty, QStringLiteral("hasEmail")},
        {kWCKAddressProperty, QStringLiteral("hasAddress")},
        {kWCKAIMInstantProperty, QStringLiteral("hasAIM")},
        {kWCKMSNInstantProperty, QStringLiteral("hasMSN")},
        {kWCKICQInstantProperty, QStringLiteral("hasICQ")},
        {kWCKYahooInstantProperty, QStringLiteral("hasYahoo")},
        {kWCKJabberInstantProperty, QStringLiteral("hasJabber")},
        {kWCKIMSkypeProperty, QStringLiteral("hasSkype")},
        {kWCKBirthdayProperty, QStringLiteral("hasBirthday")},
        {kWCKNoteProperty, QStringLiteral("hasNote")},
        {kWCKURLsProperty, QStringLiteral("hasUrl")},
        {kWCKCustomFieldProperty, QStringLiteral("hasCustomFields")},
        {kWCKLabelProperty, QStringLiteral("hasCategories")},
        {WABKContactPrintPages::kCardGroupsKey, QString()}, // not kept in templates
    };
    return fields;
}

WABKContactPrintPages::CardSettings WABKCardsCanvasController::settings() const
{
    WABKContactPrintPages::CardSettings s;
    for (int i = 0; i < m_fields->count(); ++i)
        if (m_fields->item(i)->checkState() == Qt::Checked)
            s.properties << m_fields->item(i)->data(Qt::UserRole).toString();
    s.largeFont = m_font->currentIndex() == 1;
    s.twoColumns = m_twoColumns->isChecked();
    s.displayLine = m_line->isChecked();
    return s;
}

void WABKCardsCanvasController::setProperties(const QStringList &properties)
{
    const QSignalBlocker block(m_fields);
    for (int i = 0; i < m_fields->count(); ++i)
        m_fields->item(i)->setCheckState(properties.contains(m_fields->item(i)->data(Qt::UserRole).toString())
                                             ? Qt::Checked
                                             : Qt::Unchecked);
}

void WABKCardsCanvasController::reloadWidgetsFromObject(platform::ManagedObject *t)
{
    if (!t)
        return;
    QStringList properties;
    for (const auto &[key, attribute] : fieldAttributes())
        if (!attribute.isEmpty() && t->valueForKey(attribute).toBool())
            properties << key;
    setProperties(properties);
    const QSignalBlocker a(m_font), b(m_twoColumns), c(m_pageNumber), d(m_line);
    m_font->setCurrentIndex(t->valueForKey(QStringLiteral("fontSize")).toInt() == 1 ? 1 : 0);
    m_twoColumns->setChecked(t->valueForKey(QStringLiteral("twoColumns")).toBool());
    m_pageNumber->setChecked(t->valueForKey(QStringLiteral("displayPageNumber")).toBool());
    m_line->setChecked(t->valueForKey(QStringLiteral("displayLine")).toBool());
}

void WABKCardsCanvasController::saveSettingsToObject(platform::ManagedObject *t)
{
    if (!t)
        return;
    const QStringList properties = settings().properties;
    for (const auto &[key, attribute] : fieldAttributes()) {
        if (attribute.isEmpty())
            continue;
        bool on = properties.contains(key);
        if (attribute == QLatin1String("hasUrl"))
            on = on || properties.contains(kWCKHomePageProperty);
        t->setValueForKey(on, attribute);
    }
    t->setValueForKey(m_font->currentIndex(), QStringLiteral("fontSize"));
    t->setValueForKey(m_twoColumns->isChecked(), QStringLiteral("twoColumns"));
    t->setValueForKey(m_pageNumber->isChecked(), QStringLiteral("displayPageNumber"));
    t->setValueForKey(m_line->isChecked(), QStringLiteral("displayLine"));
}
