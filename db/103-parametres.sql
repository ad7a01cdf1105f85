-- Préférences du dossier, une ligne par clé. Pas de version de ligne :
-- deux postes qui écrivent la même clé passent l'un après l'autre, le
-- dernier l'emporte. Les préférences ordinaires tiennent en 40 caractères,
-- quelques valeurs longues (dossiers de sortie) en 1000.

-- La ligne du catalogue d'abord : si le script doit être repassé après
-- un échec, elle est déjà là et se réécrit à l'identique.
UPDATE OR INSERT INTO CATALOGUE_AUDIT (NOM_TABLE, MODE_SUIVI, COLONNE_CLE, EXPR_LIBELLE, TABLE_PARENT, COLONNE_PARENT)
  VALUES ('PARAMETRES', 'AUDIT', NULL, '{L}.CLE', NULL, NULL)
  MATCHING (NOM_TABLE);

CREATE TABLE PARAMETRES (
  CLE     VARCHAR(60) NOT NULL,
  VALEUR  VARCHAR(1000),
  CONSTRAINT PK_PARAMETRES PRIMARY KEY (CLE)
);
