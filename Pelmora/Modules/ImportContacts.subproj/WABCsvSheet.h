#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QComboBox;
class QCheckBox;
class QDialog;
class QLabel;
class QSpinBox;
class QTableWidget;
class QWidget;

// What the contact and the task import sheets share: a delimited text file
// read whole, shown one line at a time in a table with one row per column of
// the file (its field, then two pop-ups the kind fills), a line stepper, an
// exclusion box per line, a preview beside the table and the import and
// cancel buttons. A kind fills the pop-ups, the preview and the import.
class WABCsvSheet : public QObject
{
    Q_OBJECT

public:
    ~WABCsvSheet() override;

    void setEncoding(std::optional<int> encoding);
    Q_INVOKABLE void setEncoding(const QVariant &encoding);
    // An empty separator splits at ",".
    Q_INVOKABLE void setSeparatedCharacter(const QString &separator);
    // Reads the last path and shows the sheet on the main window; false
    // (after the read-failure alert) when the file gives nothing.
    Q_INVOKABLE bool displayPanelWithFilenames(const QStringList &paths);

    const QList<QStringList> &rows() const;
    int countOfRows() const;
    int indexRow() const;
    bool isExcluded(int line) const;

    void showLine(int line);
    void setShownLineExcluded(bool excluded);
    void cancel();

    QDialog *panel() const;
    QTableWidget *tableView() const;

    // The title a typed text picks among a pop-up's titles: the one it
    // names exactly (case aside), else the first that begins with it; -1
    // for none. Null titles (separators) are never picked.
    static int typeAheadMatch(const QStringList &titles, const QString &typed);

public slots:
    void validateCsvImportPanelActivated(QObject *sender = nullptr);
    void cancelCsvImportPanelActivated(QObject *sender = nullptr);

protected:
    WABCsvSheet();
    // Builds the sheet: the table's headers, the preview beside it, the
    // title and the texts of the strings table.
    void buildSheet(const QString &title, const QStringList &headers, QWidget *preview, const char *stringsTable);
    // The row under the table where a kind adds controls of the line.
    QBoxLayout *lineBar() const;
    // The fields of the table's data column in the pop-ups' smaller font.
    void setDataInPopUpFont(bool small);
    // A pop-up of the table (small font); a null title is a separator.
    static QComboBox *tablePopUp(const QStringList &titles);
    // The property and format pop-ups of a row, made once with their titles
    // and choice handlers (column, item), then set to the column's items.
    void fillPopUps(int column, const QStringList &propertyTitles, int property, const QStringList &formatTitles,
                    int format, bool formatEnabled, const std::function<void(int, int)> &chooseProperty,
                    const std::function<void(int, int)> &chooseFormat);
    // Reloads the table and the preview after a change.
    void refresh();

    // What a kind adds.
    virtual void fileWasRead() = 0;                 // set up the columns
    virtual void fillRow(int column) = 0;           // the two pop-ups of a row
    virtual void updatePreview() = 0;
    virtual void lineWasShown() { }
    virtual void validate() = 0;
    // The read-failure message ("%@" for the program's name and the path)
    // and what "Choose Another..." does.
    virtual QString readFailureMessage() const = 0;
    // The alert's message for a file read whole that holds no field.
    virtual QString noFieldMessage() const { return readFailureMessage(); }
    // The alternate button of the read-failure alert; empty for the shared
    // "Choose Another...". The no-field alert always has the shared one.
    virtual QString readFailureAlternateTitle() const { return {}; }
    virtual void chooseAnotherFile() { }

private:
    class Private;
    std::unique_ptr<Private> d;
};
