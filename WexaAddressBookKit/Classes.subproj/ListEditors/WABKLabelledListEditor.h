#pragma once

// The editor of one multi-valued property of a contact (phones, e-mails,
// addresses): a table of labelled values with a label pop-up ending in
// "Custom...", a primary check box, add and remove buttons, the Delete keys,
// double click, copy and paste through a private pasteboard type, and an
// optional filter label that restricts the rows to the home, work or other
// group. Editors of one contact share their working values: every change is
// posted with the working multi-value itself (a shared pointer under
// "Value") and the contact's id ("refUID"), and the other editors of that
// contact take the same object.

#include "WABKListEditorLogic.h"
#include "WTKTableViewDelegate.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;
class WABKLabelDataSource;
class WCKRecord;
class WTKTableView;
#include "WTKTRNavigationBar.h"

using WABKSharedMultiValue = std::shared_ptr<platform::ABMutableMultiValue>;
Q_DECLARE_METATYPE(WABKSharedMultiValue)

class WABKLabelledListEditor : public QObject, public WTKTableViewDelegate
{
    Q_OBJECT
public:
    explicit WABKLabelledListEditor(WABKListEditorFamily family, QObject *parent = nullptr);
    ~WABKLabelledListEditor() override;

    const WABKListEditorFamily &family() const { return m_family; }

    // The editor's view; the host places it. Owned by the editor until the
    // host reparents it.
    QWidget *view() const;
    WTKTableView *tableView() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QLabel *filterNameTextField() const { return m_filterText; }

    // Set-up by the host.
    void setFilterLabel(const QString &label); // empty: no filter
    QString filterLabel() const { return m_filterLabel; }
    void filterLabelTextFieldIsHidden(bool hidden);
    void setPulseTableView(bool pulse);
    bool pulsesTableView() const { return m_pulse; }
    // Switched on, the pop-up offers the five titles of one group (work for
    // a work filter, else home) and ends with "Custom..."; switched off it
    // offers every title and ends with "Tool-Free", which changes nothing.
    // An editor starts with every title and "Custom...". The titles are
    // rebuilt here only, not when the filter changes.
    void setHasCustomMenuItem(bool on);
    void setLabelDataSource(WABKLabelDataSource *source) { m_labelSource = source; }
    void setNavigationBar(WTKTRNavigationBar *bar) { m_navigationBar = bar; }

    virtual void loadFromContact(const WCKRecord &contact);
    // No values any more (a new working multi-value, no primary); the
    // titles offered stay.
    virtual void clearValues();
    virtual void saveToContact(WCKRecord &contact);

    // State, for the host and tests.
    WABKSharedMultiValue workingValues() const { return m_values; }
    QString refUID() const { return m_refUID; }
    QStringList labelTitles() const { return m_titles; }
    QStringList popupItems() const; // the pop-up as shown, "" for the separator
    int rowCount() const { return int(m_rows.indexes.size()); }
    int valueIndexOfRow(int row) const;
    QString textAtRow(int row) const;
    QString labelAtRow(int row) const;
    int primaryFilteredIndex() const { return m_primaryFilteredIndex; }
    bool isDocumentEdited() const { return m_edited; }
    void setDocumentEdited(bool edited) { m_edited = edited; }

    // User actions.
    virtual void add();
    void remove();
    // A pop-up choice: an index past the titles (separator, "Custom...") changes nothing.
    void chooseLabelItem(int row, int index);
    // A committed text; false when refused (the cell stays in editing).
    bool commitText(int row, const QString &text);
    void togglePrimary(int row);
    // Opens the custom label sheet for the row; validateCustomLabel is what
    // its validate button does.
    void openCustomLabelSheet(int row);
    void validateCustomLabel(int row, const QString &title, bool record);
    void deleteSelection();
    void doubleClick(int row, int column);

