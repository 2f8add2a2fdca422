SET TERM ^ ;
/*@ INCLUDE "../../../base/trial-balance-general.sqlinc" WITH D = ALTER, I = KISHU_KOMI, E = KISHU_NUKI */
SET TERM ; ^
