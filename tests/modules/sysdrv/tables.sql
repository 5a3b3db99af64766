-- The table the program's data file "Auftrag" writes into.
CREATE TABLE AUFTRAG (NR INTEGER NOT NULL PRIMARY KEY, KUNDE VARCHAR(20));
