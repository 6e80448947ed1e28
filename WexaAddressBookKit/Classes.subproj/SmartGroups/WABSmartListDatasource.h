#pragma once

// The contact data source of the smart-list editor: it offers the rule
// table, loads a smart group's search element into the editor's rows and,
// on OK, turns the rows into one search element that it hands to its
// delegate (smartPanelClosedWithData with a QVariant holding a
// platform::ABSearchElement). It keeps no smart-group data of its own.

#include "WTKSmartListDatasource.h"

#include "platform/addressbook/ABSearchElement.h"

#include <QDateTime>

class WABSmartListDatasource : public WTKSmartListDatasource
{
    Q_OBJECT
public:
    // now: the time the table's date conditions start at.
    explicit WABSmartListDatasource(const QDateTime &now = QDateTime::currentDateTime(), QObject *parent = nullptr);
    ~WABSmartListDatasource() override;

    // Loads an existing smart group's element into the editor.
    void setEditionData(const platform::ABSearchElement &element);
    // Asks the editor to check its rows again (shows or hides the warning).
    void propertyActivated();

    QVariantList interpretSmartDataForEditing(const QVariant &smartData) override;
    void rulesSet() override;
    bool shouldShowWarningForProperties(const QStringList &propertyTitles) override;

    // The element the last confirmation built (null when none).
    platform::ABSearchElement lastElement() const { return m_lastElement; }
    // True when the loaded element holds more than the rows can show, so
    // that OK would change it.
    bool loadedElementIsIncomplete() const { return m_incomplete; }

    // The warning's picture, drawn here.
    static QImage warningImage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void limitIntervalFields();

    platform::ABSearchElement m_lastElement;
    bool m_incomplete = false;
};
