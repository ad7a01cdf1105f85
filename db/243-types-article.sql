-- Types d'article : ici les seules colonnes des listes de choix.
-- HERITE_COMPTES faux : le type a ses propres comptes.

CREATE TABLE TYPES_ARTICLE (
  CODE            VARCHAR(20) NOT NULL,
  LIBELLE         VARCHAR(100),
  ORDRE           INTEGER DEFAULT 0 NOT NULL,
  ACTIF           BOOLEAN DEFAULT TRUE NOT NULL,
  HERITE_COMPTES  BOOLEAN DEFAULT TRUE NOT NULL,
  CONSTRAINT PK_TYPES_ARTICLE PRIMARY KEY (CODE)
);
