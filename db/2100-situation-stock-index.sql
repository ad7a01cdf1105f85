-- La situation d'un soir passé relit, par ligne de stock, le dernier
-- mouvement valide du jour (article, dépôt, date, identifiant) et le dernier
-- PAMP de l'article (article, date, identifiant) : deux index descendants
-- dont les premières colonnes sont celles que la condition fixe.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_MVT_SITUATION_DEPOT',
    'CREATE DESCENDING INDEX IX_MVT_SITUATION_DEPOT ON MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, DATE_MVT, ID_MOUVEMENT)');
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_MVT_SITUATION_PAMP',
    'CREATE DESCENDING INDEX IX_MVT_SITUATION_PAMP ON MOUVEMENTS_STOCK (ID_ARTICLE, DATE_MVT, ID_MOUVEMENT)');
END^

SET TERM ; ^
