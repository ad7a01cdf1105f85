-- Sessions des postes : une ligne par attachement du logiciel, avec le
-- poste, l'utilisateur et la version du programme ; la mise à niveau y
-- cherche les postes encore en version ancienne. Table facultative pour le
-- logiciel. Pas de journal, l'événement "POSTES_SESSIONS" seul.

UPDATE OR INSERT INTO CATALOGUE_AUDIT (NOM_TABLE, MODE_SUIVI, COLONNE_CLE, EXPR_LIBELLE, TABLE_PARENT, COLONNE_PARENT)
  VALUES ('POSTES_SESSIONS', 'EVENEMENT', NULL, NULL, NULL, NULL)
  MATCHING (NOM_TABLE);

CREATE TABLE POSTES_SESSIONS (
  CONNEXION    BIGINT NOT NULL,
  POSTE        VARCHAR(60),
  UTILISATEUR  VARCHAR(120),
  VERSION      VARCHAR(20),
  DEPUIS       TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
  CONSTRAINT PK_POSTES_SESSIONS PRIMARY KEY (CONNEXION)
);
