SET TERM ^ ;
/* Carries every balance into the next year's opening, in both tax modes:
   the tax-inclusive closing from KISHU_KOMI, the tax-exclusive one from
   KISHU_NUKI (where the suspense tax accounts' own rows take the tax
   totals of their facility and department; the sub-account rows hold no
   tax of their own, so they would count it twice), and KAISIZAN the
   closing of the tax mode PTAX the year is carried in. Every
   profit-and-loss row starts from 0. */
CREATE OR ALTER PROCEDURE SP_SETHOJOKAISIZAN (
    PTAX INTEGER)
RETURNS (
    BCOUNT INTEGER,
    PCOUNT INTEGER)
AS
DECLARE VARIABLE VKARIUKE VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VKARIBARAI VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VS VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VK VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VH VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VB VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VOPENKOMI NUMERIC(16,4);
DECLARE VARIABLE VOPENNUKI NUMERIC(16,4);
DECLARE VARIABLE VBP VARCHAR(1) CHARACTER SET ASCII;
DECLARE VARIABLE VDAC INTEGER;
DECLARE VARIABLE VSIGN INTEGER;
DECLARE VARIABLE VKAR NUMERIC(16,4);
DECLARE VARIABLE VKAS NUMERIC(16,4);
DECLARE VARIABLE VKARTAX NUMERIC(16,4);
DECLARE VARIABLE VKASTAX NUMERIC(16,4);
DECLARE VARIABLE VTKAR NUMERIC(16,4);
DECLARE VARIABLE VTKAS NUMERIC(16,4);
DECLARE VARIABLE VCLOSEKOMI NUMERIC(16,4);
DECLARE VARIABLE VCLOSENUKI NUMERIC(16,4);
BEGIN
    PTAX = COALESCE(PTAX, 0);
    BCOUNT = 0;
    PCOUNT = 0;
    SELECT CODE FROM SYSKMKCODEINF('仮受消費税') INTO :VKARIUKE;
    SELECT CODE FROM SYSKMKCODEINF('仮払消費税') INTO :VKARIBARAI;
    FOR SELECT Z.SCODE, Z.KCODE, Z.HCODE, Z.BCODE, COALESCE(Z.KISHU_KOMI, 0), COALESCE(Z.KISHU_NUKI, 0),
               K.BPFLG, K.DAC
          FROM KAMOKU_SZ Z INNER JOIN KAMOKUMST K ON (K.KCODE = Z.KCODE)
         ORDER BY Z.SCODE, Z.KCODE, Z.HCODE DESC, Z.BCODE
          INTO :VS, :VK, :VH, :VB, :VOPENKOMI, :VOPENNUKI, :VBP, :VDAC DO
    BEGIN
        IF (VBP = 'B') THEN
        BEGIN
            BCOUNT = BCOUNT + 1;
            SELECT COALESCE(SUM(KAR_NUK), 0), COALESCE(SUM(KAS_NUK), 0),
                   COALESCE(SUM(KAR_TAX), 0), COALESCE(SUM(KAS_TAX), 0)
              FROM KAMOKU_MS
             WHERE SCODE = :VS AND KCODE = :VK AND HCODE = :VH AND BCODE = :VB AND MNUM BETWEEN 1 AND 16
              INTO :VKAR, :VKAS, :VKARTAX, :VKASTAX;
            VTKAR = 0;
            VTKAS = 0;
            IF (VH = ' ' AND VK <> '' AND (VK = VKARIUKE OR VK = VKARIBARAI)) THEN
                SELECT COALESCE(SUM(KAR), 0), COALESCE(SUM(KAS), 0) FROM KAMOKU_TAX
                 WHERE SCODE = :VS AND BCODE = :VB AND KKUBUN = IIF(:VK = :VKARIUKE, 1, 2)
                   AND MNUM BETWEEN 1 AND 16
                  INTO :VTKAR, :VTKAS;
            VSIGN = IIF(VDAC IN (1, 4), 1, -1);
            VCLOSEKOMI = VOPENKOMI + VSIGN * ((VKAR + VKARTAX) - (VKAS + VKASTAX));
            VCLOSENUKI = VOPENNUKI + VSIGN * ((VKAR + VTKAR) - (VKAS + VTKAS));
        END
        ELSE
        BEGIN
            PCOUNT = PCOUNT + 1;
            VCLOSEKOMI = 0;
            VCLOSENUKI = 0;
        END
        UPDATE KAMOKU_SZ
           SET KAISIZAN = IIF(:PTAX = 0, :VCLOSEKOMI, :VCLOSENUKI), KISHU_KOMI = :VCLOSEKOMI, KISHU_NUKI = :VCLOSENUKI
         WHERE SCODE = :VS AND KCODE = :VK AND HCODE = :VH AND BCODE = :VB;
    END
    SUSPEND;
