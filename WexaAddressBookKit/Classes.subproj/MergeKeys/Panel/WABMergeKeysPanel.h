#pragma once

// The one floating panel of merge keys shared by the application: the keys
// of contacts, of the user's own card, of the date and time and the
// label-indexed forms, then the sections the application adds (task and
// event keys). The user narrows the list by section and by a search text
// (matched literally), sees with which features the selected key works,
// and hands keys over by copy, drag (plain text, one key a line) or a
// double-click that types the key into the focused text of the main window.
// Other libraries reach it by the name "WABMergeKeysPanel".

#include "platform/foundation/Predicate.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;
class WABMergeWarningView;

namespace platform {
class ArrayController;
}

class WABMergeKeysPanel : public QObject
{
    Q_OBJECT
public:
    static WABMergeKeysPanel *sharedInstance();
    // A panel of its own (tests); the shared one is made by sharedInstance.
    WABMergeKeysPanel();
    ~WABMergeKeysPanel() override;

    QWidget *panel() const;
    QTableView *tableView() const;
    QLineEdit *searchField() const;
    WABMergeWarningView *warningArea() const;
    QToolButton *helpButton() const;

    Q_INVOKABLE void showPanel();

    // Adds a section: its entries after the list's, one more segment as wide
    // as asked, and the predicate format that selects its entries (a later
    // section of the same title replaces the format).
    Q_INVOKABLE void appendNewSectionWithTitle(const QString &title, double width, const QString &predicateFormat,
                                               const QVariantList &values);

    QVariantList valueArray() const;
    void setValueArray(const QVariantList &entries);

    // Sections: 0 All, 1 Me, 2 Contact, 3 Date, then those added.
    int sectionCount() const;
    QString sectionLabel(int index) const;
    int sectionWidth(int index) const;
    int selectedSection() const;
    void selectSection(int index);
    void setSearchText(const QString &text);
    // The entries the list shows, in order; and the column's header text.
    QVariantList shownEntries() const;
    QString headerText() const;
    // Selection of shown rows.
    void selectRows(const QList<int> &rows);

    qint64 warningCode() const;

    // The entries whose key or description holds the text (case-sensitive,
    // taken literally) and that the section's predicate accepts; an invalid
    // predicate (no text, no section) lets everything through.
    static platform::Predicate filterPredicate(const QString &searchText, const platform::Predicate &section);
    // 1 for a label-indexed key, 2 for task and event keys, 0 otherwise.
    static qint64 warningCodeForKey(const QString &value);
    // What the list holds: the listed keys, then the label-indexed forms;
    // nothing when the listed keys could not be read.
    static QVariantList listedEntries(const QVariantList &mergeKeys, const QVariantList &regexMergeKeys);
    // The keys of the entries, each followed by a line break.
    static QString pasteboardText(const QVariantList &entries);

    // Where a double-click types its key: the main window's focus widget.
    // Tests and the application may say which window that is.
    void setMainWindowLocator(std::function<QWidget *()> locator);

public Q_SLOTS:
    void filterActivated(QObject *sender = nullptr);
    void copy(QObject *sender = nullptr);
    void paste(QObject *sender = nullptr) { Q_UNUSED(sender) }
    void copyAndPasteActivated(QObject *sender = nullptr);
    void helpActivated(QObject *sender = nullptr);
    void frontActivated(QObject *sender = nullptr) { Q_UNUSED(sender) }
    void tableViewSelectionDidChange();

private:
    struct Section;
    void build();
    void addSegment(const QString &label, int width, const platform::Predicate &predicate);
    QVariantList selectedEntries() const;
    QWidget *mainWindow() const;
    void updateHeader();

    std::unique_ptr<QWidget> m_panel;
    platform::ArrayController *m_controller = nullptr;
    QTableView *m_table = nullptr;
    QLineEdit *m_search = nullptr;
    QButtonGroup *m_segments = nullptr;
    QWidget *m_segmentBar = nullptr;
    QToolButton *m_help = nullptr;
    WABMergeWarningView *m_warning = nullptr;
    std::vector<Section> m_sections;
    std::function<QWidget *()> m_mainWindowLocator;
    QPointer<QWidget> m_workingWindow; // the window last activated other than the panel
};
