/* Company data 8.0.2, budget management: the accounts that make up the
   analysis groups (tax, depreciation, loan repayments, inventories), the
   budget/actual evaluation rules per account group. The accounts'
   evaluation rates (KAMOKUMST.NAVIGORE_YOJITU_*) came with 2.0.0 and keep
   their values. The data fixes after the script seed them. */
CREATE TABLE KAMOKU_KOSEI_GROUP (
    FGNAME VARCHAR(40) NOT NULL,
    FKCODE VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    FHCODE VARCHAR(6) CHARACTER SET ASCII DEFAULT ' '
);
CREATE TABLE NAVIGORE_YOJITU_HYOKARULE (
    FGCODE VARCHAR(6) CHARACTER SET ASCII NOT NULL,
    FMEISHOU VARCHAR(40) DEFAULT '',
    FBAD_RATE NUMERIC(9,4) DEFAULT 0,
    FBAD_HANI INTEGER DEFAULT 0,
    FGOOD_RATE NUMERIC(9,4) DEFAULT 0,
    FGOOD_HANI INTEGER DEFAULT 0,
    CONSTRAINT PK_NAVIGORE_YOJITU_HYOKARULE PRIMARY KEY (FGCODE)
);
COMMIT;
