/*
 * Turns a company database built from qhacc.sql into a medical
 * corporation's books (data type 3, code type 1: the medical chart). Run
 * after qhacc.sql, before any update. The medical chart names the profit
 * brought forward "前期繰越利益" and looks up the personnel accounts
 * "給料", "賞与", "賞与引当金繰入額" and "退職給付費用" by name. Its accounts
 * carry a second grouping, and its trial balance takes the facility, the
 * tax mode and a business kind in that order.
 *
 * Like qhacc.sql a template: the per-period lists are FOR ... END
 * directives that the build expands into sql/base of the build folder.
 */

UPDATE ACCDEF1 SET DATATYPE = 3, CODETYPE = 1 WHERE REC = 1;

UPDATE KAMOKUMST SET KNAME = '前期繰越利益' WHERE KCODE = '3302';
UPDATE KAMOKUMST SET KNAME = '給料' WHERE KCODE = '6102';

/* The account trigger adds the own sub-account row; the balance row of the
   company facility (and with it the period rows) is added here, as the
   facility trigger does for accounts that exist when a facility is made. */
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC)
VALUES ('6114', '6114', '賞与引当金繰入額', '6100', '6100', 'P', 4);
INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, BPFLG, DAC)
VALUES ('6115', '6115', '退職給付費用', '6100', '6100', 'P', 4);
INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE)
SELECT S.SCODE, K.KCODE, ' ', ' ' FROM SISETUMST S CROSS JOIN KAMOKUMST K WHERE K.KCODE IN ('6114', '6115');

/* Their lines in the trial balance and settlement layouts, after the other
   lines of their group (qhacc.sql built the layouts before they existed):
   an account on no line would drop out of the A4, A3 and settlement
   statements. */
/*@ FOR K IN 6114, 6115 */
/*@ FOR T IN A4, A3, KS */
INSERT INTO EXTER{T} (REC, KUBUN, KGROUP, SUBREC, KNAME1)
SELECT MAX(REC) + 1, 0, '6100', (SELECT COUNT(*) FROM KAMOKUMST WHERE GROUPM1 = '6100' AND KCODE <= '{K}'), ''
  FROM EXTER{T};
UPDATE KAMOKUMST SET EXT1_{T} = (SELECT MAX(REC) FROM EXTER{T}) WHERE KCODE = '{K}';
/*@ END */
/*@ END */

DELETE FROM ACCDEF2 WHERE KNAME = '繰越利益剰余金';
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('3302', '前期繰越利益');
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('6102', '給料');
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('6103', '賞与');
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('6114', '賞与引当金繰入額');
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('6115', '退職給付費用');

/* The medical chart groups its accounts a second way for the business
   kinds 2 and 4 (GROUPR1, GROUPR2; the chart starts them equal to the
   first grouping). Invented: the grouping of its settlement statements
   (GROUPM3) and the account's lines of the second to fourth layouts
   (EXT2_A4 to EXT4_A3), which the web analysis takes over. */
ALTER TABLE KAMOKUMST ADD GROUPR1 AC_CODE, ADD GROUPR2 AC_CODE, ADD GROUPM3 AC_CODE,
    ADD EXT2_A4 VARCHAR(10), ADD EXT2_A3 VARCHAR(10), ADD EXT3_A4 VARCHAR(10),
    ADD EXT3_A3 VARCHAR(10), ADD EXT4_A4 VARCHAR(10), ADD EXT4_A3 VARCHAR(10);
COMMIT;
UPDATE KAMOKUMST SET GROUPR1 = GROUPM1, GROUPR2 = GROUPM2;

SET TERM ^ ;

/*@ INCLUDE "trial-balance-medical.sqlinc" WITH I = KAISIZAN, E = KAISIZAN */

SET TERM ; ^

COMMIT;
