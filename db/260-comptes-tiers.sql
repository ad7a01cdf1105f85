-- Comptes comptables des clients et des fournisseurs : le compte général
-- (ou auxiliaire) et le compte d'acompte de chaque fiche, au plus 20
-- caractères comme tout compte du dossier. Les tables viennent de
-- 240-tiers-lus.sql ; chaque colonne ne s'ajoute que lorsqu'elle manque,
-- pour qu'une mise à niveau interrompue repasse sans erreur.

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE VARIABLE S VARCHAR(1000);
  -- ", ADD <colonne> <définition>" quand la colonne manque, sinon rien.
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
  S = MANQUE('TIERS_CLIENT', 'COMPTE_COMPTABLE', 'VARCHAR(20)')
   || MANQUE('TIERS_CLIENT', 'COMPTE_ACOMPTE', 'VARCHAR(20)');
  IF (S <> '') THEN
    EXECUTE STATEMENT 'ALTER TABLE TIERS_CLIENT ' || SUBSTRING(S FROM 3);

  S = MANQUE('TIERS_FOURNISSEUR', 'COMPTE_COMPTABLE', 'VARCHAR(20)')
   || MANQUE('TIERS_FOURNISSEUR', 'COMPTE_ACOMPTE', 'VARCHAR(20)');
  IF (S <> '') THEN
    EXECUTE STATEMENT 'ALTER TABLE TIERS_FOURNISSEUR ' || SUBSTRING(S FROM 3);
END^

SET TERM ; ^
