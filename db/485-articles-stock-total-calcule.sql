-- Le stock total de la fiche de l'article se lit désormais de ses dépôts
-- (STOCK, par son index sur l'article) au lieu d'être réécrit sur la fiche à
-- chaque mouvement. Réécrire la fiche laissait une ancienne version par
-- article sur les pages voisines, que le moteur devait écrire et récrire
-- dans l'ordre à chaque mise à jour : un document de mille lignes coûtait
-- par ligne plus du double d'un document de cent. La colonne garde son nom,
-- son type et sa valeur ; le logiciel ne l'écrit toujours pas.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TR_STOCK_TOTAL_ARTICLE')) THEN
    EXECUTE STATEMENT 'DROP TRIGGER TR_STOCK_TOTAL_ARTICLE';
END^

EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS RF
                JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
               WHERE RF.RDB$RELATION_NAME = 'ARTICLES' AND RF.RDB$FIELD_NAME = 'STOCK_TOTAL'
                 AND F.RDB$COMPUTED_BLR IS NULL)) THEN
    EXECUTE STATEMENT 'ALTER TABLE ARTICLES DROP STOCK_TOTAL';
END^

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                   WHERE RDB$RELATION_NAME = 'ARTICLES' AND RDB$FIELD_NAME = 'STOCK_TOTAL')) THEN
    EXECUTE STATEMENT 'ALTER TABLE ARTICLES ADD STOCK_TOTAL COMPUTED BY (CAST(COALESCE((SELECT SUM(S.STOCK_PHYSIQUE) '
                   || 'FROM STOCK S WHERE S.ID_ARTICLE = ARTICLES.ID_ARTICLE), 0) AS DOUBLE PRECISION))';
END^

SET TERM ; ^
