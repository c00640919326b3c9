#pragma once

class Program;

// Copies the current station record of the frequency data source into the
// current channel record of the channel map, setting lockout, delay and mode
// by the transfer options. One transaction; an engine failure undoes it and
// asks the "Transfer Error" question. Neither data source moves. True when the
// channel was written.
bool TransferRecord(Program &program);

// A station row dropped on the channel grid's row that shows channel-map
// position `position` (-1: on no row). Refuses when no user map is open;
// otherwise that record becomes the current channel record and TransferRecord
// runs. True when written.
bool DropStation(Program &program, int position);

// Copies the stations of the grid's current record source, from its current
// record on, into the channel map from its current channel: count > 0 records,
// -1 to the end of the current bank, -2 likewise without the "No more room"
// message. Holds the window's command lock while it walks.
bool TransferRecords(Program &program, int count);
