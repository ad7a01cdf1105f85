-- Codes de TVA et catégories de vente que le logiciel livre avec chaque
-- dossier (SYSTEME vrai : ils ne se suppriment pas). Les autres listes de
-- référence viennent de 3191-pays-devises.sql et 3192-listes-reference.sql.
-- Une ligne ne s'ajoute que lorsque son code manque : un code que
-- l'utilisateur a changé garde ses valeurs, un code supprimé revient à la
-- mise à niveau (la garde compte les sept codes et les trois catégories).
SET TERM ^ ;

-- Codes de TVA : catégorie EN 16931 (UNTDID 5305) et motif d'exonération
-- (code VATEX et texte) tels que les lit la facture électronique. Aucun ne
-- porte PAR_DEFAUT : le code par défaut est alors le taux normal, le plus
-- haut des taux actifs, jusqu'à ce que l'utilisateur en marque un.
EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(10), L VARCHAR(100), T DOUBLE PRECISION, K VARCHAR(10), X VARCHAR(30), M VARCHAR(500))
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM TVA WHERE CODE = :C)) THEN
      INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT, CATEGORIE_NORME, CODE_EXONERATION, MOTIF_EXONERATION, SYSTEME)
      VALUES (:C, :L, :T, TRUE, FALSE, :K, :X, :M, TRUE);
  END
BEGIN
  EXECUTE PROCEDURE P('N20', 'Taux normal 20 %', 20, 'S', NULL, NULL);
  EXECUTE PROCEDURE P('I10', 'Taux intermédiaire 10 %', 10, 'S', NULL, NULL);
  EXECUTE PROCEDURE P('R55', 'Taux réduit 5,5 %', 5.5, 'S', NULL, NULL);
  EXECUTE PROCEDURE P('P21', 'Taux particulier 2,1 %', 2.1, 'S', NULL, NULL);
  EXECUTE PROCEDURE P('EXO', 'Exonéré', 0, 'E', 'VATEX-EU-132', 'Exonération de TVA, article 261 du CGI');
  EXECUTE PROCEDURE P('LIC', 'Livraison intracommunautaire', 0, 'K', 'VATEX-EU-IC',
                      'Livraison intracommunautaire exonérée, article 262 ter I du CGI (autoliquidation par l''acquéreur)');
  EXECUTE PROCEDURE P('EXPORT', 'Exportation hors Union européenne', 0, 'G', 'VATEX-EU-G',
                      'Exportation exonérée, article 262 I du CGI');
END^

-- Catégories de vente : la France soumise à la TVA, l'Union européenne et
-- l'export exonérés par leur code.
EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(20), L VARCHAR(100), S BOOLEAN, T VARCHAR(10), Z VARCHAR(10))
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM CATEGORIES_VENTE WHERE CODE = :C)) THEN
      INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA, ZONE, SYSTEME) VALUES (:C, :L, :S, :T, :Z, TRUE);
  END
BEGIN
  EXECUTE PROCEDURE P('FR', 'France', TRUE, NULL, 'FR');
  EXECUTE PROCEDURE P('UE', 'Union européenne', FALSE, 'LIC', 'UE');
  EXECUTE PROCEDURE P('EXPORT', 'Export hors Union européenne', FALSE, 'EXPORT', 'HORS_UE');
END^

SET TERM ; ^
