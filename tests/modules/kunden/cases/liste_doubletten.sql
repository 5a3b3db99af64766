-- Same postcode: Bahnhofstrasse 12 and 12a pair only on 12 characters; Hauptstrasse 5 and
-- Hauptstr. 5 never (the 12 characters differ); letter case differs; both streets empty pair;
-- four equal addresses under 10115 (one customer stored four times, so that the engine's
-- order among them does not show) give three pairs; blocked and postcode-less customers
-- never appear. Equal streets across a postcode boundary never pair (Ringstrasse 3, the empty
-- streets of 90402 and 90403); the two under 90403 do, after their postcodes were compared.
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (1, 'A', 'Alpha', 'Bahnhofstrasse 12', '50667', 'Köln', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (2, 'B', 'Beta', 'Bahnhofstrasse 12a', '50667', 'Köln', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (3, 'C', 'Gamma', 'Hauptstrasse 5', '53111', 'Bonn', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (4, 'D', 'Delta', 'Hauptstr. 5', '53111', 'Bonn', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (5, 'E', 'Epsilon', 'HAUPTSTR. 1', '60311', 'Frankfurt', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (6, 'F', 'Zeta', 'Hauptstr. 1', '60311', 'Frankfurt', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (7, 'G', 'Eta', '', '70173', 'Stuttgart', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (8, 'H', 'Theta', '', '70173', 'Stuttgart', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (11, 'I', 'Iota', 'Gleichweg 1', '10115', 'Berlin', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (11, 'J', 'Iota', 'Gleichweg 1', '10115', 'Berlin', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (11, 'K', 'Iota', 'Gleichweg 1', '10115', 'Berlin', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (11, 'L', 'Iota', 'Gleichweg 1', '10115', 'Berlin', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (15, 'M', 'Gesperrt', 'Gleichweg 1', '10115', 'Berlin', 'J');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (16, 'N', 'Ohne PLZ', '', '', 'Irgendwo', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (17, 'O', 'Ohne PLZ 2', '', '', 'Irgendwo', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (18, 'P', 'Lambda', 'Ringstrasse 3', '80331', 'München', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (19, 'Q', 'My', 'Ringstrasse 3', '80333', 'München', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (20, 'R', 'Ny', '', '90402', 'Nürnberg', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (21, 'S', 'Kappa', '', '90403', 'Nürnberg', 'N');
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_GESPERRT) VALUES (21, 'T', 'Kappa', '', '90403', 'Nürnberg', 'N');
