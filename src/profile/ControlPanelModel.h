#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The manual control panel's buttons as the running program keeps them:
// caption and visibility of each, in row order. The counts PanelRows,
// PanelColumns and PanelKeyCount are program-wide values; the panel window
// renders this model and re-reads it on changed().
class ControlPanelModel : public QObject
{
    Q_OBJECT
public:
    ControlPanelModel();

    QString caption;      // "<model> Control Panel"
    QStringList captions; // button i's key name; "/" = no key
    QList<bool> visible;  // one per caption
    bool layoutMode = false;

    // The panel before the keypad section was read: one button, "SCAN".
    void resetToBuiltIn();

    // "/" and "\" both mark a place without a key.
    static bool isNoKey(const QString &caption);

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
