#pragma once

#include "WABKSetRowView.h"

class WTKDetailsPopUpButton;

// One chat account as the group edits it.
struct WABKChatAccount
{
    QString value;       // the screen name
    QString label;
    QString property;    // "aim", "icq", "msn", "yahoo", "jabber", "skype"
    bool primary = false;
    QString identifier;  // the stored entry's, kept when written back
};

namespace WABKChat {

// The six services, in pop-up order.
QStringList services();
// The contact property of a service; empty for an unknown one.
QString propertyForService(const QString &service);
// The account list of six multi-values (by service): service by service in
// the order skype, jabber, yahoo, msn, icq, aim.
QList<WABKChatAccount> accountsFromMultiValues(const QMap<QString, platform::ABMultiValue> &lists, bool rearrange);
// The six multi-values of an account list: each account under its service
// with its label, the primary one primary; an account added without a
// name is kept with its empty name. Accounts of an unknown service are
// not written.
QMap<QString, platform::ABMutableMultiValue> multiValuesFromAccounts(const QList<WABKChatAccount> &accounts);

} // namespace WABKChat

// A chat account row: the editable row with a service pop-up.
class WABKRolloverIMLabelEditableRowView : public WABKRolloverLabelEditableRowView
{
    Q_OBJECT
public:
    explicit WABKRolloverIMLabelEditableRowView(const QRect &frame, QWidget *parent = nullptr);
    // The borderless service pop-up: the six services, each item's data
    // its key. Read mode shows the service in parentheses, plain and
    // inert, flush with the row's right edge; edit mode the bare name,
    // bold and enabled, 38 points from it.
    WTKDetailsPopUpButton *imTypeControl() const { return m_service; }
    // The service as read mode shows it: "(Skype)".
    QString serviceText() const;
    // Selects the service's item; an unknown service keeps the selection.
    void setService(const QString &service);
    void setEdited(bool flag) override;
    QList<QWidget *> keyViewOrder() const override;

protected:
    void layoutControls() override;
    qreal rightEndWidth() const override;

private:
    void placeService();
    WTKDetailsPopUpButton *m_service = nullptr;
};

// A contact's chat accounts: six multi-values shown as one list whose
// service the user may change. Edits stay in the list and are written back
// to the six multi-values when editing ends; a change of the contact does
// not rebuild the list while it holds unwritten edits.
class WABKIMSetRowView : public WABKSetRowView
{
    Q_OBJECT
public:
    explicit WABKIMSetRowView(const QRect &frame, QWidget *parent = nullptr);

    QList<WABKChatAccount> accounts() const { return m_accounts; }
    bool hasBeenEdited() const { return m_hasBeenEdited; }

    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    QList<QPair<QString, WABKDetails::Action>> menuItems() const override;
    void runAction(WABKDetails::Action action, int index) override;
    QIcon iconForAction(WABKDetails::Action action) const override;
    void launchAction(WABKRolloverLabelEditableRowView *row) override;
    void buildMenu(WABKRolloverLabelEditableRowView *row, const QPoint &globalPos) override;

    void createRowViewFromRowView(QWidget *sender) override;
    void deleteRowViewFromRowView(WABKRolloverLabelEditableRowView *row) override;
    void setAsPrimaryRowViewFromRowView(WABKRolloverLabelEditableRowView *row) override;
    void updateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) override;
    void updateLabel(const QString &label, WABKRolloverLabelEditableRowView *row, bool save) override;
    void updateProperty(const QString &service, WABKRolloverLabelEditableRowView *row) override;
    using WABKSetRowView::createRowViewFromRowView;

protected:
    void readBoundValue() override;
    void writeBack() override;
    bool observesKey(const QString &key) const override;
    void observedChange() override;
    void buildRollOverRows() override;

private:
    WABKRolloverIMLabelEditableRowView *makeAccountRow(int index);
    void renumber();
    QList<WABKChatAccount> m_accounts;
    bool m_hasBeenEdited = false;
    QString m_clickedService;
};
