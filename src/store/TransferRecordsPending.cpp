// TEMPORARY: stands in for the transfer walk, which is built on another
// branch, so that the search dialogs' "Transfer" button links. Delete this
// file when the real TransferRecords lands.

#include "store/Transfer.h"

bool TransferRecords(Program &, int)
{
    return false;
}
