#pragma once

#include "WABProjectCustomLabelDataSource.h"
#include "WTKSetRowView.h"

#include <QMenu>
#include <QPointer>

#include <memory>

class WABProject;
class WABProjectCustomField;
class WABProjectRolloverLabelEditableRowView;
class WTKSectionEnhancedRowView;

// The custom fields of a project in its inspector: one row per field, most
// recently changed first, under the section row "Custom Fields". The rows
// read and write the project's "CustomField" records directly.
class WABProjectCustomValueSetRowView : public WTKSetRowView
{
    Q_OBJECT

public:
    explicit WABProjectCustomValueSetRowView(const QRect &frame, QWidget *parent = nullptr);
    ~WABProjectCustomValueSetRowView() override;

    // "customfields" binds the row to the project's fields; other names do nothing.
    void bindCustomFields(WABProject *project);
    void unbindCustomFields();
    WABProject *project() const;

    void setLabelDataSource(WABProjectCustomLabelDataSource *source) { m_labelDataSource = source; }
    void setSectionRow(WTKSectionEnhancedRowView *section);
    WTKSectionEnhancedRowView *sectionRow() const;

    // The fields in row order and their rows.
    QList<WABProjectCustomField *> fields() const { return m_fields; }
    QList<WABProjectRolloverLabelEditableRowView *> fieldRows() const { return m_rows; }
    QStringList labelsArray() const { return m_labels; }
    QString sectionTitle() const;

    bool canBeHidden() const override;
    void setEdited(bool flag) override;
    bool mustBeEdited() const { return m_mustBeEdited; }
    void setReadOnly(bool readOnly);
    void refreshView() override;

    // Row delegate calls: a new field (from a field row or the section's
    // add button).
    void createRowViewFromRowView(QObject *row = nullptr);
    void createRowViewFromRowView(WTKSectionEnhancedRowView *sectionRow) override;
    void deleteRowViewFromRowView(WABProjectRolloverLabelEditableRowView *row);
    using WTKSetRowView::deleteRowViewFromRowView;
    static bool checkUpdateValue(const QString &text) { return !text.isEmpty(); }
    // An empty value is refused with an alert.
    bool shouldUpdateValue(const QString &text, QWidget *row);
    void updateValue(const QString &text, int index);
    void updateLabel(const QString &label, int index, bool save);
    // A new label is listed at once in every row's pop-up.
    void updateMenusWithLabel(const QString &label);
    void expandRowView() override;
    void collapseRowView() override;
    bool isCollapsed() const { return m_collapsed; }

    // Clicking a value: large type, copy or nothing by "CustomFieldActionIndex".
    void launchActionForIndex(int index);
    void copyValueAtIndex(int index);
    void largeTypeValueAtIndex(int index);

    // The value menu: "Large Type" and "Copy Value into Clipboard" for the
    // value last clicked; made on first use.
    QMenu *valueMenu();
    int clickedIndex() const { return m_clickedIndex; }

public Q_SLOTS:
    // A click on a value, and a right click on a value or on a label; the
    // sender is the row's control, its tag the row.
    void launchActionActivated(QObject *sender);
    void buildMenuActivated(QObject *sender);

Q_SIGNALS:
    void rowsRebuilt();

protected:
    void buildRollOverRows() override;

private:
    void updateSection();

    QPointer<WABProject> m_project;
    QMetaObject::Connection m_observation;
    WABProjectCustomLabelDataSource *m_labelDataSource = nullptr;
    QPointer<WTKSectionEnhancedRowView> m_section;
    QList<WABProjectCustomField *> m_fields;
    QList<WABProjectRolloverLabelEditableRowView *> m_rows;
    QStringList m_labels;
    bool m_mustBeEdited = false;
    bool m_collapsed = false;
    std::unique_ptr<QMenu> m_cvMenu;
    int m_clickedIndex = -1;
};
