#include "WTKSmartListRowController.h"

#include "WTKLevelSlider.h"
#include "WTKSmartListMaker.h"
#include "WTKLocalizedString.h"
#include "WTKStarSlider.h"

#include "platform/ui/ValueTransformer.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Text typed into a field whose value was a number stays a number.
QVariant typedFromText(const QString &text, const QVariant &previous)
{
    const auto type = previous.typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong) {
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    if (type == QMetaType::Double) {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    return text;
}

// The date a value stands for: a date, a date and time, or seconds since
// 1970. A comparison without a value shows the date of the number 0, as the
// editor's date transformer gives it for an empty list.
QDateTime dateFromValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    return QDateTime::fromMSecsSinceEpoch(ok ? qint64(seconds * 1000) : 0);
}

// The date page's value: the selected comparison's value list through the
// editor's named date transformer (its first element, or 0 for none).
QVariant dateOfValues(const QVariantList &values)
{
    if (const auto transformer = platform::ValueTransformer::valueTransformerForName(QStringLiteral("myDateTransformer")))
        return transformer->transformedValue(values);
    return values.isEmpty() ? QVariant(0) : values.first();
}

QString displayText(const QVariant &value)
{
    // The editor's named text transformer shows a list of values by its first
    // element; a single value is shown as it is.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        if (const auto transformer = platform::ValueTransformer::valueTransformerForName(QStringLiteral("myTransformer")))
            return transformer->transformedValue(value).toString();
    }
    return value.toString();
}

} // namespace

WTKSmartListRowController::WTKSmartListRowController(const QVariantList &propertyDescriptions,
                                                     WTKSmartListMaker *parentController)
    : QObject(parentController)
    , m_parentController(parentController)
{
    buildView();
    setConditionsArray(propertyDescriptions);
}

WTKSmartListRowController::~WTKSmartListRowController()
{
    delete m_rowView;
}

void WTKSmartListRowController::buildView()
{
    m_rowView = new QWidget;
    m_rowView->setFixedHeight(kRowHeight);
    auto *layout = new QHBoxLayout(m_rowView);
    layout->setContentsMargins(4, 2, 4, 2);
    m_dataPopUp = new QComboBox;
    m_searchPopUp = new QComboBox;
    m_rowTabView = new QStackedWidget;

    m_valueField = new QLineEdit;
    auto *unitPage = new QWidget;
    auto *unitLayout = new QHBoxLayout(unitPage);
    unitLayout->setContentsMargins(0, 0, 0, 0);
    m_unitValueField = new QLineEdit;
    m_unitValueField->setMaximumWidth(60);
    m_listAndStringPopUp = new QComboBox;
    unitLayout->addWidget(m_unitValueField);
    unitLayout->addWidget(m_listAndStringPopUp);
    unitLayout->addStretch();
    m_listPopUp = new QComboBox;
    m_dateField = new QDateTimeEdit;
    m_dateField->setCalendarPopup(true);
    m_dateField->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_starSlider = new WTKStarSlider;
    m_starSlider->setBordered(true);
    auto *levelPage = new QWidget;
    auto *levelLayout = new QHBoxLayout(levelPage);
    levelLayout->setContentsMargins(0, 0, 0, 0);
    m_levelSlider = new WTKLevelSlider;
    m_levelSlider->setBordered(true);
    m_levelTextField = new QLabel(toolkitString("None"));
    m_levelNames.setTextField(m_levelTextField);
    levelLayout->addWidget(m_levelSlider);
    levelLayout->addWidget(m_levelTextField);
    levelLayout->addStretch();
    // One page per value kind, in kind order; kind 4 (and unknown kinds) show nothing.
    m_rowTabView->addWidget(m_valueField);
    m_rowTabView->addWidget(m_listPopUp);
    m_rowTabView->addWidget(unitPage);
    m_rowTabView->addWidget(m_dateField);
    m_rowTabView->addWidget(new QWidget);
    m_rowTabView->addWidget(m_starSlider);
    m_rowTabView->addWidget(levelPage);

    m_removeButton = new QToolButton;
    m_removeButton->setText(QStringLiteral("\u2212"));
    m_addButton = new QToolButton;
    m_addButton->setText(QStringLiteral("+"));

    layout->addWidget(m_dataPopUp);
    layout->addWidget(m_searchPopUp);
    layout->addWidget(m_rowTabView, 1);
    layout->addWidget(m_removeButton);
    layout->addWidget(m_addButton);

    connect(m_dataPopUp, &QComboBox::activated, this, [this](int index) {
        selectProperty(index);
        Q_EMIT propertyActivated(this);
    });
    connect(m_searchPopUp, &QComboBox::activated, this, &WTKSmartListRowController::selectComparison);
    connect(m_listPopUp, &QComboBox::activated, this, &WTKSmartListRowController::selectPopUpItem);
    connect(m_listAndStringPopUp, &QComboBox::activated, this, &WTKSmartListRowController::selectUnit);
    connect(m_valueField, &QLineEdit::textEdited, this, &WTKSmartListRowController::valueEdited);
    connect(m_unitValueField, &QLineEdit::textEdited, this, &WTKSmartListRowController::valueEdited);
    connect(m_dateField, &QDateTimeEdit::dateTimeChanged, this, &WTKSmartListRowController::valueEdited);
    connect(m_starSlider, &QAbstractSlider::valueChanged, this, &WTKSmartListRowController::valueEdited);
    connect(m_levelSlider, &QAbstractSlider::valueChanged, this, &WTKSmartListRowController::valueEdited);
    connect(m_addButton, &QToolButton::clicked, this, [this] { Q_EMIT addNewRow(this); });
    connect(m_removeButton, &QToolButton::clicked, this, [this] { Q_EMIT removeRow(this); });
    setCanRemove(false);
}

