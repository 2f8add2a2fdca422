SET TERM ^ ;
/*@ INCLUDE "../trial-balance/trial-balance-indexes.sqlinc" */
/*@ INCLUDE "../../../base/trial-balance-medical-head.sqlinc" */
AS
/*@ INCLUDE "../trial-balance/trial-balance-walk-variables.sqlinc" */
/*@ INCLUDE "../../../base/trial-balance-medical-start.sqlinc" */
/*@ INCLUDE "../trial-balance/trial-balance-walk.sqlinc" WITH T = SISETUMST, C = MB_JIGYOU, P = PJIGYOU, Q = GROUPR1, R = GROUPR2, U = GROUPR1, V = GROUPR2 */
END^
SET TERM ; ^
