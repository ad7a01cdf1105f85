-- Factures reçues des fournisseurs, lues par la suppression d'un document
-- d'achat (le rapprochement d'une facture reçue avec lui se défait) : créée
-- ici avec les seules colonnes lues, son propriétaire la complète sous les
-- mêmes noms. La table ne se crée que si elle manque, et chaque colonne
-- s'ajoute si elle manque : l'ordre des scripts n'importe pas.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FACTURES_RECUES')) THEN
    EXECUTE STATEMENT 'CREATE TABLE FACTURES_RECUES (ID_PIECE BIGINT)';
END^
SET TERM ; ^

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FACTURES_RECUES', 'ID_PIECE', 'BIGINT');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FACTURES_RECUES', 'ECART', 'NUMERIC(18,4)');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FACTURES_RECUES', 'MOTIF_ECART', 'VARCHAR(200)');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_FACTURES_RECUES_PIECE',
  'CREATE INDEX IX_FACTURES_RECUES_PIECE ON FACTURES_RECUES (ID_PIECE)');
