#pragma once

#include "WABKSetRowView.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class WABKRolloverARLabelRowView;
class WABKStreetTextEdit;

// What an address row asks of its group, field by field.
class WABKAddressRowDelegate
{
public:
    virtual ~WABKAddressRowDelegate() = default;
    virtual QVariantMap addressValueForRowView(WABKRolloverARLabelRowView *row) = 0;
    virtual bool checkUpdateValue(const QString &text, const QString &key, WABKRolloverARLabelRowView *row) = 0;
    // false restores the stored value.
    virtual bool shouldUpdateValue(const QString &value, const QString &key, WABKRolloverARLabelRowView *row)
    {
        Q_UNUSED(value); Q_UNUSED(key); Q_UNUSED(row);
        return true;
    }
    virtual void updateValue(const QString &value, const QString &key, WABKRolloverARLabelRowView *row) = 0;
};

// One postal address: in read mode the address on several lines as its
// country writes it; in edit mode five fields arranged by the country's
// layout, with a pop-up of countries below them. A street may hold several
// lines and wraps at the field's width: its field grows to show every line.
class WABKRolloverARLabelRowView : public WABKRolloverLabelEditableRowView
{
    Q_OBJECT
public:
    explicit WABKRolloverARLabelRowView(const QRect &frame, QWidget *parent = nullptr);

    void setAddressDelegate(WABKAddressRowDelegate *delegate) { m_addressDelegate = delegate; }

    WABKStreetTextEdit *streetEditControl() const { return m_street; }
    QLineEdit *cityEditControl() const { return m_fields[WABKDetails::City]; }
    QLineEdit *zipEditControl() const { return m_fields[WABKDetails::ZIP]; }
    QLineEdit *stateEditControl() const { return m_fields[WABKDetails::State]; }
    QLineEdit *countryEditControl() const { return m_fields[WABKDetails::Country]; }
    QWidget *field(WABKDetails::AddressField f) const;
    QString fieldText(WABKDetails::AddressField f) const;
    QString fieldPlaceholder(WABKDetails::AddressField f) const;
    QComboBox *countryCodePopUpButton() const { return m_countryPopUp; }
    // The code the edit form lays the fields out for.
    QString layoutCountryCode() const { return m_layoutCode; }
    QString layoutMethod() const { return m_layoutMethod; }

    void setEdited(bool flag) override;
    QWidget *newRowFocusControl() const override;
    QList<QWidget *> keyViewOrder() const override;
    // The country chosen in the pop-up by its title.
    void chooseCountryTitle(const QString &title);
    // Ends the editing of one field as the field itself would.
    void finishField(WABKDetails::AddressField field);

    // The address key of each field.
    static QString keyForField(WABKDetails::AddressField field);

protected:
    bool usesLineEditor() const override { return false; }
    void layoutControls() override;
    // The primary address shows its five fields in bold too.
    void showPrimary(bool primary) override;

private:
    void applyCountry(const QString &code, bool keepTexts);
    void fieldTextChanged(WABKDetails::AddressField f);
    void fieldTextEdited(WABKDetails::AddressField f, const QString &text);
    void setFieldText(WABKDetails::AddressField f, const QString &text);
    void setFieldPlaceholder(WABKDetails::AddressField f, const QString &text);
    void sizeField(WABKDetails::AddressField f);
    bool allFieldsEmpty() const;
    QVariantMap storedAddress();

    WABKAddressRowDelegate *m_addressDelegate = nullptr;
    // The one-line fields; the street's slot stays empty.
    std::array<QLineEdit *, WABKDetails::AddressFieldCount> m_fields{};
    WABKStreetTextEdit *m_street = nullptr;
    QLabel *m_caption = nullptr;
    QComboBox *m_countryPopUp = nullptr;
    QString m_layoutCode;
    QString m_layoutMethod;
    QList<QWidget *> m_keyFields; // in the order of the country's layout
    bool m_applying = false;
};

// A contact's postal addresses.
class WABKAddressesSetRowView : public WABKSetRowView, public WABKAddressRowDelegate
{
    Q_OBJECT
public:
    explicit WABKAddressesSetRowView(const QRect &frame, QWidget *parent = nullptr);

    // The country code of a new address: the user default
    // "DefaultAddressCountryCode", else the contact store's, else "us".
    static QString newAddressCountryCode();
    static QVariantMap newAddress();

    QVariantMap addressValueForRowView(WABKRolloverARLabelRowView *row) override;
    bool checkUpdateValue(const QString &text, const QString &key, WABKRolloverARLabelRowView *row) override;
    void updateValue(const QString &value, const QString &key, WABKRolloverARLabelRowView *row) override;
    using WABKSetRowView::checkUpdateValue;
    using WABKSetRowView::updateValue;

    QList<QPair<QString, WABKDetails::Action>> menuItems() const override;
    WABKDetails::Action actionForIndex(qint64 index) const override;
    void runAction(WABKDetails::Action action, int index) override;
    // The host of the web map search page.
    static QString webMapHost();

protected:
    WABKRolloverLabelEditableRowView *makeEntryRow() override;
    QString displayText(const QVariant &value) const override;
    QString plainText(int index) const override;
    QVariant newValue() const override;
};
