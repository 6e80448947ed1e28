// A Qt plug-in that is no map engine: the map pane must skip it.

#include <QObject>
#include <QtPlugin>

class NotAMapEngine : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.norvale.Pelmora.SomethingElse/1.0")
};

#include "NotAMapEngine.moc"
