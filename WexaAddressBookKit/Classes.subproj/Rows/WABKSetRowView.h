#pragma once

#include "WABKDetailsLogic.h"
#include "WABKLabelDataSource.h"
#include "WABKRolloverLabelEditableRowView.h"

#include "WCKPerson.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSetRowView.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QIcon>
#include <QPointer>

class QMenu;

// What differs between the groups of a contact's repeating properties.
struct WABKSetRowKind
{
    QString binding;          // "emails", "phones", ...
    QString property;         // the address book property bound
    QString actionDefault;    // the user default read on a plain click; empty: every click opens the menu
    QStringList defaultLabels;
    QString newLabel;         // the label of an added entry
    WABKDetails::Ordering ordering = WABKDetails::Ordering::WorkHomeOther;
    QString placeholder;      // "no email"
    QString addTip, removeTip, primaryTip;
    // Whether the label menus offer the label data source's labels, and
    // whether a custom label saved in the panel is recorded there.
    bool usesLabelSource = true;
    bool savesToLabelSource = true;
    // Whether the primary entry heads the group even when the entries are
    // shown as stored (e-mails: the address a message goes to comes first).
    bool primaryOnTop = false;
};

// One group of the details view: an invisible row under its section header,
// bound to one multi-value of a contact, that makes one entry row per value
// in display order (primary first) and applies every edit to the bound
// contact at once.
//
// Showing never rewrites the contact: the display order is computed on a
// copy and entry rows carry the stored index. Every edit changes the
// group's copy, by stored index, and writes it to the contact, so an entry
// added after the last was removed lands on the contact too.
class WABKSetRowView : public WTKSetRowView, public WABKEntryRowDelegate
{
    Q_OBJECT
public:
    WABKSetRowView(const WABKSetRowKind &kind, const QRect &frame, QWidget *parent = nullptr);
    ~WABKSetRowView() override;

    const WABKSetRowKind &kind() const { return m_kind; }

    // Binds the group's binding to the contact (the property is the key
    // path); other names are ignored.
    virtual void bind(const QString &binding, const WCKPersonPtr &person, const QString &keyPath);
    virtual void unbind(const QString &binding);
    WCKPersonPtr boundPerson() const { return m_person; }

    void refreshView() override;
    void setRearrange(bool flag) { m_rearrange = flag; }
    bool rearrange() const { return m_rearrange; }
    void setLabelDataSource(WABKLabelDataSource *source) { m_labelSource = source; }
    WABKLabelDataSource *labelDataSource() const { return m_labelSource; }
    void setReadOnly(bool flag);
    bool isReadOnly() const { return m_readOnly; }

    platform::ABMultiValue observedMultiValue() const { return m_list; }
    QStringList labelsArray() const { return m_labels; }
    // Entry rows top to bottom.
    QList<WABKRolloverLabelEditableRowView *> entryRows() const;
    qint64 clickedIndex() const { return m_clickedIndex; }
    WTKSectionEnhancedRowView *sectionRow() const;

    // Edit mode of the group: the header shows while editing, and outside
    // it only when there are entries.
    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    // The last key view of the group after chaining it behind view.
    QWidget *resetKeyViewsWithView(QWidget *view);

    // The action menu's titles and actions.
    virtual QList<QPair<QString, WABKDetails::Action>> menuItems() const;
    // The action of a plain click for the action index.
    virtual WABKDetails::Action actionForIndex(qint64 index) const;
    // The submenu an action item opens in place of running its action
    // (nullptr: the item runs it).
    virtual QMenu *submenuForAction(WABKDetails::Action action);
    // Runs an action on the entry at a stored index.
    virtual void runAction(WABKDetails::Action action, int index);
    // Whether the action's item is enabled (an action that a plug-in found
    // by name carries out is not, while that plug-in is absent).
    virtual bool isActionAvailable(WABKDetails::Action action) const;
    // The picture beside an action's item; none by default.
    virtual QIcon iconForAction(WABKDetails::Action action) const;
    // The menu as it would pop up for the entry at a stored index.
    QMenu *actionMenu(int index);

    // WABKEntryRowDelegate
    void createRowViewFromRowView(QWidget *sender) override;
    void deleteRowViewFromRowView(WABKRolloverLabelEditableRowView *row) override;
    using WTKSetRowView::deleteRowViewFromRowView;
    void setAsPrimaryRowViewFromRowView(WABKRolloverLabelEditableRowView *row) override;
    bool checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    bool shouldUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    void updateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    void updateLabel(const QString &label, WABKRolloverLabelEditableRowView *row, bool save) override;
    void updateMenusWithLabel(const QString &label) override;
    void launchAction(WABKRolloverLabelEditableRowView *row) override;
    void buildMenu(WABKRolloverLabelEditableRowView *row, const QPoint &globalPos) override;

    // Asked by the section header.
    void createRowViewFromRowView(WTKSectionEnhancedRowView *header) override
    {
        createRowViewFromRowView(static_cast<QWidget *>(header));
    }
    void collapseRowView() override;
    void expandRowView() override;

Q_SIGNALS:
    // The group changed the contact.
    void multiValueWritten();

protected:
    void buildRollOverRows() override;
    // The entry row of the group's kind.
    virtual WABKRolloverLabelEditableRowView *makeEntryRow();
    // Gives a new row its delegate, index, labels, tool tips and placeholder.
    WABKRolloverLabelEditableRowView *prepareEntryRow(WABKRolloverLabelEditableRowView *row, int index);
    // Shows the stored entry in its row.
    virtual void fillEntryRow(WABKRolloverLabelEditableRowView *row, int index);
    // The display text of a value.
    virtual QString displayText(const QVariant &value) const;
    // The value of an added entry.
    virtual QVariant newValue() const { return QString(); }
    // The value's text as the clipboard and large type get it.
    virtual QString plainText(int index) const;
    // Reads the bound value.
    virtual void readBoundValue();
    // Whether a change of the contact's key concerns the group.
    virtual bool observesKey(const QString &key) const;
    // The contact changed what the group shows.
    virtual void observedChange() { refreshView(); }
    // Writes the group's list back to the contact.
    virtual void writeBack();

    void setList(const platform::ABMutableMultiValue &list) { m_list = list; }
    platform::ABMutableMultiValue &list() { return m_list; }
    void rebuildLabels();
    // The stored indexes top to bottom on screen (before the primary of a
    // group that heads with it is moved up).
    QList<int> shownOrder() const;
    void placeRowsInOrder(const QList<WABKRolloverLabelEditableRowView *> &rows);
    void relayout();
    void resetDetailsKeyViews();
    // The shared upward calls.
    static void displayLargeType(const QString &text);
    void copyToClipboard(const QString &text);

    WABKSetRowKind m_kind;
    WCKPersonPtr m_person;
    QString m_keyPath;
    int m_observer = 0;
    bool m_writing = false;
    bool m_rearrange = true;
    bool m_readOnly = false;
    bool m_edited = false;
    qint64 m_clickedIndex = -1;
    QStringList m_labels;
    WABKLabelDataSource *m_labelSource = nullptr;
    QPointer<QMenu> m_menu;

private:
    void observe();
    void stopObserving();
    platform::ABMutableMultiValue m_list;
};
