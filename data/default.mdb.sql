-- The frequency database in use until the user chooses one: nationwide
-- frequencies that are public knowledge, so that a first start shows real
-- stations. Radio_Stat codes are those of service.mdb; Mode 1 AM, 2 NFM.
.read stations.schema
CREATE TEMP TABLE sample (Frequency TEXT, DBA_Name TEXT, Radio_Stat TEXT, Mode INTEGER);
INSERT INTO sample VALUES
    -- weather radio
    ('162.4000', 'NOAA Weather Radio WX2', 'WX', 2),
    ('162.4250', 'NOAA Weather Radio WX4', 'WX', 2),
    ('162.4500', 'NOAA Weather Radio WX5', 'WX', 2),
    ('162.4750', 'NOAA Weather Radio WX3', 'WX', 2),
    ('162.5000', 'NOAA Weather Radio WX6', 'WX', 2),
    ('162.5250', 'NOAA Weather Radio WX7', 'WX', 2),
    ('162.5500', 'NOAA Weather Radio WX1', 'WX', 2),
    -- marine VHF
    ('156.8000', 'Marine Ch 16 Distress, Safety and Calling', 'MA', 2),
    ('156.4500', 'Marine Ch 9 Boater Calling', 'MA', 2),
    ('156.3000', 'Marine Ch 6 Intership Safety', 'MA', 2),
    ('156.6500', 'Marine Ch 13 Bridge-to-Bridge Navigation', 'MA', 2),
    ('157.1000', 'Marine Ch 22A Coast Guard Liaison', 'MA', 2),
    -- aviation, amplitude modulated
    ('121.5000', 'Aviation Emergency', 'AV', 1),
    ('123.1000', 'Aviation Search and Rescue', 'AV', 1),
    ('122.7500', 'Aviation Air-to-Air', 'AV', 1),
    ('122.9000', 'Aviation Multicom', 'AV', 1),
    -- nationwide public safety interoperability
    ('155.7525', 'VCALL10 Interoperability Calling', 'PW', 2),
    ('151.1375', 'VTAC11 Interoperability Tactical', 'PW', 2),
    ('154.4525', 'VTAC12 Interoperability Tactical', 'PW', 2),
    ('158.7375', 'VTAC13 Interoperability Tactical', 'PW', 2),
    ('159.4725', 'VTAC14 Interoperability Tactical', 'PW', 2),
    ('155.4750', 'VLAW31 National Law Enforcement', 'PP', 2),
    ('154.2800', 'VFIRE21 Fire Mutual Aid', 'PF', 2),
    ('155.3400', 'VMED28 EMS and Hospital Coordination', 'PM', 2),
    ('155.1600', 'Search and Rescue', 'PS', 2),
    ('453.2125', 'UCALL40 Interoperability Calling', 'PW', 2),
    ('851.0125', '8CALL90 Interoperability Calling', 'PW', 2),
    -- FRS and GMRS; channels 8 to 14 are FRS only
    ('462.5625', 'FRS/GMRS Ch 1', 'ZA', 2),
    ('462.5875', 'FRS/GMRS Ch 2', 'ZA', 2),
    ('462.6125', 'FRS/GMRS Ch 3', 'ZA', 2),
    ('462.6375', 'FRS/GMRS Ch 4', 'ZA', 2),
    ('462.6625', 'FRS/GMRS Ch 5', 'ZA', 2),
    ('462.6875', 'FRS/GMRS Ch 6', 'ZA', 2),
    ('462.7125', 'FRS/GMRS Ch 7', 'ZA', 2),
    ('467.5625', 'FRS Ch 8', 'FR', 2),
    ('467.5875', 'FRS Ch 9', 'FR', 2),
    ('467.6125', 'FRS Ch 10', 'FR', 2),
    ('467.6375', 'FRS Ch 11', 'FR', 2),
    ('467.6625', 'FRS Ch 12', 'FR', 2),
    ('467.6875', 'FRS Ch 13', 'FR', 2),
    ('467.7125', 'FRS Ch 14', 'FR', 2),
    ('462.5500', 'FRS/GMRS Ch 15', 'ZA', 2),
    ('462.5750', 'FRS/GMRS Ch 16', 'ZA', 2),
    ('462.6000', 'FRS/GMRS Ch 17', 'ZA', 2),
    ('462.6250', 'FRS/GMRS Ch 18', 'ZA', 2),
    ('462.6500', 'FRS/GMRS Ch 19', 'ZA', 2),
    ('462.6750', 'FRS/GMRS Ch 20', 'ZA', 2),
    ('462.7000', 'FRS/GMRS Ch 21', 'ZA', 2),
    ('462.7250', 'FRS/GMRS Ch 22', 'ZA', 2),
    -- MURS
    ('151.8200', 'MURS Ch 1', 'MU', 2),
    ('151.8800', 'MURS Ch 2', 'MU', 2),
    ('151.9400', 'MURS Ch 3', 'MU', 2),
    ('154.5700', 'MURS Ch 4', 'MU', 2),
    ('154.6000', 'MURS Ch 5', 'MU', 2),
    -- amateur FM simplex calling
    ('52.5250', '6 m FM Simplex Calling', 'HA', 2),
    ('146.5200', '2 m FM Simplex Calling', 'HA', 2),
    ('223.5000', '1.25 m FM Simplex Calling', 'HA', 2),
    ('446.0000', '70 cm FM Simplex Calling', 'HA', 2);
INSERT INTO DefaultTable (Frequency, DBA_Name, Radio_Stat, Mode)
SELECT Frequency, DBA_Name, Radio_Stat, Mode FROM sample ORDER BY rowid;
DROP TABLE sample;
