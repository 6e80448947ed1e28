#include "WCLKPrintStyleSettings.h"

#include "WCLKStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

struct WCLKPrintStyleSettings::Private
{
    std::unique_ptr<QWidget> view;
    QFormLayout *form = nullptr;
    QComboBox *font = nullptr;
    QCheckBox *categories = nullptr;
    QCheckBox *calendars = nullptr;
    QCheckBox *pageNumber = nullptr;
    QCheckBox *title = nullptr;
    QLineEdit *titleText = nullptr;
    QList<std::pair<QCheckBox *, QString>> options; // boxes kept in templates

    QList<std::pair<QCheckBox *, QString>> boxes() const
    {
        QList<std::pair<QCheckBox *, QString>> all{{title, QStringLiteral("displayTitle")},
                                                   {categories, QStringLiteral("displayCategories")},
                                                   {calendars, QStringLiteral("displayCalendars")},
                                                   {pageNumber, QStringLiteral("displayPageNumber")}};
        return all + options;
    }
};

WCLKPrintStyleSettings::WCLKPrintStyleSettings(const QString &viewName, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->view = std::make_unique<QWidget>();
    d->view->setObjectName(viewName);
    d->form = new QFormLayout(d->view.get());
    d->font = new QComboBox;
    d->font->addItems({WCLKTranslated("Small"), WCLKTranslated("Normal")});
    d->font->setCurrentIndex(1);
    d->form->addRow(WCLKTranslated("Font size:"), d->font);
    d->categories = new QCheckBox(WCLKTranslated("Print categories"));
    d->calendars = new QCheckBox(WCLKTranslated("Print calendars"));
    d->pageNumber = new QCheckBox(WCLKTranslated("Print page numbers"));
    d->title = new QCheckBox(WCLKTranslated("Add title:"));
    d->titleText = new QLineEdit;
    d->titleText->setEnabled(false);
    d->form->addRow(d->categories);
    d->form->addRow(d->calendars);
    d->form->addRow(d->pageNumber);
    d->form->addRow(d->title, d->titleText);

    for (QCheckBox *box : {d->categories, d->calendars, d->pageNumber})
        addOption(box);
    connect(d->font, &QComboBox::activated, this, &WCLKPrintStyleSettings::settingsChanged);
    connect(d->title, &QCheckBox::clicked, this, [this] {
        d->titleText->setEnabled(isOn(d->title));
        if (d->titleText->isEnabled())
            d->titleText->setFocus();
        Q_EMIT settingsChanged();
    });
    connect(d->titleText, &QLineEdit::editingFinished, this, &WCLKPrintStyleSettings::settingsChanged);
}

WCLKPrintStyleSettings::~WCLKPrintStyleSettings() = default;

QWidget *WCLKPrintStyleSettings::view() const { return d->view.get(); }
QFormLayout *WCLKPrintStyleSettings::form() const { return d->form; }
QComboBox *WCLKPrintStyleSettings::fontPopupButton() const { return d->font; }
QCheckBox *WCLKPrintStyleSettings::showCategoriesButton() const { return d->categories; }
QCheckBox *WCLKPrintStyleSettings::showCalendarsButton() const { return d->calendars; }
QCheckBox *WCLKPrintStyleSettings::showPageNumberButton() const { return d->pageNumber; }
QCheckBox *WCLKPrintStyleSettings::showTitleButton() const { return d->title; }
QLineEdit *WCLKPrintStyleSettings::titleTextField() const { return d->titleText; }

bool WCLKPrintStyleSettings::showCategories() const { return isOn(d->categories); }
bool WCLKPrintStyleSettings::showCalendars() const { return isOn(d->calendars); }
bool WCLKPrintStyleSettings::displayPageNumber() const { return isOn(d->pageNumber); }

int WCLKPrintStyleSettings::pageFontSize() const
{
    return d->font->currentIndex() == 0 ? 6 : 8;
}

QString WCLKPrintStyleSettings::userTitle() const
{
    return isOn(d->title) ? d->titleText->text() : QString();
}

void WCLKPrintStyleSettings::saveSettings(QVariantMap &object) const
{
    for (const auto &[box, attribute] : d->boxes())
        object.insert(attribute, isOn(box));
    object.insert(QStringLiteral("labelText"), d->titleText->text());
}

void WCLKPrintStyleSettings::reloadWidgets(const QVariantMap &object)
{
    for (const auto &[box, attribute] : d->boxes())
        box->setCheckState(object.value(attribute).toBool() ? Qt::Checked : Qt::Unchecked);
    d->titleText->setText(object.value(QStringLiteral("labelText")).toString());
    d->titleText->setEnabled(isOn(d->title));
}

void WCLKPrintStyleSettings::addOption(QCheckBox *box, const QString &attribute)
{
    if (!attribute.isEmpty())
        d->options.append({box, attribute});
    connect(box, &QCheckBox::clicked, this, &WCLKPrintStyleSettings::settingsChanged);
}

bool WCLKPrintStyleSettings::isOn(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}
