-- New channel maps and saved banks are copies of this file. Its one record is a
-- blank channel: nothing stored, locked out.
.read stations.schema
INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, City, County, State, Latitude, Longitude,
    Radio_Stat, Class_Stat, Priority, Lockout, Delay, Mode, PLTone, Spare1, Spare2,
    Spare3, Spare4, Spare5, Spare6)
VALUES ('Empty', '', '', '', '', '', '', '', '', '', 0, -1, 0, 0, '', '', '', 0, 0, 0, 0);
