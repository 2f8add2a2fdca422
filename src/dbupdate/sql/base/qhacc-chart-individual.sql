/*
 * Turns a company database built from qhacc.sql into an individual's
 * books (data type 2, general code type 1). Run after qhacc.sql, before
 * any update. The chart keeps every account code the fixed-asset settings
 * of the updates refer to; for individuals two of them are the owner's
 * accounts: 1608 the owner's drawings (事業主貸, where the asset losses go)
 * and 2205 the owner's contributions (事業主借, where the asset gains go).
 */

UPDATE ACCDEF1 SET DATATYPE = 2, CODETYPE = 1 WHERE REC = 1;

UPDATE KAMOKUMST SET KNAME = '事業主貸' WHERE KCODE = '1608';
UPDATE KAMOKUMST SET KNAME = '事業主借', GROUPM1 = '3100', GROUPM2 = '3100' WHERE KCODE = '2205';
UPDATE KAMOKUMST SET KNAME = '元入金' WHERE KCODE = '3101';

/* The owner's contributions take their line of each layout with them into
   the capital group, among its lines in code order, so the fixed-form and
   settlement statements show them with the capital. */
/*@ FOR T IN A4, A3, KS */
UPDATE EXTER{T} L
   SET L.KGROUP = '3100',
       L.SUBREC = (SELECT COUNT(*) FROM KAMOKUMST K2
                    WHERE K2.GROUPM1 = '3100'
                      AND K2.KCODE <= (SELECT K.KCODE FROM KAMOKUMST K WHERE K.EXT1_{T} = L.REC))
 WHERE L.REC IN (SELECT K.EXT1_{T} FROM KAMOKUMST K WHERE K.GROUPM1 = '3100');
/*@ END */

/* An individual's sheet has no balancing retained-earnings account: its
   income is the computed total of the net assets. The corporation's
   retained earnings stays an ordinary account of the earnings reserve. */
UPDATE KAMOKUMST SET GROUPM2 = '3300' WHERE KCODE = '3302';

/* The owner's accounts are found by name like the other system accounts. */
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('1608', '事業主貸');
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('2205', '事業主借');
INSERT INTO ACCDEF2 (KCODE, KNAME) VALUES ('3101', '元入金');

COMMIT;