END ^

/* A corporation's retained earnings open the year at the balance of the
   facility's other balance-sheet rows, per department where it keeps
   departments (else once, for ' '): each opening column from the same
   column of the other rows, so that both tax modes' openings balance.
   Returns KAISIZAN as the entered opening computes it. */
CREATE OR ALTER PROCEDURE SP_ZENKURI (
    SCODE VARCHAR(6) CHARACTER SET ASCII,
    KAMOKUCODE VARCHAR(6) CHARACTER SET ASCII)
RETURNS (
    BCODE VARCHAR(6) CHARACTER SET ASCII,
    KAISIZAN NUMERIC(16,4))
AS
DECLARE VARIABLE VDATATYPE INTEGER;
DECLARE VARIABLE VBUMON INTEGER;
DECLARE VARIABLE VBUMEX INTEGER;
DECLARE VARIABLE VALL INTEGER;
DECLARE VARIABLE VR VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VKOMI NUMERIC(16,4);
DECLARE VARIABLE VNUKI NUMERIC(16,4);
BEGIN
    VDATATYPE = NULL;
    VBUMON = 0;
    SELECT DATATYPE, COALESCE(BUMON, 0) FROM ACCDEF1 WHERE REC = 1 INTO :VDATATYPE, :VBUMON;
    /* Only a corporation carries its result into retained earnings. */
    IF (VDATATYPE IS DISTINCT FROM 1) THEN
        EXIT;
    SELECT CODE FROM SYSKMKCODEINF('繰越利益剰余金') INTO :VR;
    IF (COALESCE(VR, '') = '') THEN
        EXIT;
    VBUMEX = 0;
    SELECT COALESCE(F.BUMEX, 0) FROM SISETUMST F WHERE F.SCODE = :SCODE INTO :VBUMEX;
    VALL = IIF(VBUMON = 2 AND VBUMEX = 1, 1, 0);
    FOR SELECT D.BCODE FROM (SELECT B.BCODE AS BCODE FROM BUMONMST B WHERE :VALL = 1
                             UNION
                             SELECT CAST(' ' AS VARCHAR(6) CHARACTER SET ASCII) FROM RDB$DATABASE WHERE :VALL = 0) D
         ORDER BY D.BCODE
          INTO :BCODE DO
    BEGIN
        SELECT COALESCE(SUM(IIF(V.DAC IN (1, 4), V.KAISIZAN, 0) - IIF(V.DAC IN (2, 3), V.KAISIZAN, 0)), 0),
               COALESCE(SUM(IIF(V.DAC IN (1, 4), Z.KISHU_KOMI, 0) - IIF(V.DAC IN (2, 3), Z.KISHU_KOMI, 0)), 0),
               COALESCE(SUM(IIF(V.DAC IN (1, 4), Z.KISHU_NUKI, 0) - IIF(V.DAC IN (2, 3), Z.KISHU_NUKI, 0)), 0)
          FROM KAMOKU_VIEW V
         INNER JOIN KAMOKU_SZ Z ON (Z.SCODE = V.SCODE AND Z.KCODE = V.KCODE AND Z.HCODE = V.HCODE AND Z.BCODE = V.BCODE)
         WHERE V.SCODE = :SCODE AND V.BCODE = :BCODE AND V.BPFLG = 'B' AND V.KCODE <> :VR
          INTO :KAISIZAN, :VKOMI, :VNUKI;
        UPDATE KAMOKU_SZ Z SET Z.KAISIZAN = :KAISIZAN, Z.KISHU_KOMI = :VKOMI, Z.KISHU_NUKI = :VNUKI
         WHERE Z.SCODE = :SCODE AND Z.KCODE = :VR AND Z.HCODE = ' ' AND Z.BCODE = :BCODE;
        SUSPEND;
    END
END ^

