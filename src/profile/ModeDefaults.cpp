/*
 * Resets all 24 rows to empty boxes and marks them unloaded.
 */
#include "profile/ModeDefaults.h"

void ModeDefaults::unload()
{
    rows.fill(Row());
    loaded = false;
}
