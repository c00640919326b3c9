-- The explanation shown after "Do you want to know more about this error?":
-- one entry for every error number the program raises, and 50000 for any other.
CREATE TABLE ERR (ErrorNum INTEGER, Description TEXT COLLATE NOCASE);
INSERT INTO ERR (ErrorNum, Description) VALUES
(6, 'Overflow.

A number was too large or too small for the place it has to fit in. This happens most often when a scanner profile (a .dat file in ~/.local/share/Dialoom/) holds a number of banks, a number of channels, a port number or a delay factor that the program cannot keep, or when a number in a database has grown too large.

What you can do: check the scanner configuration from the Settings menu and enter sensible values (the numbers of banks and channels must stay below 32768). If the error came from a database, look for a record with an unusual value.'),

(9, 'Subscript out of range.

A list in the scanner profile holds more entries than the program can keep: most often a programming sequence with more than 24 steps and no ";" line after it, or an on-screen keypad whose rows times columns is larger than the number of button captions that follow.

What you can do: open the scanner configuration from the Settings menu and record the sequence again, or set the keypad''s rows and columns to match its buttons. If you edited the .dat file by hand, check that every sequence ends with a line holding only ";".'),

(11, 'Division by zero.

The scanner profile gives 0 banks, so the program cannot work out how many channels one bank holds.

What you can do: open the scanner configuration from the Settings menu and enter the number of banks and channels of your scanner, then save it.'),

(13, 'Type mismatch.

The program expected a number and found text. Most often a scanner profile (a .dat file in ~/.local/share/Dialoom/) holds text where a number belongs, for example in the number of banks, the number of channels, the DATAPORT or the DelayFactor line, or a frequency in a database contains letters.

What you can do: check the scanner configuration from the Settings menu and enter plain numbers. In a database, look for frequencies that are not plain numbers in MHz (such as 162.5500) and correct or delete them.'),

(53, 'File not found.

A file the program needs is not where it was looked for. The program''s own files (default.mdb, default.map, template.mdb, template.map, service.mdb, Errors.mdb, Search.mdb and the scanner profiles, *.dat) live in your data directory, normally ~/.local/share/Dialoom/. A database, channel map or bank file you chose may have been moved, renamed or deleted. For a scanner port, the device file named in the "Ports" section of ~/.config/Dialoom/Dialoom.ini (for example /dev/ttyS0 or /dev/parport0) does not exist on this computer.

What you can do: check that the file exists under exactly that name; Linux file names are case-sensitive, so Default.map and default.map are different files. A delivered file that was deleted does not come back by itself: copy it from %DATADIR% into your data directory, for example cp %DATADIR%default.map ~/.local/share/Dialoom/. For a port, enter a device that exists (a USB serial adapter is usually /dev/ttyUSB0) in the "Ports" section.'),

(58, 'File already exists.

The program tried to create a file under a name that is already in use.

What you can do: choose another name. If you no longer need the existing file, rename or delete it with your file manager first and try again.'),

(61, 'Disk full.

There is not enough free space on the disk that holds the file being written, usually the disk with your home directory and ~/.local/share/Dialoom/.

What you can do: free some space (empty the trash, remove files you do not need; the command df -h ~ shows the free space) and try again. A file that was being written when the disk filled up may be incomplete: check it, and go back to a copy if it is damaged.'),

(62, 'Input past end of file.

The program reached the end of a file while it still expected more. This almost always means that a scanner profile (a .dat file in ~/.local/share/Dialoom/) has been cut short or has lost lines, for example a keyboard map with fewer than 56 key lines or a default modes section with rows missing.

What you can do: open the key setup, the control panel and the default modes from the Settings menu, check them and save: saving writes the whole file again. If the damaged file is one of the delivered profiles and you have not changed it, replace it by a fresh copy from %DATADIR%, for example cp %DATADIR%PRO2032.dat ~/.local/share/Dialoom/.'),

(70, 'Permission denied.

Linux refused access to a file, a directory or a device.

For a file: you may not read or write it or its directory, the file is marked read-only, or it lies on a read-only medium. The files in ~/.local/share/Dialoom/ should belong to you and be writable; ls -l ~/.local/share/Dialoom/ shows their owner and permissions, and chmod u+rw FILE makes a file of yours readable and writable. When creating a file, this error can also mean that a file of that name already exists and may not be replaced.

For a scanner port: serial devices such as /dev/ttyS0 or /dev/ttyUSB0 usually belong to the group dialout, parallel ports such as /dev/parport0 to the group lp. Add yourself to the group (for example sudo usermod -aG dialout $USER, or lp for the parallel port), then log out and in again. The device used for each port is set in the "Ports" section of ~/.config/Dialoom/Dialoom.ini.'),

(75, 'Path/File access error.

A file, directory or device was found but could not be used. Common causes: the name is that of a directory rather than a file; the device is busy with another program (a terminal program or a modem manager holding /dev/ttyS0, a printer service holding /dev/parport0); the device exists but has no hardware behind it; or a disk or USB stick was removed during the operation.

What you can do: check that the file or device named in the message is the right one and that no other program is using it. The devices used for the scanner interface are set in the "Ports" section of ~/.config/Dialoom/Dialoom.ini: the keys COM1 to COM4 (by default /dev/ttyS0 to /dev/ttyS3) and LPT888, LPT956 and LPT632 for the parallel ports (for example /dev/parport0).'),

(76, 'Path not found.

A directory in the path does not exist. A default directory for frequency databases or channel maps may have been renamed or deleted, a disk or network share may not be mounted, or a device path in the "Ports" section of ~/.config/Dialoom/Dialoom.ini names a directory that does not exist.

What you can do: create the directory, or choose an existing one as the default directory from the Settings menu. Check the device paths in the "Ports" section (for example /dev/ttyS0 or /dev/parport0).'),

(3000, 'Database engine error.

The database engine reported a failure for which there is no more specific explanation. The message you saw before this one names the operation that failed; it has been stopped.

What you can do: try again. If it fails again, close Dialoom, make a copy of the database or channel map you were working with, and check the file with the sqlite3 program (sqlite3 FILE "PRAGMA integrity_check;"). A file that reports damage should be replaced by a good copy.'),

(3001, 'Invalid argument.

The program asked the database engine for something it cannot do with the values given, most often to go to a record position beyond the end of the table. This happens when a channel map has fewer channels than the current scanner profile says, for example a map made for a smaller scanner.

What you can do: create a new channel map for the current scanner from the Channel Map menu and move your channels into it, or switch to the scanner configuration the map was made for.'),

(3020, 'Update without AddNew or Edit.

The program tried to save a record that was not being edited. This is a fault of the program itself; nothing in your file caused it, and nothing was written.

What you can do: try the operation again. If it happens again, note what you did just before, so that the fault can be found.'),

(3021, 'No current record.

The operation needs a selected record, but there is none: the table is empty, a search found nothing, or the selected record has just been deleted.

What you can do: select a record in the grid and try again, or choose "Show Entire Database". A database or channel map without any records cannot be worked with; create a new one from the DataBase or Channel Map menu.'),

(3022, 'Duplicate value.

The change would give two records the same value in a field that must be unique. Every record of a database and every channel of a channel map has its own number in the Channel field, which the database assigns by itself.

What you can do: cancel the change. Do not change Channel numbers; if the file was changed by another program, check its Channel values.'),

(3024, 'Could not find the database file.

The database, channel map or bank file the program tried to open does not exist under the name given. It may have been moved, renamed or deleted, or it lies on a disk that is not mounted. Linux file names are case-sensitive: default.map and Default.map are different files.

What you can do: open the file again from the menu. If it was your default database or channel map, open another one and make it the default ("Load Current Database on Startup", "Load Current Channel Map on Startup"). A delivered file that was deleted, such as default.mdb or default.map, can be copied back from %DATADIR% into ~/.local/share/Dialoom/.'),

(3026, 'Not enough space on disk.

The database engine could not write because the disk is full.

What you can do: free some space (the command df -h ~ shows the free space) and try again. The change that failed has not been saved.'),

(3027, 'Cannot update. The database or the record is read-only.

The file cannot be changed: it is marked read-only, belongs to another user, lies on a read-only medium, or its directory does not let you create files (the database engine writes a journal file next to a database while it saves a change). Tables converted from dBase files (.dbf) are only read, never changed.

What you can do: check the file and its directory with ls -l; chmod u+w FILE gives you write permission on a file of yours. Or copy the file into ~/.local/share/Dialoom/ and open the copy.'),

(3051, 'The database engine could not open the file.

Another program may be holding the file open and locked (a second copy of Dialoom, or the sqlite3 program), or you may not be allowed to read or write it.

What you can do: close other programs that use the file and try again. Check the permissions with ls -l; the file and its directory must be readable and writable for you.'),

(3061, 'Too few parameters.

A search or a sort names a field that the table does not have. This happens with a table that does not have the station layout, for example one added to the database by another program, or when the search stored for start-up refers to a field that no longer exists.

What you can do: open a table with the standard fields and choose "Show Entire Database". To repair the start-up default, open the database again and choose "Load Current Database on Startup".'),

(3075, 'Syntax error in query expression.

A search could not be understood. Most often the text typed into a search box contains a single quote, as in a name like O''Brien, which ends the search text early. A frequency search needs plain numbers.

What you can do: search again without the quote (for example search for Brien with the "contains" option), and type frequencies as numbers in MHz.'),

(3078, 'The table or query could not be found.

The database has no table of the name given. The table may have been renamed or deleted, the file may not be a Dialoom database or channel map, or a stored default refers to a table of another database. Dialoom''s databases and channel maps keep their records in a table called DefaultTable.

What you can do: open the database again from the DataBase menu and choose one of the tables it lists; then choose "Load Current Database on Startup" so that start-up uses it.'),

(3131, 'Syntax error in FROM clause.

A table name used in a search or sort could not be understood, usually because it contains blanks or other special characters.

What you can do: use tables whose names consist of letters, digits and underscores. The table DefaultTable of the files Dialoom creates always works.'),

(3165, 'A dBase file could not be read.

One of the .dbf files in the directory chosen for conversion is damaged, cut short, or not a dBase file at all.

What you can do: check that the directory holds the vendor''s .dbf files, completely copied (compare their sizes with the originals). If another program that reads dBase files cannot open the file either, get a fresh copy of it.'),

(3167, 'Record is deleted.

The record the operation works on has been deleted.

What you can do: select another record, or choose "Show Entire Database" to show the table as it is now.'),

(3265, 'Item not found in this collection.

A field that the program needs does not exist in the table. The table does not have the standard station fields (Frequency, Callsign, DBA_Name, City, County, State, Latitude, Longitude, Radio_Stat, Class_Stat, Priority, Lockout, Delay, Mode, Channel, PLTone and Spare1 to Spare6), or a dBase file to be converted does not have the fields of the vendor format chosen.

What you can do: make sure the file is a Dialoom database or channel map, or that you chose the right vendor format for the conversion. Databases created from the DataBase menu always have all the fields.'),

(3315, 'The field cannot be empty.

Every station record needs a frequency, and a text with nothing in it is not accepted in the Frequency field. A channel without a frequency holds the word Empty instead.

What you can do: enter a frequency in MHz (for example 162.5500), or delete the record. In a channel map, clear the channel to "Empty" rather than erasing its frequency.'),

(3343, 'Unrecognized database format.

The file is not a database that Dialoom can read. Dialoom keeps its frequency databases (.mdb), channel maps (.map) and saved banks (.bnk) as SQLite database files. A file with one of these extensions that was made by another program is in a different format; a damaged or cut-short file is not recognised either.

What you can do: open a file that Dialoom created. Station lists in dBase format (.dbf) can be brought in with the database conversion. Replace a damaged file by a good copy.'),

(50000, 'An error occurred.

There is no more specific explanation for this error. The message you saw before this one tells which operation failed; the operation has been stopped, and what had already been written stays written.

What you can do:
- Try the operation again.
- Check that the files involved exist and that you may read and write them: ls -l ~/.local/share/Dialoom/ lists the program''s files.
- For the scanner interface, check the devices in the "Ports" section of ~/.config/Dialoom/Dialoom.ini (COM1 to COM4 default to /dev/ttyS0 to /dev/ttyS3; LPT888, LPT956 and LPT632 name parallel port devices such as /dev/parport0) and that you are a member of the groups dialout and lp.
- A delivered file missing from ~/.local/share/Dialoom/ is not put back by itself: copy it from %DATADIR%.');
