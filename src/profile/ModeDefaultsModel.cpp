/*
 * Empties the 24 rows and clears loaded; caption keeps its text.
 */
#include "profile/ModeDefaultsModel.h"

void ModeDefaultsModel::unload()
{
    rows.fill(Row());
    loaded = false;
}
