#pragma once

#include "WABKAddressEditLayouts.h"
#include "WABKLabelDataSource.h"
#include "WABKLabelledListEditor.h"

#include <QPointer>

#include <array>

class QAction;
class QComboBox;
class QDialog;
class QLineEdit;
class QCompleter;
class QStringListModel;
class WABKStreetTextEdit;

// The postal addresses of a contact. Rows show each address on one line;
// an address is edited in a sheet whose fields follow its country's format,
// completing from the addresses of all contacts. Only three boxes: work,
// home and other. Row pulsing is off at creation. As a label source it has
// no labels of its own to offer and records none.
class WABKContactMultiAddress : public WABKLabelledListEditor, public WABKLabelDataSource
{
    Q_OBJECT
public:
    explicit WABKContactMultiAddress(QObject *parent = nullptr);
    ~WABKContactMultiAddress() override;

    // Opens the sheet for the selected row (adds an address when none is).
    void editAddress();
    void add() override;
    // The sheet's buttons.
    void validateEdition();
    void cancelEdition();

    // The sheet and its parts.
    QDialog *editionPanel() const { return m_panel; }
    QComboBox *countryPopUp() const { return m_countries; }
    // Every field is one line but the street, which may hold several.
    QWidget *field(WABKAddressEditField field) const { return m_fields[int(field)]; }
    QLineEdit *lineField(WABKAddressEditField field) const;
    WABKStreetTextEdit *streetField() const { return m_street; }
    QString fieldText(WABKAddressEditField field) const;
    void setFieldText(WABKAddressEditField field, const QString &text);
    QStringList completionList(WABKAddressEditField field) const;
    bool completionListIsOpen(WABKAddressEditField field) const;
    QString defaultCountryTitle() const { return m_defaultCountryTitle; }
    // The layout last applied to the fields (empty before any).
    QString appliedLayout() const { return m_appliedLayout; }

    // Applies the country pop-up's title: fields shown, country name, layout.
    void applyCountryTitle(const QString &title);

    // Reads the default country (the user's, else the contact store's), then
    // the contact's addresses.
    void loadFromContact(const WCKRecord &contact) override;
    // The sheet's street, city, ZIP, state and country fields and its
    // country pop-up (not the region field, the buttons or the table).
    void setEnabled(bool enabled);
    // Puts the default country a load read into the country field of the sheet.
    void loadFields();
    // Copy, Cut and Delete want a selected row; every other command is on.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    QStringList labelsForProperty(const QString &) const override { return {}; }
    void addLabel(const QString &, const QString &) override {}

protected:
    QVariant newValue() const override;
    QString textOfValue(const QVariant &value) const override;
    QVariant pasteboardItem(const QVariant &value) const override;
    std::optional<QVariant> valueForPasteboardItem(const QVariant &item) const override;
    QString copiedTextOfValue(const QVariant &value) const override;
    QStringList loadedLabelsInOfferOrder() const override;
    void editValueAtRow(int row) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void readDefaultCountry();
    void autofill(WABKAddressEditField field);

    QPointer<QDialog> m_panel;
    QComboBox *m_countries = nullptr;
    std::array<QWidget *, WABKAddressEditFieldCount> m_fields{};
    WABKStreetTextEdit *m_street = nullptr;
    std::array<QStringListModel *, WABKAddressEditFieldCount> m_lists{};
    std::array<QCompleter *, WABKAddressEditFieldCount> m_completers{};
    QString m_defaultCountryTitle; // the country pop-up's default
    QString m_countryString; // the country's name of a new address; set by a load
    QString m_appliedLayout;
    QList<WABKAddressEditField> m_keyLoop; // of the last layout applied
    WABKAddressEditField m_loopBack = WABKAddressEditField::Street;
    int m_editedRow = -1;
    bool m_isEditing = true; // false from adding an address until its sheet closes
};
