-- The map in use until the user makes one: the template's blank channel and one
-- blank channel for each of the 200 channels of PRO2032.dat. The counter numbers
-- them 1 to 201.
.read stations.schema
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1 + 200)
INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, City, County, State, Latitude, Longitude,
    Radio_Stat, Class_Stat, Priority, Lockout, Delay, Mode, PLTone, Spare1, Spare2,
    Spare3, Spare4, Spare5, Spare6)
SELECT 'Empty', '', '', '', '', '', '', '', '', '', 0, -1, 0, 0, '', '', '', 0, 0, 0, 0 FROM n;
