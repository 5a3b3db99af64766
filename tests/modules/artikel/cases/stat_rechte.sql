-- The statistics want level 1; the user logged in has level 2.
INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_PROGRAMMHIRACHIE, PROTAB_PROGRAMMNAME) VALUES (44, 1, 'Artikelstatistik');
