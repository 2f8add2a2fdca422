SET TERM ^ ;
/*@ INCLUDE "../posting/journal-key-exception.sqlinc" */
/*@ INCLUDE "../posting/journal-after-insert.sqlinc" */
/*@ INCLUDE "../posting/journal-after-update.sqlinc" */
/*@ INCLUDE "../posting/journal-after-delete.sqlinc" */
/*@ INCLUDE "../posting/journal-repair.sqlinc" */
/*@ INCLUDE "../posting/journal-lookups.sqlinc" */
SET TERM ; ^
INSERT INTO KAMOKU_TAX (SCODE, BCODE, KKUBUN, MNUM, KAR, KAS)
SELECT DISTINCT S.SCODE, IIF(A.BUMON = 2, S.BCODE, ' '), 0, S.MNUM, 0, 0
  FROM SIWAKE S CROSS JOIN ACCDEF1 A
 WHERE A.REC = 1 AND S.DELFLG = 0 AND S.TAISHAKU IN (1, 2) AND S.TAXUH IS NULL AND COALESCE(S.ZEI, 0) <> 0
   AND S.SCODE IS NOT NULL AND S.MNUM IS NOT NULL AND IIF(A.BUMON = 2, S.BCODE, ' ') IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM KAMOKU_TAX T
                    WHERE T.SCODE = S.SCODE AND T.BCODE = IIF(A.BUMON = 2, S.BCODE, ' ')
                      AND T.KKUBUN = 0 AND T.MNUM = S.MNUM);
UPDATE KAMOKU_TAX T
   SET KAR = (SELECT COALESCE(SUM(S.ZEI), 0) FROM SIWAKE S CROSS JOIN ACCDEF1 A
               WHERE A.REC = 1 AND S.DELFLG = 0 AND S.TAISHAKU = 1 AND COALESCE(S.TAXUH, 0) = 0
                 AND S.SCODE = T.SCODE AND S.MNUM = T.MNUM AND IIF(A.BUMON = 2, S.BCODE, ' ') = T.BCODE),
       KAS = (SELECT COALESCE(SUM(S.ZEI), 0) FROM SIWAKE S CROSS JOIN ACCDEF1 A
               WHERE A.REC = 1 AND S.DELFLG = 0 AND S.TAISHAKU = 2 AND COALESCE(S.TAXUH, 0) = 0
                 AND S.SCODE = T.SCODE AND S.MNUM = T.MNUM AND IIF(A.BUMON = 2, S.BCODE, ' ') = T.BCODE)
 WHERE T.KKUBUN = 0;
