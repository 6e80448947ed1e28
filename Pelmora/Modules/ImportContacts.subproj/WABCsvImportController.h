#pragma once

#include "WABCsvContactMapping.h"
#include "WABCsvSheet.h"

#include "WCKPerson.h"

#include <functional>

class WABKDetailsView;

// The contact import sheet: for every column of the file the user picks an
// address book property and, where it has them, a label or a date format;
// a read-only details view previews the contact the shown line yields, and
// each line may give its addresses a country of its own. Validation makes a
// contact of every line not excluded and hands them all at once to the
// contacts module.
class WABCsvImportController : public WABCsvSheet
{
    Q_OBJECT

public:
    static WABCsvImportController *sharedInstance();
    ~WABCsvImportController() override;

    // Where imported contacts go: by default the contacts module's
    // "addRecordToImportedGroup", else straight into the contact store.
    using ImportSink = std::function<void(const QList<WCKPersonPtr> &)>;
    void setImportSink(ImportSink sink);

    const QList<WABCsvContactMapping::Column> &columns() const;
    QString countryCode(int line) const;

    void setShownLineCountryCode(const QString &code);
    void chooseProperty(int column, int position);
    void chooseLabelOrFormat(int column, const QString &text);
    // Adds a custom field name (when new) and gives it to the column.
    void createCustomField(int column, const QString &name);
    // The contact dictionary of a line, as the preview shows it.
    QVariantMap contactDictionaryAtIndex(int line) const;
    // Imports every line not excluded and closes the sheet; answers the contacts.
    QList<WCKPersonPtr> importContacts();

    WABKDetailsView *previewDetailsView() const;

protected:
    void fileWasRead() override;
    void fillRow(int column) override;
    void updatePreview() override;
    void lineWasShown() override;
    void validate() override;
    QString readFailureMessage() const override;
    void chooseAnotherFile() override;

private:
    WABCsvImportController();
    class Private;
    std::unique_ptr<Private> d;
};
