-- Comptes de vente et d'achat que prennent par défaut, pour un code de
-- TVA, les articles d'un type : une ligne par code et type, réécrites en
-- bloc à chaque enregistrement du code, et qui partent avec lui.
-- Lus aussi par les codes de TVA : le comportement d'un type d'article
-- (racines de ses comptes) et le code de TVA d'un article (un code porté
-- ne se supprime pas à l'écran) ; ces colonnes ne s'ajoutent que
-- lorsqu'elles manquent, le catalogue les complétant sous les mêmes noms.

UPDATE OR INSERT INTO CATALOGUE_AUDIT (NOM_TABLE, MODE_SUIVI, COLONNE_CLE, EXPR_LIBELLE, TABLE_PARENT, COLONNE_PARENT)
  VALUES ('TVA_COMPTES', 'AUDIT', NULL, '{L}.CODE_TVA || '' / '' || {L}.TYPE_ARTICLE', NULL, NULL)
  MATCHING (NOM_TABLE);

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TYPES_ARTICLE', 'COMPORTEMENT', 'VARCHAR(20)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('ARTICLES', 'CODE_TVA', 'VARCHAR(10)');
END^

SET TERM ; ^

CREATE TABLE TVA_COMPTES (
  CODE_TVA      VARCHAR(10) NOT NULL,
  TYPE_ARTICLE  VARCHAR(20) NOT NULL,
  COMPTE_VENTE  VARCHAR(20),
  COMPTE_ACHAT  VARCHAR(20),
  CONSTRAINT PK_TVA_COMPTES PRIMARY KEY (CODE_TVA, TYPE_ARTICLE),
  CONSTRAINT FK_TVA_COMPTES_TVA FOREIGN KEY (CODE_TVA) REFERENCES TVA (CODE) ON DELETE CASCADE
);
