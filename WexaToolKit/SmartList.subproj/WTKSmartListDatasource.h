#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class QWidget;
class WTKSmartListMaker;

// What the controller that opened a smart-list editor may hear; both calls
// are optional. Subclasses of the data source send them from rulesSet().
class WTKSmartListDelegate
{
public:
    virtual ~WTKSmartListDelegate() = default;
    virtual void smartPanelClosedWithData(const QVariant &data) { Q_UNUSED(data); }
    // The rules, the any/all flag and the query the subclass built from them.
    virtual void smartPanelClosedWithDataAndConjonctionAndPredicateStream(const QVariant &data, bool all,
                                                                          const QString &predicate)
    {
        Q_UNUSED(data);
        Q_UNUSED(all);
        Q_UNUSED(predicate);
    }
};

// The base data source of the smart-list editor: it owns the editor, keeps
// the property descriptions and the confirmed rules. Subclasses supply the
// descriptions and texts, build their own query from rules() in rulesSet()
// (passing rule values as arguments, never as text), and turn a stored
// smart list back into rule editing data.
class WTKSmartListDatasource : public QObject
{
    Q_OBJECT
public:
    explicit WTKSmartListDatasource(const QVariantList &dataArray, QObject *parent = nullptr);
    ~WTKSmartListDatasource() override;

    QVariantList dataArray() const { return m_dataArray; }
    void setDataArray(const QVariantList &dataArray) { m_dataArray = dataArray; }
    WTKSmartListMaker *smartListMaker() const { return m_smartListMaker.get(); }
    void setSmartListMaker(std::unique_ptr<WTKSmartListMaker> maker);
    QVariantMap rules() const { return m_rules; }
    void setRules(const QVariantMap &rules) { m_rules = rules; }
    WTKSmartListDelegate *delegate() const { return m_delegate; }
    void setDelegate(WTKSmartListDelegate *delegate) { m_delegate = delegate; }

    void showModalOnWindow(QWidget *window);
    void setSmartTitle(const QString &title);
    QString smartTitle() const;
    void setSmartListRowWithData(const QVariantList &data, bool anyOrAll);

    // Called after OK, once the rules are stored.
    virtual void rulesSet();
    virtual QVariantList interpretSmartDataForEditing(const QVariant &smartData);
    virtual bool shouldShowWarningForProperties(const QStringList &propertyTitles);
    void setSearchTitle(const QString &title);

private:
    QVariantList m_dataArray;
    QVariantMap m_rules;
    std::unique_ptr<WTKSmartListMaker> m_smartListMaker;
    WTKSmartListDelegate *m_delegate = nullptr;
};
