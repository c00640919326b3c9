-- Search ranges the user starts with; limits in MHz.
CREATE TABLE Entries ("Mem #" INTEGER, "Description" TEXT COLLATE NOCASE, "Lower" REAL, "Upper" REAL);
INSERT INTO Entries VALUES
    (1, 'NOAA Weather Radio', 162.4, 162.55),
    (2, 'Marine VHF', 156.0, 157.45),
    (3, 'Civil Aviation', 118.0, 136.975),
    (4, '2 m Amateur', 144.0, 148.0),
    (5, '70 cm Amateur', 420.0, 450.0),
    (6, 'FRS/GMRS 462 MHz', 462.55, 462.725),
    (7, 'FRS/GMRS 467 MHz', 467.5625, 467.725),
    (8, 'MURS', 151.82, 154.6),
    (9, 'VHF Low Band Land Mobile', 30.0, 50.0),
    (10, 'VHF High Band Land Mobile', 150.8, 174.0),
    (11, 'UHF Land Mobile', 450.0, 470.0),
    (12, '800 MHz Land Mobile', 851.0, 869.0);
