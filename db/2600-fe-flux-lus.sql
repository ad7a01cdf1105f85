-- Fichiers de facture électronique émis ou reçus, lus pour savoir si une
-- facture de vente est déposée (ses adresses ne changent plus) : créée ici
-- avec les seules colonnes lues, son propriétaire la complète sous les mêmes
-- noms. La table ne se crée que si elle manque, et chaque colonne s'ajoute
-- si elle manque : l'ordre des scripts n'importe pas.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FE_FLUX')) THEN
    EXECUTE STATEMENT 'CREATE TABLE FE_FLUX (ID_PIECE BIGINT)';
END^
SET TERM ; ^

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FE_FLUX', 'ID_PIECE', 'BIGINT');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FE_FLUX', 'SENS', 'VARCHAR(10)');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FE_FLUX', 'DEPOSE_LE', 'TIMESTAMP');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_FE_FLUX_PIECE',
  'CREATE INDEX IX_FE_FLUX_PIECE ON FE_FLUX (ID_PIECE)');
