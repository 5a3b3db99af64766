-- An English customer without department, its contact with a fax number of its own.
INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, KU_D_SPRACHE, KU_D_TELEFAX) VALUES (4711, 'MEIER', 'Meier Ltd', 'Ring Road 5', 'NW1', 'London', 'Englisch', '0044 1');
INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_ANSPRECHPARTNER, PA_D_PARTNERFAX) VALUES (1, '4711/1Z', '4711KU', 'Herrn Wolf', '0044 2');
