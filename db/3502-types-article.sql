-- Types d'article que le logiciel livre avec chaque dossier : les natures que
-- ses règles connaissent (stock, numéro de série, main-d'œuvre, forfaits,
-- texte, ventes au poids, à la surface, au volume, gammes), chacune de son
-- propre comportement. Tous gardent leurs comptes (HERITE_COMPTES faux), sauf
-- le texte, qui ne porte pas de montant.
-- Une ligne ne s'ajoute que lorsque son code manque : un type que
-- l'utilisateur a changé garde ses valeurs, un type supprimé revient à la
-- mise à niveau (la garde compte les dix codes).
SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(20), L VARCHAR(100), O INTEGER, H BOOLEAN)
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM TYPES_ARTICLE WHERE CODE = :C)) THEN
      INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, ORDRE, ACTIF, HERITE_COMPTES, COMPORTEMENT) VALUES (:C, :L, :O, TRUE, :H, :C);
  END
BEGIN
  EXECUTE PROCEDURE P('UNITE', 'Pièces, pneus, fluides', 1, FALSE);
  EXECUTE PROCEDURE P('SERIALISE', 'Pièces, pneus à n° de série', 2, FALSE);
  EXECUTE PROCEDURE P('PRESTATION', 'Main-d''œuvre, divers', 3, FALSE);
  EXECUTE PROCEDURE P('NOMENCLATURE', 'Forfaits', 4, FALSE);
  EXECUTE PROCEDURE P('COMPOSE', 'Forfaits par composante', 5, FALSE);
  EXECUTE PROCEDURE P('TEXTE', 'Texte seul', 6, TRUE);
  EXECUTE PROCEDURE P('POIDS', 'Vendus au poids', 7, FALSE);
  EXECUTE PROCEDURE P('SURFACE', 'Vendus à la surface', 8, FALSE);
  EXECUTE PROCEDURE P('VOLUME', 'Vendus au volume', 9, FALSE);
  EXECUTE PROCEDURE P('GAMME', 'Articles à gammes', 10, FALSE);
END^

SET TERM ; ^
