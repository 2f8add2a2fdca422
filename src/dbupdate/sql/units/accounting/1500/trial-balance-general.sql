SET TERM ^ ;
/*@ INCLUDE "../trial-balance/trial-balance-indexes.sqlinc" */
/*@ INCLUDE "../../../base/trial-balance-general-head.sqlinc" WITH D = ALTER */
AS
/*@ INCLUDE "../trial-balance/trial-balance-walk-variables.sqlinc" */
DECLARE VARIABLE VGROUPR1 VARCHAR(6) CHARACTER SET ASCII;
DECLARE VARIABLE VGROUPR2 VARCHAR(6) CHARACTER SET ASCII;
/*@ INCLUDE "../../../base/trial-balance-general-start.sqlinc" */
/*@ INCLUDE "../trial-balance/trial-balance-walk.sqlinc" WITH T = SISETUGROUPLIST, C = GCODE, P = PSITENGROUP, Q = GROUPM1, R = GROUPM2, U = VGROUPR1, V = VGROUPR2 */
END^
SET TERM ; ^
