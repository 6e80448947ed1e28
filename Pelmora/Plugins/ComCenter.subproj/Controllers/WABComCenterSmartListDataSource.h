#pragma once

#include "WTKSmartListDatasource.h"

#include <QDateTime>
#include <QVariantList>

#include <functional>

// What a communication smart filter may test, for the rule editor, and the
// predicate text made from the rules the user confirmed.
//
// Values the user typed enter the text only as quoted constants written by
// the predicate layer, so quotes, backslashes, "%" and "$…_start" in them
// match themselves. Dates are relative-day tokens ("$-10_start") or the
// week variables $THIS_WEEK_START, $THIS_WEEK_END, $LAST_WEEK_START and
// $LAST_WEEK_END, which WABComCenterSmartFilterQuery resolves.
class WABComCenterSmartListDataSource : public WTKSmartListDatasource
{
    Q_OBJECT

public:
    // categoryChoices: {"title", "uid"} per category of communications.
    explicit WABComCenterSmartListDataSource(const QVariantList &categoryChoices = {}, QObject *parent = nullptr);

    // The criteria of the editor, in order.
    static QVariantList createDefaultComArray(const QVariantList &categoryChoices);
    static QVariantList entityBridgeArray();
    static QString operatorForComparison(int comparison);
    static bool isNegation(int comparison);

    // The predicate text of the editor's rules ({"Rules", "AnyOrAnd"}).
    static QString predicateFormatForRules(const QVariantMap &rules);
    static QString predicateFormatForRule(const QVariantMap &rule);
    // The stored form ("InterpretedRules") of the editor's rules.
    static QVariantList interpretedRules(const QVariantMap &rules);

    void setEditionRules(const QVariantList &stored, int conjonction);

    // Called with the title, the text and {"InterpretedRules", "Conjonction"}
    // when the user confirms; nothing is called on cancel.
    using Finished = std::function<void(const QString &title, const QString &predicate, const QVariantMap &userInfo)>;
    void setFinished(Finished finished) { m_finished = std::move(finished); }

    void rulesSet() override;

private:
    Finished m_finished;
};
