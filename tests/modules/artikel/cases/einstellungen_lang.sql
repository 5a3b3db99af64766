-- A settings text longer than seven letters, with other letters among the switches.
UPDATE PROTAB SET PROTAB_EINSTELLUNGEN = 'NJxNNNJXYZ' WHERE PROTAB_NUMMER = 10;
