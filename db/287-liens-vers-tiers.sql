-- Colonnes d'autres tables qui désignent un tiers et que lisent déjà la
-- suppression des clients et le compte des références d'articles d'un
-- fournisseur. Chacune ne s'ajoute que lorsqu'elle manque : la couche qui
-- possède la table peut l'avoir posée avant, ou la poser après sous le même
-- nom.

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE FUNCTION MANQUE (TABLE_NOM VARCHAR(31), COLONNE VARCHAR(31)) RETURNS BOOLEAN
  AS
  BEGIN
    RETURN NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                        WHERE RDB$RELATION_NAME = :TABLE_NOM AND RDB$FIELD_NAME = :COLONNE);
  END
BEGIN
  IF (MANQUE('PIECES_VENTE', 'ID_TIERS')) THEN
    EXECUTE STATEMENT 'ALTER TABLE PIECES_VENTE ADD ID_TIERS INTEGER';
  IF (MANQUE('PIECES_VENTE', 'ID_TIERS_PAYEUR')) THEN
    EXECUTE STATEMENT 'ALTER TABLE PIECES_VENTE ADD ID_TIERS_PAYEUR INTEGER';
  IF (MANQUE('ARTICLES_FOURNISSEURS', 'ID_TIERS')) THEN
    EXECUTE STATEMENT 'ALTER TABLE ARTICLES_FOURNISSEURS ADD ID_TIERS INTEGER';
END^

SET TERM ; ^
