#include "WABTaskPreferenceView.h"
#include "WABTasksString.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QComboBox *markingPopUp()
{
    auto *popUp = new QComboBox;
    popUp->addItem(WABTasksString("Struck through"), 0);
    popUp->addItem(WABTasksString("Lightened"), 1);
    popUp->addItem(WABTasksString("Struck through and lightened"), 2);
    popUp->addItem(WABTasksString("Not marked"), 3);
    return popUp;
}

void selectData(QComboBox *popUp, int value)
{
    const int index = popUp->findData(value);
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

void markExample(QLabel *example, int tag)
{
    const auto [stripped, lightened] = WABTaskPreferences::markingFlags(tag);
    QFont font = example->font();
    font.setStrikeOut(stripped);
    example->setFont(font);
    example->setStyleSheet(lightened ? QStringLiteral("color: rgba(0, 0, 0, 50%);") : QStringLiteral("color: black;"));
}

} // namespace

WABTaskPreferenceView::WABTaskPreferenceView(QWidget *parent)
    : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    m_badge = new QCheckBox(WABTasksString("Show the number of today's important tasks on the icon"));
    m_colorWithLabel = new QCheckBox(WABTasksString("Colour the status box with the task's label"));
    form->addRow(m_badge);
    form->addRow(m_colorWithLabel);

    auto *deleteRow = new QHBoxLayout;
    m_delete = new QCheckBox(WABTasksString("Delete completed tasks after"));
    m_period = new QLineEdit;
    m_period->setObjectName(QStringLiteral("taskPrefDeleteTextField"));
    m_period->setFixedWidth(48);
    deleteRow->addWidget(m_delete);
    deleteRow->addWidget(m_period);
    deleteRow->addWidget(new QLabel(WABTasksString("days")));
    deleteRow->addStretch();
    form->addRow(deleteRow);
    connect(m_delete, &QCheckBox::toggled, this, [this](bool on) {
        m_period->setEnabled(on);
        // An emptied period is stored, and shown, as "1".
        if (m_period->text().isEmpty())
            m_period->setText(WABTaskPreferences::periodText(QString()));
        Q_EMIT deleteChanged();
    });
    // Only digits are typed: anything else is taken out again with a beep,
    // and so is emptying the field.
    connect(m_period, &QLineEdit::textEdited, this, [this](const QString &text) {
        QString digits;
        for (const QChar c : text)
            if (c.isDigit() && c.unicode() < 128)
                digits += c;
        if (text.isEmpty() || digits != text) {
            QApplication::beep();
            m_period->setText(digits);
        }
    });

    m_overdue = new QComboBox;
    m_overdue->setObjectName(QStringLiteral("taskPrefOverduePopUpButton"));
    m_overdue->addItem(WABTasksString("Ask before moving them to today"), 0);
    m_overdue->addItem(WABTasksString("Move them to today"), 1);
    m_overdue->addItem(WABTasksString("Leave them alone"), 2);
    form->addRow(WABTasksString("Overdue tasks:"), m_overdue);

    m_completed = markingPopUp();
    m_completedExample = new QLabel(WABTasksString("Completed Task"));
    auto *completedRow = new QHBoxLayout;
    completedRow->addWidget(m_completed);
    completedRow->addWidget(m_completedExample);
    form->addRow(WABTasksString("Completed tasks:"), completedRow);
    m_cancelled = markingPopUp();
    m_cancelledExample = new QLabel(WABTasksString("Cancelled Task"));
    auto *cancelledRow = new QHBoxLayout;
    cancelledRow->addWidget(m_cancelled);
    cancelledRow->addWidget(m_cancelledExample);
    form->addRow(WABTasksString("Cancelled tasks:"), cancelledRow);
    for (QComboBox *popUp : {m_completed, m_cancelled})
        connect(popUp, &QComboBox::activated, this, [this] {
            refreshExamples();
            Q_EMIT markingChanged();
        });

    m_warning = new QComboBox;
    m_warning->addItems({WABTasksString("Due date"), WABTasksString("Start date")});
    form->addRow(WABTasksString("Warn by:"), m_warning);
    m_status = new QComboBox;
    m_status->addItems({WABTasksString("Two states"), WABTasksString("Three states")});
    form->addRow(WABTasksString("Status box:"), m_status);

    m_files = new QButtonGroup(this);
    auto *filesRow = new QHBoxLayout;
    const QStringList choices{WABTasksString("One file for all tasks"), WABTasksString("One file per task")};
    for (int column = 0; column < choices.size(); ++column) {
        auto *button = new QRadioButton(choices.at(column));
        m_files->addButton(button, column);
        filesRow->addWidget(button);
    }
    form->addRow(WABTasksString("Dragged tasks:"), filesRow);
    connect(m_files, &QButtonGroup::idClicked, this, &WABTaskPreferenceView::filesChanged);
}

WABTaskPreferenceView::~WABTaskPreferenceView() = default;

void WABTaskPreferenceView::refreshExamples()
{
    markExample(m_completedExample, m_completed->currentData().toInt());
    markExample(m_cancelledExample, m_cancelled->currentData().toInt());
}

void WABTaskPreferenceView::setValues(const WABTaskPreferences &values)
{
    m_badge->setChecked(values.badge);
    m_colorWithLabel->setChecked(values.colorWithLabel);
    m_delete->setChecked(values.deleteActivate);
    m_period->setEnabled(values.deleteActivate);
    m_period->setText(WABTaskPreferences::periodText(values.deletePeriod));
    // A stored tag no item has (another release's "none") selects no item
    // and is stored back as it was: saving never turns it into asking.
    m_shownOverdueTag = values.overdueTag;
    m_overdue->setCurrentIndex(m_overdue->findData(values.overdueTag));
    selectData(m_completed, values.completedMarking);
    selectData(m_cancelled, values.cancelledMarking);
    m_warning->setCurrentIndex(qBound(0, values.warningDateRef, 1));
    m_status->setCurrentIndex(qBound(0, values.statusMode, 1));
    if (QAbstractButton *button = m_files->button(values.singleFile == 0 ? 0 : 1))
        button->setChecked(true);
    refreshExamples();
    // A marking stored as neither shows a plain example under the item kept.
    if (values.completedStoredUnmarked)
        markExample(m_completedExample, -1);
    if (values.cancelledStoredUnmarked)
        markExample(m_cancelledExample, -1);
}

WABTaskPreferences WABTaskPreferenceView::values() const
{
    WABTaskPreferences values;
    values.badge = m_badge->isChecked();
    values.colorWithLabel = m_colorWithLabel->isChecked();
    values.deleteActivate = m_delete->isChecked();
    values.deletePeriod = WABTaskPreferences::periodText(m_period->text());
    values.overdueTag = m_overdue->currentIndex() < 0 ? m_shownOverdueTag : m_overdue->currentData().toInt();
    values.completedMarking = m_completed->currentData().toInt();
    values.cancelledMarking = m_cancelled->currentData().toInt();
    values.warningDateRef = m_warning->currentIndex();
    values.statusMode = m_status->currentIndex();
    values.singleFile = qMax(0, m_files->checkedId());
    return values;
}
