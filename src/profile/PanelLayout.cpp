/*
 * Tells whether a button caption marks a place without a key.
 */
#include "profile/PanelLayout.h"

bool PanelLayout::isNoKey(const QString &caption)
{
    return caption == QLatin1String("/") || caption == QLatin1String("\\");
}
