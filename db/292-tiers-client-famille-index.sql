-- Les clients d'une famille (leur nombre dans la liste des familles, les
-- premiers dans sa fiche, le refus de la supprimer) se trouvent par l'index
-- de la famille, non par la lecture de tous les clients.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_TIERS_CLIENT_FAMILLE',
    'CREATE INDEX IX_TIERS_CLIENT_FAMILLE ON TIERS_CLIENT (FAMILLE)');
END^

SET TERM ; ^