    bool deleteItemsForTableView(WTKTableView *) override;
    // Whether the editor takes an Edit menu command of its table (all but
    // copy, cut and paste for a list without a pasteboard type; delete only
    // where the family deletes from the Edit menu, with a row selected).
    Q_INVOKABLE bool answersCommand(const QByteArray &selector) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // The Edit menu's commands: the table forwards copy:, cut: and paste: to
    // its data source, this editor (the sender is the menu item, or none).
    void copy(QObject *sender = nullptr);
    void cut(QObject *sender = nullptr);
    void paste(QObject *sender = nullptr);
    // Edit > Delete: removes the selected rows of a list whose family says so.
    void delete_(QObject *sender = nullptr);

Q_SIGNALS:
    void rowPulseStarted(int row);
    void rowPulseStopped();
    void navigationPulseStarted(int index);
    void navigationPulseStopped();
    void valuesChanged();
    // Any change the user made (the host marks its window edited).
    void edited();

protected:
    // Differences of each member of the family.
    virtual QVariant newValue() const = 0;
    virtual QString textOfValue(const QVariant &value) const;
    // The stored value for a committed text; nothing when the text is refused.
    virtual std::optional<QVariant> valueForText(const QString &text) const;
    // The private pasteboard's item for a value, and back (nothing: skipped).
    virtual QVariant pasteboardItem(const QVariant &value) const;
    virtual std::optional<QVariant> valueForPasteboardItem(const QVariant &item) const;
    // The plain text copied beside it.
    virtual QString copiedTextOfValue(const QVariant &value) const;
    // Labels met on load are offered in this order (addresses: last first).
    virtual QStringList loadedLabelsInOfferOrder() const;
    // Addresses are edited in a panel of their own: the editor opens it.
    virtual void editValueAtRow(int row);
    // The label of a row added without a filter label.
    virtual QString newRowLabel() const;
    // Whether a row added to values without a primary one becomes primary
    // (the multi-value's own rule); a list that keeps "no primary" until
    // the user ticks one answers false.
    virtual bool addedRowBecomesPrimary() const { return true; }
    // The label an offered title stands for: the label it was made from when
    // the contact or the label source gave it (a name of the user's that a
    // built-in label or a property also names keeps its own spelling), else
    // the family's built-in label of that title, else the title itself.
    QString labelOfOfferedTitle(const QString &title) const;

    // Records a change by the user and emits edited().
    void markEdited();

    void refilter();
    void reload();
    void postChange();
    void replaceValueAtRow(int row, const QVariant &value);
    void selectAndEditRow(int row);
    // The values are left without a primary one.
    void clearStoredPrimary();
    // Appends a value to the working values; it becomes primary when none
    // is and addedRowBecomesPrimary() allows it.
    void appendValue(const QVariant &value, const QString &label);

private:
    void buildView();
    // The table's edits run once its cell editor has closed (they reload
    // the table), or at once when the editor saves first.
    void deferEdit(std::function<void()> edit);
    void applyPendingEdits();
    void rebuildLabelTitles();
    void appendTitles(const QStringList &labels);
    // Whether the pop-up already offers this label (or, for a family that
    // offers titles, this title).
    bool isOffered(const QString &label, const QString &title) const;
    void receiveChange(const QVariant &object, const QVariantMap &userInfo, const void *sender);
    void applyTitle(int row, const QString &title, const QString &label, bool fromCustomSheet);
    void moveOut(int row, const QString &target);
    void updateValuesWithLabel(const QString &target);
    void updateRemoveButton();
    QList<int> selectedRows() const;

    class Model;
    class LabelDelegate;

    WABKListEditorFamily m_family;
    WABKSharedMultiValue m_values;
    WABKFilteredRows m_rows;
    int m_primaryFilteredIndex = -1;
    QString m_refUID;
    QString m_filterLabel;
    QStringList m_titles;
    QStringList m_offeredLabels; // the label behind each title, same order
    int m_builtInTitles = 0; // the family's own titles, first in m_titles
    bool m_hasCustomItem = true;
    bool m_pulse = true;
    bool m_edited = false;
    WABKLabelDataSource *m_labelSource = nullptr;
    QPointer<WTKTRNavigationBar> m_navigationBar;

    QPointer<QWidget> m_view;
    WTKTableView *m_table = nullptr;
    Model *m_model = nullptr;
    LabelDelegate *m_delegate = nullptr;
    QList<std::function<void()>> m_pendingEdits;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLabel *m_filterText = nullptr;
};
