-- Codes de TVA complets : les comptes de TVA déductible et collectée du
-- transfert comptable, le code proposé par défaut, la catégorie EN 16931
-- (codes UNTDID 5305) et le motif d'exonération (code VATEX et texte), et
-- la marque des codes posés par le logiciel, qui ne se suppriment pas.
-- La table vient de 245-tva.sql ; chaque colonne ne s'ajoute que
-- lorsqu'elle manque. Pas de version de ligne : le dernier enregistrement
-- l'emporte.

UPDATE OR INSERT INTO CATALOGUE_AUDIT (NOM_TABLE, MODE_SUIVI, COLONNE_CLE, EXPR_LIBELLE, TABLE_PARENT, COLONNE_PARENT)
  VALUES ('TVA', 'AUDIT', NULL, '{L}.CODE', NULL, NULL)
  MATCHING (NOM_TABLE);

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE VARIABLE S VARCHAR(2000);
  DECLARE FUNCTION MANQUE (TABLE_NOM VARCHAR(31), COLONNE VARCHAR(31), DEFINITION VARCHAR(200))
    RETURNS VARCHAR(300)
  AS
  BEGIN
    IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = :TABLE_NOM AND RDB$FIELD_NAME = :COLONNE)) THEN
      RETURN '';
    RETURN ', ADD ' || COLONNE || ' ' || DEFINITION;
  END
BEGIN
  S = MANQUE('TVA', 'COMPTE_TVA_DEDUCTIBLE', 'VARCHAR(20)')
   || MANQUE('TVA', 'COMPTE_TVA_COLLECTEE', 'VARCHAR(20)')
   || MANQUE('TVA', 'PAR_DEFAUT', 'BOOLEAN DEFAULT FALSE')
   || MANQUE('TVA', 'CATEGORIE_NORME', 'VARCHAR(10)')
   || MANQUE('TVA', 'CODE_EXONERATION', 'VARCHAR(30)')
   || MANQUE('TVA', 'MOTIF_EXONERATION', 'VARCHAR(500)')
   || MANQUE('TVA', 'SYSTEME', 'BOOLEAN DEFAULT FALSE');
  IF (S <> '') THEN
    EXECUTE STATEMENT 'ALTER TABLE TVA ' || SUBSTRING(S FROM 3);
END^

SET TERM ; ^
