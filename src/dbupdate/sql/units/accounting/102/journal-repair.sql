SET TERM ^ ;
/*@ INCLUDE "../posting/journal-repair.sqlinc" */
SET TERM ; ^
