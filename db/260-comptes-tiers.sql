-- Comptes comptables des clients et des fournisseurs : le compte général
-- (ou auxiliaire) et le compte d'acompte de chaque fiche, au plus 20
-- caractères comme tout compte du dossier. Les tables viennent de
-- 240-tiers-lus.sql ; chaque colonne ne s'ajoute que lorsqu'elle manque,
-- pour qu'une mise à niveau interrompue repasse sans erreur.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_CLIENT', 'COMPTE_COMPTABLE', 'VARCHAR(20)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_CLIENT', 'COMPTE_ACOMPTE', 'VARCHAR(20)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_FOURNISSEUR', 'COMPTE_COMPTABLE', 'VARCHAR(20)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_FOURNISSEUR', 'COMPTE_ACOMPTE', 'VARCHAR(20)');
END^

SET TERM ; ^
