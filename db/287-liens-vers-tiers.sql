-- Colonnes d'autres tables qui désignent un tiers et que lisent déjà la
-- suppression des clients et le compte des références d'articles d'un
-- fournisseur. Chacune ne s'ajoute que lorsqu'elle manque : la couche qui
-- possède la table peut l'avoir posée avant, ou la poser après sous le même
-- nom.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'ID_TIERS', 'INTEGER');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'ID_TIERS_PAYEUR', 'INTEGER');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('ARTICLES_FOURNISSEURS', 'ID_TIERS', 'INTEGER');
END^

SET TERM ; ^