void WTKSmartListRowController::setConditionsArray(const QVariantList &descriptions)
{
    // Qt's containers copy by value: this row edits values in its own copy.
    m_conditionsArray = descriptions;
    m_refreshing = true;
    m_dataPopUp->clear();
    for (const QVariant &description : m_conditionsArray)
        m_dataPopUp->addItem(description.toMap().value(QStringLiteral("title")).toString());
    m_refreshing = false;
    m_propertyIndex = -1;
    selectProperty(m_conditionsArray.isEmpty() ? -1 : 0);
}

QVariantMap WTKSmartListRowController::selectedProperty() const
{
    if (m_propertyIndex < 0 || m_propertyIndex >= m_conditionsArray.size())
        return {};
    return m_conditionsArray.at(m_propertyIndex).toMap();
}

QVariantList WTKSmartListRowController::comparisons() const
{
    return selectedProperty().value(QStringLiteral("conditions")).toList();
}

QVariantMap WTKSmartListRowController::selectedComparison() const
{
    const QVariantList list = comparisons();
    if (m_comparisonIndex < 0 || m_comparisonIndex >= list.size())
        return {};
    return list.at(m_comparisonIndex).toMap();
}

int WTKSmartListRowController::valueKind() const
{
    const QVariantMap comparison = selectedComparison();
    if (comparison.isEmpty())
        return -1;
    // A comparison that names no kind takes text, as kind 0 does.
    return comparison.value(QStringLiteral("selectionType")).toInt();
}

int WTKSmartListRowController::valuePageIndex() const
{
    const int kind = valueKind();
    return kind >= 0 && kind <= 6 ? kind : 4;
}

QString WTKSmartListRowController::propertyTitle() const
{
    return m_dataPopUp->currentText();
}

void WTKSmartListRowController::selectProperty(int index)
{
    if (index < 0 || index >= m_conditionsArray.size())
        return;
    // The property chosen again keeps its comparison, unit and item.
    if (index == m_propertyIndex)
        return;
    m_propertyIndex = index;
    m_refreshing = true;
    m_dataPopUp->setCurrentIndex(index);
    m_refreshing = false;
    m_comparisonIndex = -1;
    refreshComparisons();
    // Units of the property.
    m_refreshing = true;
    m_listAndStringPopUp->clear();
    for (const QVariant &unit : selectedProperty().value(QStringLiteral("units")).toList())
        m_listAndStringPopUp->addItem(unit.toString());
    m_refreshing = false;
    m_unitIndex = m_listAndStringPopUp->count() > 0 ? 0 : -1;
    m_listAndStringPopUp->setCurrentIndex(m_unitIndex);
    selectComparison(comparisons().isEmpty() ? -1 : 0);
}

