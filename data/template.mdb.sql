-- New frequency databases are copies of this file. The program moves to the
-- first row of every fresh copy, so the table holds one blank record.
.read stations.schema
INSERT INTO DefaultTable DEFAULT VALUES;
