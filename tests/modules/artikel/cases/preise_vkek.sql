-- Settings flag 5: the purchase-and-sales layout.
UPDATE PROTAB SET PROTAB_EINSTELLUNGEN = 'NNNNJ' WHERE PROTAB_NUMMER = 10;