void WTKSmartListRowController::refreshComparisons()
{
    m_refreshing = true;
    m_searchPopUp->clear();
    for (const QVariant &comparison : comparisons())
        m_searchPopUp->addItem(comparison.toMap().value(QStringLiteral("title")).toString());
    m_refreshing = false;
}

void WTKSmartListRowController::selectComparison(int index)
{
    if (index < 0 || index >= comparisons().size())
        return;
    // The comparison chosen again keeps its item.
    if (index == m_comparisonIndex)
        return;
    m_comparisonIndex = index;
    m_refreshing = true;
    m_searchPopUp->setCurrentIndex(index);
    m_listPopUp->clear();
    for (const QVariant &item : selectedComparison().value(QStringLiteral("popupvalues")).toList())
        m_listPopUp->addItem(item.toMap().value(QStringLiteral("title")).toString());
    m_refreshing = false;
    m_popUpIndex = m_listPopUp->count() > 0 ? 0 : -1;
    m_listPopUp->setCurrentIndex(m_popUpIndex);
    refreshValuePage();
}

void WTKSmartListRowController::selectPopUpItem(int index)
{
    if (index < 0 || index >= m_listPopUp->count())
        return;
    m_popUpIndex = index;
    m_listPopUp->setCurrentIndex(index);
}

void WTKSmartListRowController::selectUnit(int index)
{
    if (index < 0 || index >= m_listAndStringPopUp->count())
        return;
    m_unitIndex = index;
    m_listAndStringPopUp->setCurrentIndex(index);
}

QVariantList WTKSmartListRowController::valuesOfSelection() const
{
    return selectedComparison().value(QStringLiteral("values")).toList();
}

void WTKSmartListRowController::setValuesOfSelection(const QVariantList &values)
{
    if (m_propertyIndex < 0 || m_comparisonIndex < 0)
        return;
    QVariantMap property = m_conditionsArray.at(m_propertyIndex).toMap();
    QVariantList list = property.value(QStringLiteral("conditions")).toList();
    QVariantMap comparison = list.at(m_comparisonIndex).toMap();
    comparison.insert(QStringLiteral("values"), values);
    list[m_comparisonIndex] = comparison;
    property.insert(QStringLiteral("conditions"), list);
    m_conditionsArray[m_propertyIndex] = property;
}

QVariant WTKSmartListRowController::value() const
{
    const QVariantList values = valuesOfSelection();
    return values.isEmpty() ? QVariant() : values.last();
}

void WTKSmartListRowController::setValue(const QVariant &value)
{
    QVariantList values = valuesOfSelection();
    if (values.isEmpty())
        values.append(value);
    else
        values.last() = value;
    setValuesOfSelection(values);
    refreshValuePage();
}

void WTKSmartListRowController::refreshValuePage()
{
    m_refreshing = true;
    const int page = valuePageIndex();
    m_rowTabView->setCurrentIndex(page);
    const QVariant current = value();
    switch (page) {
    case 0: m_valueField->setText(displayText(current)); break;
    case 2: m_unitValueField->setText(displayText(current)); break;
    case 3: m_dateField->setDateTime(dateFromValue(dateOfValues(valuesOfSelection()))); break;
    case 5: m_starSlider->setValue(current.toInt()); break;
    case 6:
        // The slider shows the number list; its name goes beside it.
        m_levelSlider->setValue(current.toInt());
        m_levelNames.transformedValue(valuesOfSelection());
        break;
    default: break;
    }
    m_refreshing = false;
}

void WTKSmartListRowController::valueEdited()
{
    if (m_refreshing)
        return;
    switch (valuePageIndex()) {
    case 0: setValue(typedFromText(m_valueField->text(), value())); break;
    case 2: setValue(typedFromText(m_unitValueField->text(), value())); break;
    case 3: setValue(m_dateField->dateTime()); break;
    case 5: setValue(m_starSlider->value()); break;
    case 6: setValue(m_levelNames.reverseTransformedValue(m_levelSlider->value()).toList().value(0)); break;
    default: break;
    }
}

