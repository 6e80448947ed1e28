#pragma once

// The chat tab of the contact edition panel: one table of the accounts of
// every chat service (service pop-up, account, location pop-up ending in
// "Custom...", primary check box), over WABKChatRows.

#include "WABKChatRows.h"
#include "WABKEditionPage.h"

#include <QPointer>

class QPushButton;
class QTableWidget;

class WABKContactChat : public WABKEditionPage
{
    Q_OBJECT
public:
    enum Column { ServiceColumn = 0, AccountColumn = 1, LocationColumn = 2, PrimaryColumn = 3 };

    explicit WABKContactChat(QObject *parent = nullptr);
    ~WABKContactChat() override;

    QWidget *contactItemView() override;
    QIcon contactItemImage() const override;
    void loadFromContact(const WCKPerson &contact) override;
    void saveToContact(WCKPerson &contact) override;
    QString clientTitle() const override { return m_title; }
    void cleanInterface() override;
    void activateFirstResponder() override;
    void setLabelDataSource(WABKLabelDataSource *source) override { m_labelSource = source; }

    WABKChatRows &rows() { return m_rows; }
    QTableWidget *table() const { return m_table; }

    // What the controls do.
    void addAccount();
    void removeSelected();
    // The Delete keys: removes the selected rows when the selected row has a
    // location; beeps otherwise, and with no row selected.
    void deleteSelected();
    void commitAccount(int row, const QString &text);
    // A location pop-up choice: an index past the titles opens the custom
    // label sheet (answered through validateCustomTitle).
    void chooseLocation(int row, int index);
    void validateCustomTitle(int row, const QString &title, bool record);
    void chooseService(int row, int serviceIndex);
    void togglePrimary(int row);

Q_SIGNALS:
    void customLabelSheetRequested(int row);

private:
    void reload(int selectRow = -1);
    int selectedRow() const;

    WABKChatRows m_rows;
    WABKLabelDataSource *m_labelSource = nullptr;
    QString m_title;
    QPointer<QWidget> m_view;
    QTableWidget *m_table = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_filling = false;
};