/* The year-end carry-forward of an individual's capital, per department
   of the facility SCODE where it keeps departments (else once, for ' '):
   the capital becomes capital + (debit - credit balances) + owner's loan
   - drawings, summed over every sub-account of the three accounts, and
   the drawings and the owner's loan start from 0; each opening column
   from the same column, so that both tax modes' openings carry. Returns
   the new capital and the sums it was made of as the entered opening
   computes them; no row for other data kinds. */
CREATE OR ALTER PROCEDURE SP_MOTOIREKIN_KURIIRE (
    SCODE VARCHAR(6) CHARACTER SET ASCII)
RETURNS (
    BCODE VARCHAR(6) CHARACTER SET ASCII,
    MOTOIREZAN NUMERIC(16,4),
    KIMATU_MOTOIREZAN NUMERIC(16,4),
    KIMATU_JIGYOKASIZAN NUMERIC(16,4),
    KIMATU_JIGYOKARIZAN NUMERIC(16,4),
    KIMATU_KARIZAN NUMERIC(16,4),
    KIMATU_KASIZAN NUMERIC(16,4))
AS
DECLARE VARIABLE VDATATYPE INTEGER;
DECLARE VARIABLE VBUMON INTEGER;
DECLARE VARIABLE VBUMEX INTEGER;
DECLARE VARIABLE VALL INTEGER;
DECLARE VARIABLE VM VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VK VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VS VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VKOMI NUMERIC(16,4);
DECLARE VARIABLE VNUKI NUMERIC(16,4);
BEGIN
    VDATATYPE = NULL;
    VBUMON = 0;
    SELECT DATATYPE, COALESCE(BUMON, 0) FROM ACCDEF1 WHERE REC = 1 INTO :VDATATYPE, :VBUMON;
    /* Only an individual carries the year into the owner's capital. */
    IF (VDATATYPE IS DISTINCT FROM 2) THEN
        EXIT;
    SELECT CODE FROM SYSKMKCODEINF('元入金') INTO :VM;
    SELECT CODE FROM SYSKMKCODEINF('事業主貸') INTO :VK;
    SELECT CODE FROM SYSKMKCODEINF('事業主借') INTO :VS;
    /* Without a capital account there is nowhere to carry the year. */
    IF (COALESCE(VM, '') = '') THEN
        EXIT;
    VBUMEX = 0;
    SELECT COALESCE(F.BUMEX, 0) FROM SISETUMST F WHERE F.SCODE = :SCODE INTO :VBUMEX;
    VALL = IIF(VBUMON = 2 AND VBUMEX = 1, 1, 0);
    FOR SELECT D.BCODE FROM (SELECT B.BCODE AS BCODE FROM BUMONMST B WHERE :VALL = 1
                             UNION
                             SELECT CAST(' ' AS VARCHAR(6) CHARACTER SET ASCII) FROM RDB$DATABASE WHERE :VALL = 0) D
         ORDER BY D.BCODE
          INTO :BCODE DO
    BEGIN
        SELECT COALESCE(SUM(IIF(V.KCODE = :VM, V.KAISIZAN, 0)), 0),
               COALESCE(SUM(IIF(V.KCODE = :VK, V.KAISIZAN, 0)), 0),
               COALESCE(SUM(IIF(V.KCODE = :VS, V.KAISIZAN, 0)), 0),
               COALESCE(SUM(IIF(V.DAC IN (1, 4), V.KAISIZAN, 0)), 0),
               COALESCE(SUM(IIF(V.DAC IN (2, 3), V.KAISIZAN, 0)), 0),
               COALESCE(SUM(IIF(V.KCODE = :VM, Z.KISHU_KOMI, 0) + IIF(V.DAC IN (1, 4), Z.KISHU_KOMI, 0)
                            - IIF(V.DAC IN (2, 3), Z.KISHU_KOMI, 0)
                            + IIF(V.KCODE = :VS, Z.KISHU_KOMI, 0) - IIF(V.KCODE = :VK, Z.KISHU_KOMI, 0)), 0),
               COALESCE(SUM(IIF(V.KCODE = :VM, Z.KISHU_NUKI, 0) + IIF(V.DAC IN (1, 4), Z.KISHU_NUKI, 0)
                            - IIF(V.DAC IN (2, 3), Z.KISHU_NUKI, 0)
                            + IIF(V.KCODE = :VS, Z.KISHU_NUKI, 0) - IIF(V.KCODE = :VK, Z.KISHU_NUKI, 0)), 0)
          FROM KAMOKU_VIEW V
         INNER JOIN KAMOKU_SZ Z ON (Z.SCODE = V.SCODE AND Z.KCODE = V.KCODE AND Z.HCODE = V.HCODE AND Z.BCODE = V.BCODE)
         WHERE V.SCODE = :SCODE AND V.BCODE = :BCODE AND V.BPFLG = 'B'
          INTO :KIMATU_MOTOIREZAN, :KIMATU_JIGYOKASIZAN, :KIMATU_JIGYOKARIZAN,
               :KIMATU_KARIZAN, :KIMATU_KASIZAN, :VKOMI, :VNUKI;
        MOTOIREZAN = KIMATU_MOTOIREZAN + (KIMATU_KARIZAN - KIMATU_KASIZAN)
                   + KIMATU_JIGYOKARIZAN - KIMATU_JIGYOKASIZAN;
        /* The new capital holds what every sub-account of the capital
           held, so it stands once, on the account's own row, and the
           sub-account rows start from 0 like those of the drawings and the
           owner's loan: written into each of them it would count as often
           as the capital has sub-accounts. */
        UPDATE KAMOKU_SZ Z
           SET Z.KAISIZAN = IIF(Z.KCODE = :VM AND Z.HCODE = ' ', :MOTOIREZAN, 0),
               Z.KISHU_KOMI = IIF(Z.KCODE = :VM AND Z.HCODE = ' ', :VKOMI, 0),
               Z.KISHU_NUKI = IIF(Z.KCODE = :VM AND Z.HCODE = ' ', :VNUKI, 0)
         WHERE Z.SCODE = :SCODE AND Z.KCODE IN (:VM, :VK, :VS) AND Z.BCODE = :BCODE;
        SUSPEND;
    END
