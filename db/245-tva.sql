-- Codes de TVA : ici les seules colonnes de la liste de choix (TAUX en
-- pour cent, NULL se lit 0).

CREATE TABLE TVA (
  CODE     VARCHAR(10) NOT NULL,
  LIBELLE  VARCHAR(100),
  TAUX     DOUBLE PRECISION,
  ACTIF    BOOLEAN DEFAULT TRUE NOT NULL,
  CONSTRAINT PK_TVA PRIMARY KEY (CODE)
);
