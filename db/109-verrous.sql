-- Verrous de fiche : un poste marque la fiche qu'il modifie, un autre qui
-- l'ouvre la voit en lecture seule. Un verrou appartient à un attachement
-- Firebird (CONNEXION) ; les heures sont celles du serveur. Table facultative
-- pour le logiciel : sans elle, un verrou est toujours accordé.
-- Pas de journal : les fiches ouvertes sont seulement averties qu'un verrou
-- a changé (événement "VERROUS").

UPDATE OR INSERT INTO CATALOGUE_AUDIT (NOM_TABLE, MODE_SUIVI, COLONNE_CLE, EXPR_LIBELLE, TABLE_PARENT, COLONNE_PARENT)
  VALUES ('VERROUS', 'EVENEMENT', NULL, NULL, NULL, NULL)
  MATCHING (NOM_TABLE);

CREATE TABLE VERROUS (
  ECRAN           VARCHAR(80) NOT NULL,
  CLE             VARCHAR(120) NOT NULL,
  ID_UTILISATEUR  INTEGER DEFAULT 0 NOT NULL,
  UTILISATEUR     VARCHAR(120),
  POSTE           VARCHAR(60),
  CONNEXION       BIGINT NOT NULL,
  DEPUIS          TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  VU_LE           TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT PK_VERROUS PRIMARY KEY (ECRAN, CLE)
);

-- Libération de tous les verrous d'une connexion.
CREATE INDEX IX_VERROUS_CONNEXION ON VERROUS (CONNEXION);
