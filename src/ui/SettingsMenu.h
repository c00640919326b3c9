#pragma once

#include "ui/MenuController.h"

#include <QStringList>

// "Settings": scanner configurations and options.
class SettingsMenu : public MenuController
{
    Q_OBJECT
public:
    SettingsMenu(Program &program, QMenuBar *bar);

    // One entry per installed model; rebuilt only when the list changed.
    void showModels(const QStringList &models);

    // "Configure Active Scanner": the key setup editor, modal over parent.
    // Start-up opens it the same way when the keyboard map cannot be read.
    static void openKeySetupEditor(Program &program, QWidget *parent);

private:
    void switchTo(const QString &model);
    void create();

    QMenuBar *m_bar;
    QMenu *m_scanners;
    QStringList m_shown;
};
