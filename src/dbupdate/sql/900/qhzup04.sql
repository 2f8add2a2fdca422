/* Company data 9.0.0, general chart: the readers of the earlier fiscal
   years and of the budgets in the forms of this version, which take the
   tax mode, read the earlier years from KAKOZAN and hand the calculations
   one row per year; and the settlement trial balance with the earlier
   years in a tax mode of their own. */
SET TERM ^ ;

/*@ INCLUDE "earlier-years-and-budgets.sqlinc" */

/* The earlier years by account and sub-account: every facility (PSCODE
   empty or blank) or one. */
CREATE OR ALTER PROCEDURE SP_KANENDO_ZANDAKA (
    PTAX INTEGER,
    PSCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "earlier-years-by-key-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_KANENDO_KEYS(:PTAX, NULLIF(TRIM(:PSCODE), ''), NULL, NULL, 0, 0)
/*@ INCLUDE "earlier-years-into.sqlinc" WITH K = KCODE, H = HCODE */
        SUSPEND;
END ^

/* The earlier years of the facilities of the facility group PGCODE (every
   facility when it is empty). */
CREATE OR ALTER PROCEDURE SP_KANENDO_GROUPZANDAKA (
    PTAX INTEGER,
    PGCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "earlier-years-by-key-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_KANENDO_KEYS(:PTAX, NULL, NULLIF(TRIM(:PGCODE), ''), NULL, 0, 0)
/*@ INCLUDE "earlier-years-into.sqlinc" WITH K = KCODE, H = HCODE */
        SUSPEND;
END ^

/* The earlier years of the department PBCODE of the facility PSCODE (both
   always applied: blank is the blank code), the common department
   allocated when PHIBUN is 1. */
CREATE OR ALTER PROCEDURE SP_KANENDO_BUMON_ZANDAKA (
    PTAX INTEGER,
    PSCODE VARCHAR(6) CHARACTER SET ASCII,
    PBCODE VARCHAR(6) CHARACTER SET ASCII,
    PHIBUN INTEGER)
/*@ INCLUDE "earlier-years-by-key-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_KANENDO_KEYS(:PTAX, COALESCE(:PSCODE, ' '), NULL, COALESCE(:PBCODE, ' '), :PHIBUN, 0)
/*@ INCLUDE "earlier-years-into.sqlinc" WITH K = KCODE, H = HCODE */
        SUSPEND;
END ^

/* The earlier years of the department PBCODE summed over every facility,
   without allocation. */
CREATE OR ALTER PROCEDURE SP_KANENDO_BUMONGOKEI (
    PTAX INTEGER,
    PBCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "earlier-years-by-key-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_KANENDO_KEYS(:PTAX, NULL, NULL, COALESCE(:PBCODE, ' '), 0, 0)
/*@ INCLUDE "earlier-years-into.sqlinc" WITH K = KCODE, H = HCODE */
        SUSPEND;
END ^

/*@ FOR L IN A4, A3 */
/*@ INCLUDE "earlier-years-by-line.sqlinc" */

/*@ END */
/* SP_KANENDO_GROUPZANDAKA by line of the A4 layout. */
CREATE OR ALTER PROCEDURE SP_KANENDO_GROUPZANDAKA_A4 (
    PTAX INTEGER,
    PGCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "earlier-years-by-line-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_KANENDO_LINES_A4(:PTAX, NULL, NULLIF(TRIM(:PGCODE), ''), NULL, 0)
/*@ INCLUDE "earlier-years-into.sqlinc" WITH K = KGROUP, H = SUBREC */
        SUSPEND;
END ^

/* SP_KANENDO_BUMON_ZANDAKA by line of the A4 layout (its earlier form had
   no tax mode and read the balances of KAMOKU_PZ). */
CREATE OR ALTER PROCEDURE SP_KANENDO_BUMON_ZANDAKA_A4 (
    PTAX INTEGER,
    PSCODE VARCHAR(6) CHARACTER SET ASCII,
    PBCODE VARCHAR(6) CHARACTER SET ASCII,
    PHIBUN INTEGER)
/*@ INCLUDE "earlier-years-by-line-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_KANENDO_LINES_A4(:PTAX, COALESCE(:PSCODE, ' '), NULL, COALESCE(:PBCODE, ' '), :PHIBUN)
/*@ INCLUDE "earlier-years-into.sqlinc" WITH K = KGROUP, H = SUBREC */
        SUSPEND;
END ^

/* SP_KANENDO_BUMONGOKEI by line of the A4 layout. */
CREATE OR ALTER PROCEDURE SP_KANENDO_BUMONGOKEI_A4 (
    PTAX INTEGER,
    PBCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "earlier-years-by-line-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_KANENDO_LINES_A4(:PTAX, NULL, NULL, COALESCE(:PBCODE, ' '), 0)
/*@ INCLUDE "earlier-years-into.sqlinc" WITH K = KGROUP, H = SUBREC */
        SUSPEND;
END ^

/* The budgets by account and sub-account: every facility (PSCODE empty
   or blank) or one. */
CREATE OR ALTER PROCEDURE SP_YOSAN (
    PTAX INTEGER,
    PSCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "budgets-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_YOSAN_KEYS(:PTAX, NULLIF(TRIM(:PSCODE), ''), NULL, NULL, 0)
/*@ INCLUDE "budgets-into.sqlinc" */
        SUSPEND;
END ^

/* The budgets of the department PBCODE summed over every facility. */
CREATE OR ALTER PROCEDURE SP_YOSAN_BUMONGOKEI (
    PTAX INTEGER,
    PBCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "budgets-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_YOSAN_KEYS(:PTAX, NULL, NULL, COALESCE(:PBCODE, ' '), 0)
/*@ INCLUDE "budgets-into.sqlinc" */
        SUSPEND;
END ^

/* SP_YOSAN by line of the A4 layout. */
CREATE OR ALTER PROCEDURE SP_YOSAN_A4 (
    PSCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "first-budget-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_YOSAN_LINES_A4(NULLIF(TRIM(:PSCODE), ''), NULL, NULL)
/*@ INCLUDE "first-budget-into.sqlinc" */
        SUSPEND;
END ^

/* SP_YOSAN_GROUP by line of the A4 layout. */
CREATE OR ALTER PROCEDURE SP_YOSAN_GROUP_A4 (
    PGCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "first-budget-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_YOSAN_LINES_A4(NULL, NULLIF(TRIM(:PGCODE), ''), NULL)
/*@ INCLUDE "first-budget-into.sqlinc" */
        SUSPEND;
END ^

/* SP_YOSAN_BUMONGOKEI by line of the A4 layout. */
CREATE OR ALTER PROCEDURE SP_YOSAN_BUMONGOKEI_A4 (
    PBCODE VARCHAR(6) CHARACTER SET ASCII)
/*@ INCLUDE "first-budget-row.sqlinc" */
AS
BEGIN
    FOR SELECT * FROM SP_YOSAN_LINES_A4(NULL, NULL, COALESCE(:PBCODE, ' '))
/*@ INCLUDE "first-budget-into.sqlinc" */
        SUSPEND;
END ^

/* The A4 and A3 trial balances, of the whole data, a facility or a
   facility group and of a department, name each line by the layout's own
   group (KGROUP of EXTERA4 or EXTERA3) in GROUPM1 and GROUPM2, as the
   earlier-year and budget readers above and the program's facility and
   department accumulation name it, so that the figures of every year of a
   line fall on one row. Up to this version they gave the groups of the
   line's last account, which differ from the line's where the layout puts
   an account under another group. Their arithmetic stays as the database
   holds it: each is copied into a procedure of its own
   (SP_SISANHYO_KAMOKU_A4, _A3, SP_SISANHYO_BUMON_KAMOKU_A4, _A3), which
   the form reads. */
EXECUTE BLOCK AS
DECLARE VARIABLE VBODY BLOB SUB_TYPE TEXT CHARACTER SET UTF8;
DECLARE VARIABLE VARGS VARCHAR(400) CHARACTER SET ASCII;
BEGIN
    /*@ FOR F IN A4, A3 */
    VARGS = '(PTAX INTEGER, PSCODE VARCHAR(6) CHARACTER SET ASCII, PSITENGROUP VARCHAR(6) CHARACTER SET ASCII)';
/*@ INCLUDE "copy-layout-trial-balance.sqlinc" WITH P = SISANHYO, C = KAMOKU */
    VARGS = '(PTAX INTEGER, PHIBUN INTEGER, PSCODE VARCHAR(6) CHARACTER SET ASCII, PBCODE VARCHAR(6) CHARACTER SET ASCII)';
/*@ INCLUDE "copy-layout-trial-balance.sqlinc" WITH P = SISANHYO_BUMON, C = KAMOKU */
    /*@ END */
END ^
COMMIT ^

/*@ FOR F IN A4, A3 */
CREATE OR ALTER PROCEDURE SP_SISANHYO_{F} (
    PTAX INTEGER,
    PSCODE VARCHAR(6) CHARACTER SET ASCII,
    PSITENGROUP VARCHAR(6) CHARACTER SET ASCII)
RETURNS (
/*@ INCLUDE "layout-trial-balance-row.sqlinc" */
    )
AS
BEGIN
    FOR SELECT * FROM SP_SISANHYO_KAMOKU_{F}(:PTAX, :PSCODE, :PSITENGROUP)
/*@ INCLUDE "layout-group-rows.sqlinc" */

CREATE OR ALTER PROCEDURE SP_SISANHYO_BUMON_{F} (
    PTAX INTEGER,
    PHIBUN INTEGER,
    PSCODE VARCHAR(6) CHARACTER SET ASCII,
    PBCODE VARCHAR(6) CHARACTER SET ASCII)
RETURNS (
/*@ INCLUDE "layout-trial-balance-row.sqlinc" */
    )
AS
BEGIN
    FOR SELECT * FROM SP_SISANHYO_BUMON_KAMOKU_{F}(:PTAX, :PHIBUN, :PSCODE, :PBCODE)
/*@ INCLUDE "layout-group-rows.sqlinc" */

/*@ END */
/* The settlement trial balance by line of the settlement layout (EXTERKS,
   in line order), a line coming out when one of its accounts has balance
   rows: the current year's opening and movements of its accounts as the
   trial balance over every facility gives them in the tax mode PTAX, and
   the earlier years of KAKOZAN, the previous year (opening KISHU1, the
   movements of its periods 1 to 16 in ZANM15 to ZANM00) and the current
   year before the data's start (opening KISHU0, ZANP01 to ZANP15). The
   earlier years are read in the tax mode PTAX when PZENTAX is 1, else in
   the previous year's own (KURIKOSI1 of ACCDEF1). The line takes the
   name KNAME1 or that of its last account in code order, whose groups,
   side and kind it reports; its codes are its account's when it holds one account under
   that account's name, else '-'. An earlier-year figure is added towards
   the line's side: an account of the other side counts negative. */
CREATE OR ALTER PROCEDURE SP_SISANHYO_KESSAN (
    PTAX INTEGER,
    PZENTAX INTEGER)
RETURNS (
/*@ INCLUDE "layout-trial-balance-row.sqlinc" */
    ,
    KISHU1 NUMERIC(16,4),
    /*@ FOR N IN 15..0 JOIN ", " WRAP 4 */ZANM{NN} NUMERIC(16,4)/*@ END */,
    KISHU0 NUMERIC(16,4),
    /*@ FOR N IN 1..15 JOIN ", " WRAP 4 */ZANP{NN} NUMERIC(16,4)/*@ END */)
AS
DECLARE VARIABLE VT INTEGER;
DECLARE VARIABLE VKNAME1 VARCHAR(20);
DECLARE VARIABLE VCOUNT INTEGER;
DECLARE VARIABLE VN VARCHAR(14);
DECLARE VARIABLE VSIDE INTEGER;
BEGIN
    PTAX = COALESCE(PTAX, 0);
    VT = PTAX;
    IF (COALESCE(PZENTAX, 0) <> 1) THEN
    BEGIN
        SELECT KURIKOSI1 FROM ACCDEF1 WHERE REC = 1 INTO :VT;
        VT = IIF(VT = 1, 1, 0);
    END
    FOR SELECT L.REC, L.SUBREC, L.KNAME1, SUM(S.KAISIZAN),
               /*@ FOR N IN 1..16 JOIN ", " WRAP 6 */SUM(S.KAR{NN})/*@ END */,
               /*@ FOR N IN 1..16 JOIN ", " WRAP 6 */SUM(S.KAS{NN})/*@ END */
          FROM SP_SISANHYO(:PTAX, '', '') S
         INNER JOIN KAMOKUMST K ON (K.KCODE = S.KCODE)
         INNER JOIN EXTERKS L ON (L.REC = K.EXT1_KS)
         WHERE COALESCE(CHAR_LENGTH(S.HCODE), 0) = 0
           AND EXISTS (SELECT 1 FROM KAMOKU_SZ Z WHERE Z.KCODE = S.KCODE)
         GROUP BY L.KGROUP, L.SUBREC, L.REC, L.KNAME1
         ORDER BY L.KGROUP, L.SUBREC, L.REC
          INTO :MSTREC, :SUBREC, :VKNAME1, :KAISIZAN,
               /*@ FOR N IN 1..16 JOIN ", " WRAP 8 */:KAR{NN}/*@ END */,
               /*@ FOR N IN 1..16 JOIN ", " WRAP 8 */:KAS{NN}/*@ END */ DO
    BEGIN
        SELECT COUNT(*) FROM KAMOKUMST K
         WHERE K.EXT1_KS = :MSTREC AND EXISTS (SELECT 1 FROM KAMOKU_SZ Z WHERE Z.KCODE = K.KCODE)
          INTO :VCOUNT;
        SELECT FIRST 1 K.KCODE, K.USERCODE, K.KNAME, K.GROUPM1, K.GROUPM2, K.BPFLG, K.DAC
          FROM KAMOKUMST K
         WHERE K.EXT1_KS = :MSTREC AND EXISTS (SELECT 1 FROM KAMOKU_SZ Z WHERE Z.KCODE = K.KCODE)
         ORDER BY K.KCODE DESC
          INTO :KCODE, :USERCODE, :VN, :GROUPM1, :GROUPM2, :BSPL, :TAISHAKU;
        KNAME = IIF(COALESCE(VKNAME1, '') = '', VN, VKNAME1);
        IF (VCOUNT <> 1 OR (COALESCE(VKNAME1, '') <> '' AND VKNAME1 <> VN)) THEN
        BEGIN
            USERCODE = '-'; KCODE = '-';
        END
        VSIDE = IIF(TAISHAKU IN (2, 3), -1, 1);
        SELECT COALESCE(SUM(IIF(A.NENDO = 1, A.KISHU * A.SGN, 0)), 0),
               /*@ FOR N IN 1..16 JOIN ",\n" */COALESCE(SUM(IIF(A.NENDO = 1, IIF(:VT = 1, A.NUKIZAN_{N}, A.KOMIZAN_{N}) * A.SGN, 0)), 0)/*@ END */,
               COALESCE(SUM(IIF(A.NENDO = 0, A.KISHU * A.SGN, 0)), 0),
               /*@ FOR N IN 1..15 JOIN ",\n" */COALESCE(SUM(IIF(A.NENDO = 0, IIF(:VT = 1, A.NUKIZAN_{N}, A.KOMIZAN_{N}) * A.SGN, 0)), 0)/*@ END */
          FROM (SELECT Y.*, IIF(K.DAC IN (2, 3), -1, 1) * :VSIDE AS SGN
                  FROM KAKOZAN Y
                 INNER JOIN KAMOKUMST K ON (K.KCODE = Y.KCODE)
                 WHERE K.EXT1_KS = :MSTREC) A
          INTO :KISHU1, /*@ FOR N IN 15..0 JOIN ", " WRAP 8 */:ZANM{NN}/*@ END */,
               :KISHU0, /*@ FOR N IN 1..15 JOIN ", " WRAP 8 */:ZANP{NN}/*@ END */;
        SUSPEND;
    END
END ^

SET TERM ; ^
COMMIT;