void WTKSmartListRowController::fillWithData(const QVariantMap &data)
{
    const QVariant key = data.value(QStringLiteral("key"));
    const QVariant dataProperty = data.value(QStringLiteral("property"));
    int propertyMatch = -1;
    for (int i = 0; i < m_conditionsArray.size(); ++i) {
        const QVariantMap description = m_conditionsArray.at(i).toMap();
        // A missing key on either side matches nothing.
        const QVariant descriptionKey = description.value(QStringLiteral("key"));
        if (!key.isValid() || !descriptionKey.isValid() || descriptionKey.toString() != key.toString())
            continue;
        const QVariant property = description.value(QStringLiteral("property"));
        const bool bothOrNeither = property.isValid() == dataProperty.isValid()
            && (!property.isValid() || property == dataProperty);
        if (bothOrNeither)
            propertyMatch = i;   // the last match wins
    }
    if (propertyMatch >= 0)
        selectProperty(propertyMatch);

    const int comparisonKey = data.value(QStringLiteral("comparison_key")).toInt();
    int comparisonMatch = -1;
    const QVariantList list = comparisons();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).toMap().value(QStringLiteral("key")).toInt() == comparisonKey)
            comparisonMatch = i;
    if (comparisonMatch >= 0)
        selectComparison(comparisonMatch);

    const QVariant dataValue = data.value(QStringLiteral("value"));
    switch (valuePageIndex()) {
    case 1: {
        const QVariant uid = dataValue.toMap().value(QStringLiteral("uid"));
        if (!uid.isValid())
            break;
        const QVariantList items = selectedComparison().value(QStringLiteral("popupvalues")).toList();
        for (int i = 0; i < items.size(); ++i) {
            const QVariant itemUid = items.at(i).toMap().value(QStringLiteral("uid"));
            if (itemUid.isValid() && itemUid == uid) {
                selectPopUpItem(i);
                break;
            }
        }
        break;
    }
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
        // The loaded value takes the place of the one shown; with none, the
        // row has no value.
        if (dataValue.isValid()) {
            setValue(dataValue);
        } else {
            setValuesOfSelection({});
            refreshValuePage();
        }
        if (valuePageIndex() == 2)
            selectUnit(data.value(QStringLiteral("units")).toInt());
        break;
    default:
        break;
    }
}

QVariantMap WTKSmartListRowController::rule() const
{
    const QVariantMap property = selectedProperty();
    const QVariantMap comparison = selectedComparison();
    const int kind = valueKind();
    int unit = 0;
    QVariant ruleValue;
    switch (kind) {
    case 0:
    case 3:
    case 5:
    case 6: ruleValue = value(); break;
    case 1: {
        const QVariantList items = comparison.value(QStringLiteral("popupvalues")).toList();
        if (m_popUpIndex >= 0 && m_popUpIndex < items.size())
            ruleValue = items.at(m_popUpIndex);
        break;
    }
    case 2:
        ruleValue = value();
        unit = std::max(0, m_unitIndex);
        break;
    default: break;
    }
    QVariantMap rule;
    rule.insert(QStringLiteral("unit"), unit);
    if (ruleValue.isValid())
        rule.insert(QStringLiteral("value"), ruleValue);
    if (comparison.contains(QStringLiteral("selectionType")))
        rule.insert(QStringLiteral("selectionType"), comparison.value(QStringLiteral("selectionType")));
    if (property.contains(QStringLiteral("key")))
        rule.insert(QStringLiteral("dataKey"), property.value(QStringLiteral("key")));
    if (!comparison.isEmpty())
        rule.insert(QStringLiteral("ruleData"), comparison);
    if (property.contains(QStringLiteral("property")))
        rule.insert(QStringLiteral("property"), property.value(QStringLiteral("property")));
    return rule;
}

void WTKSmartListRowController::setCanRemove(bool canRemove)
{
    m_canRemove = canRemove;
    m_removeButton->setEnabled(canRemove);
}