END ^

/* The trial balances that read the balance rows themselves take the
   opening of their tax mode PTAX: KISHU_KOMI with tax, KISHU_NUKI without.
   Their bodies are written again as the database holds them (several are
   copies made by earlier updates), the opening's column replaced, under
   their own arguments and result row; a body that does not read the
   entered opening is left as it is.

   The layout and settlement forms that sum an account's period rows over
   every facility find them by the account's code alone, which no key of
   KAMOKU_MS begins with: each account read the whole table. They read
   instead only the rows that hold an amount, through KAMOKU_MS_NONZERO
   (written with the index's own expression); a row whose four amounts
   are 0 adds nothing to their sums. A body rewritten by one line is read
   again by the next, so that one procedure can take both. */
EXECUTE BLOCK AS
DECLARE VARIABLE VNAME VARCHAR(63) CHARACTER SET ASCII;
DECLARE VARIABLE VOLD VARCHAR(200) CHARACTER SET ASCII;
DECLARE VARIABLE VNEW VARCHAR(200) CHARACTER SET ASCII;
DECLARE VARIABLE VBODY BLOB SUB_TYPE TEXT CHARACTER SET UTF8;
DECLARE VARIABLE VINPUTS VARCHAR(2000) CHARACTER SET UTF8;
DECLARE VARIABLE VOUTPUTS VARCHAR(8000) CHARACTER SET UTF8;
DECLARE VARIABLE VPARAM VARCHAR(63) CHARACTER SET UTF8;
DECLARE VARIABLE VDIRECTION INTEGER;
DECLARE VARIABLE VTYPE INTEGER;
DECLARE VARIABLE VLENGTH INTEGER;
DECLARE VARIABLE VPRECISION INTEGER;
DECLARE VARIABLE VSCALE INTEGER;
DECLARE VARIABLE VCHARSET VARCHAR(63) CHARACTER SET UTF8;
DECLARE VARIABLE VDECLARATION VARCHAR(200) CHARACTER SET UTF8;
BEGIN
    FOR SELECT R.P, R.A, R.B
          FROM (SELECT CAST('SP_SISANHYO_BUMON' AS VARCHAR(63)) AS P, CAST('Z.KAISIZAN' AS VARCHAR(200)) AS A,
                       CAST('IIF(:PTAX = 0, Z.KISHU_KOMI, Z.KISHU_NUKI)' AS VARCHAR(200)) AS B FROM RDB$DATABASE
                /*@ FOR P IN SISANHYO_BUMON_IPPAN, SISANHYO_BUMON_GROUP, SISANHYO_KAMOKU_A4, SISANHYO_KAMOKU_A3, SISANHYO_KESSAN, KURIKOSIZANDAKA, KURIKOSIBUMONZANDAKA */
                UNION ALL
                SELECT 'SP_{P}', 'Z.KAISIZAN', 'IIF(:PTAX = 0, Z.KISHU_KOMI, Z.KISHU_NUKI)' FROM RDB$DATABASE
                /*@ END */
                /*@ FOR P IN SISANHYO_BUMON_KAMOKU_A4, SISANHYO_BUMON_KAMOKU_A3, SISANHYO_BUMON_IPPAN_A4, SISANHYO_BUMON_IPPAN_A3 */
                UNION ALL
                SELECT 'SP_{P}', ', KAISIZAN, 0)', ', IIF(:PTAX = 0, KISHU_KOMI, KISHU_NUKI), 0)' FROM RDB$DATABASE
                /*@ END */
                /*@ FOR P IN SISANHYO_KAMOKU_A4, SISANHYO_KAMOKU_A3, SISANHYO_KESSAN */
                UNION ALL
                SELECT 'SP_{P}', 'WHERE M.KCODE = :VK',
                       'WHERE IIF(M.KAR_NUK = 0 AND M.KAR_TAX = 0 AND M.KAS_NUK = 0 AND M.KAS_TAX = 0, NULL, M.KCODE) = :VK'
                  FROM RDB$DATABASE
                /*@ END */
               ) R
          INTO :VNAME, :VOLD, :VNEW DO
    BEGIN
        VBODY = NULL;
        SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :VNAME INTO :VBODY;
        IF (VBODY IS NOT NULL AND POSITION(VOLD IN VBODY) > 0) THEN
        BEGIN
            VINPUTS = '';
            VOUTPUTS = '';
            FOR SELECT TRIM(P.RDB$PARAMETER_NAME), P.RDB$PARAMETER_TYPE, F.RDB$FIELD_TYPE,
                       F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE,
                       TRIM(C.RDB$CHARACTER_SET_NAME)
                  FROM RDB$PROCEDURE_PARAMETERS P
                 INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE)
                  LEFT JOIN RDB$CHARACTER_SETS C ON (C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID)
                 WHERE P.RDB$PROCEDURE_NAME = :VNAME
                 ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER
                  INTO :VPARAM, :VDIRECTION, :VTYPE, :VLENGTH, :VPRECISION, :VSCALE, :VCHARSET DO
            BEGIN
                /* The types these procedures declare; any other leaves the
                   declaration unreadable, and the statement below fails. */
                VDECLARATION = VPARAM || ' ' ||
                    CASE
                        WHEN VTYPE = 8 THEN 'INTEGER'
                        WHEN VTYPE = 7 THEN 'SMALLINT'
                        WHEN VTYPE = 16 AND VSCALE < 0 THEN 'NUMERIC(' || VPRECISION || ',' || (0 - VSCALE) || ')'
                        WHEN VTYPE = 16 THEN 'BIGINT'
                        WHEN VTYPE = 37 THEN 'VARCHAR(' || VLENGTH || ') CHARACTER SET ' || VCHARSET
                        WHEN VTYPE = 14 THEN 'CHAR(' || VLENGTH || ') CHARACTER SET ' || VCHARSET
                        ELSE 'UNREADABLE'
                    END;
                IF (VDIRECTION = 0) THEN
                    VINPUTS = VINPUTS || IIF(VINPUTS = '', '', ', ') || VDECLARATION;
                ELSE
                    VOUTPUTS = VOUTPUTS || IIF(VOUTPUTS = '', '', ', ') || VDECLARATION;
            END
            EXECUTE STATEMENT 'CREATE OR ALTER PROCEDURE ' || VNAME
                || IIF(VINPUTS = '', '', ' (' || VINPUTS || ')')
                || IIF(VOUTPUTS = '', '', ' RETURNS (' || VOUTPUTS || ')')
                || ' AS ' || REPLACE(VBODY, VOLD, VNEW);
        END
    END
END ^
SET TERM ; ^
