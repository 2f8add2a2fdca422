SET TERM ^ ;
/*@ INCLUDE "../../../base/trial-balance-medical.sqlinc" WITH I = KISHU_KOMI, E = KISHU_NUKI */
SET TERM ; ^
