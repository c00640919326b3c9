/*
 * Sets the panel to its one-button "SCAN" starting state and tells which captions stand for a
 * place without a key.
 */
#include "profile/ControlPanelModel.h"

ControlPanelModel::ControlPanelModel()
{
    resetToBuiltIn();
}

void ControlPanelModel::resetToBuiltIn()
{
    captions = {QStringLiteral("SCAN")};
    visible = {true};
    layoutMode = false;
}

bool ControlPanelModel::isNoKey(const QString &caption)
{
    return caption == QLatin1String("/") || caption == QLatin1String("\\");
}
