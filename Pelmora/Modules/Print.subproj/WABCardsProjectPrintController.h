#pragma once

#include "WABProjectCardContent.h"
#include "WCLKCardsPrintController.h"

// Project cards on the card frame of the calendar cards: a headline with the
// title and the primary category's badge, the ticked dates, place, status,
// priority, progress and process rows, the steps one by one, the
// categories, the project's resources, its custom fields and its comment.
// Projects print in the owner's order and group under the day of their end
// date; a project without an end date gets no date heading.
class WABCardsProjectPrintController : public WCLKCardsPrintController
{
    Q_OBJECT
public:
    explicit WABCardsProjectPrintController(QObject *parent = nullptr);

    void setProjects(const QList<WABProjectCardRecord> &projects);
    const QList<WABProjectCardRecord> &projects() const { return m_projects; }
    int recordCount() const override;

    // Helvetica-Oblique 10, or 12 for the Large set.
    static QFont stepSummaryFont(int indexFont);
    // The height of the blank line of a labelled row laid out in the fonts.
    static qreal blankLineHeight(const Fonts &fonts);

protected:
    QList<int> printOrder(bool grouping) const override;
    QDate groupDate(int record) const override;
    const WBRKCalendarElement *element(int record) const override;
    QString cardHeadline(int record) const override;
    QColor cardCategoryColor(int record) const override;
    void appendRows(int record, qreal width, const Fonts &fonts, QList<WEKPrintCanvasBodyPtr> &bodies) const override;

private:
    QSet<QString> tickedKeys() const;

    QList<WABProjectCardRecord> m_projects;
};
