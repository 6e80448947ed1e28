#include "WCMKKindPanel_p.h"

#include "WCMKConstants.h"
#include "WCMKContactSource.h"
#include "WCMKEditionRules.h"
#include "WCMKCoreRecord.h"
#include "WCMKDatePopUp.h"
#include "WCMKDetailsLayout.h"
#include "WCMKRecordEditionProtocol.h"
#include "WTKCompleteTextField.h"
#include "WTKTimeTextField.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace WCMKKindPanel {

QComboBox *popUp(const QString &propertyKey)
{
    auto *box = new QComboBox;
    for (const auto &item : WCMKDetailsLayout::popUpItems(propertyKey))
        box->addItem(WCMKLocalized(item.first), item.second);
    return box;
}

WCMKDatePopUp *datePopUp()
{
    return new WCMKDatePopUp;
}

WTKCompleteTextField *numberField()
{
    auto *field = new WTKCompleteTextField;
    field->setExampleString(QStringLiteral("0123456789"));
    field->setCompletes(true);
    // The field completes inline first; the candidates are then those of
    // what the user typed, the part before the completed remainder.
    QObject::connect(field->lineEdit(), &QLineEdit::textEdited, field, [field] {
        QStringList numbers;
        WCMKContactSource *contacts = WCMKContactSource::shared();
        for (const QString &id : contacts->personUniqueIds())
            numbers += contacts->phoneNumbers(id);
        const QStringList candidates = WCMKEditionRules::numberCandidates(field->typedString(), numbers);
        field->replaceItemsKeepingText(candidates);
        field->hidePopUp();
        // The list opens when there is a choice to make.
        if (candidates.size() >= 2) {
            field->setMaxVisibleItems(qMin(int(candidates.size()), WCMKEditionRules::kMaxVisibleCandidates));
            field->showPopUp();
        }
    });
    return field;
}

QWidget *addFormPage(QTabWidget *panel, const QString &identifier, const QString &label,
                     const QList<QPair<QString, QWidget *>> &rows)
{
    auto *page = new QWidget;
    page->setObjectName(identifier);
    auto *form = new QFormLayout(page);
    form->setContentsMargins(10, 8, 10, 8);
    form->setVerticalSpacing(5);
    for (const auto &row : rows) {
        if (row.first.isEmpty())
            form->addRow(row.second);
        else
            form->addRow(WCMKLocalized(row.first) + QLatin1Char(':'), row.second);
        // A time control's label leads to its hour field, which takes the keyboard.
        if (auto *time = qobject_cast<WTKTimeTextField *>(row.second))
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(time)))
                label->setBuddy(time->hourTextField());
    }
    panel->addTab(page, WCMKLocalized(label));
    return page;
}

void watch(WCMKRecordEditionProtocol *controller, const QList<QWidget *> &fields, const bool *loading)
{
    const auto changed = [controller, loading] {
        if (!*loading)
            emit controller->documentEdited();
    };
    for (QWidget *field : fields) {
        // Every date the day field's calendar is given, picked, typed or
        // today's, marks the edit.
        if (auto *day = qobject_cast<WCMKDatePopUp *>(field))
            QObject::connect(day, &WCMKDatePopUp::calendarNotified, controller, changed);
        else if (auto *box = qobject_cast<QComboBox *>(field)) {
            // An item picked from the list; a completing field's text typed.
            QObject::connect(box, &QComboBox::activated, controller, changed);
            if (box->isEditable())
                QObject::connect(box->lineEdit(), &QLineEdit::textEdited, controller, changed);
        }
        else if (auto *line = qobject_cast<QLineEdit *>(field))
            QObject::connect(line, &QLineEdit::textEdited, controller, changed);
        else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
            QObject::connect(text, &QPlainTextEdit::textChanged, controller, changed);
        else if (auto *button = qobject_cast<QAbstractButton *>(field))
            QObject::connect(button, &QAbstractButton::toggled, controller, changed);
    }
}

void selectStored(QComboBox *popUp, const WCMKCoreRecord *record, const QString &property)
{
    const int index = record ? record->valueForProperty(property).toInt() : 0;
    popUp->setCurrentIndex(index >= 0 && index < popUp->count() ? index : 0);
}

void storeText(WCMKCoreRecord *record, const QString &property, const QString &text)
{
    if (text.isEmpty())
        record->removeValueForProperty(property);
    else
        record->setValueForProperty(text, property);
}

} // namespace WCMKKindPanel
