#pragma once

#include <QFileDialog>
#include <QStringList>

namespace platform {

// An open panel that chooses one folder package: a folder whose name ends in
// one of the given extensions counts as a single item, as a file does.
// Open, a double click or Return on a package answers it; on any other
// folder they open that folder, so ordinary folders are gone through and
// never chosen. A name that does not exist is refused as the toolkit's
// dialog refuses it.
class PackageOpenPanel : public QFileDialog
{
    Q_OBJECT

public:
    PackageOpenPanel(QWidget *parent, const QString &title, const QString &directory, const QStringList &extensions);

    // Whether path is a package of one of the panel's extensions.
    bool isPackage(const QString &path) const;
    // The package chosen (empty until Open answered one).
    QString chosenPackage() const { return m_chosen; }

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_extensions;
    QString m_chosen;
};

} // namespace platform
