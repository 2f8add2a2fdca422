/* Company data 9.0.0: the tax mode in which the previous year (KURIKOSI1)
   and the year before it (KURIKOSI2) were carried forward, 0 with tax and
   1 without, which the earlier-year figures of the balance loads and of
   the settlement trial balance follow. Data converted here carried its
   years forward in its own tax mode. (The opening balances with and
   without tax come with 6.0.0.) */
ALTER TABLE ACCDEF1
    ADD KURIKOSI1 INTEGER DEFAULT 0,
    ADD KURIKOSI2 INTEGER DEFAULT 0;
COMMIT;
UPDATE ACCDEF1 SET KURIKOSI1 = TAXDEFUH, KURIKOSI2 = TAXDEFUH;
COMMIT;
