-- Le commerce de véhicules sur les documents de vente : le mode du document
-- ("VOVN") et le lien de chaque ligne vers le véhicule du parc qu'elle vend
-- (ROLE "VENTE", ID_VOVN) ou vers le véhicule qu'elle reprend (ROLE
-- "REPRISE", ID_VEHICULE, TYPE_TVA "TVA" ou "MARGE"). Les lignes partent
-- avec leur document ou leur ligne. Pas de version de ligne : elles ne
-- s'écrivent que dans la transaction du document.

CREATE TABLE VOVN_PIECES (
  ID_PIECE  BIGINT NOT NULL,
  MODE      VARCHAR(10) NOT NULL,
  CONSTRAINT PK_VOVN_PIECES PRIMARY KEY (ID_PIECE),
  CONSTRAINT FK_VOVN_PIECES_PIECE FOREIGN KEY (ID_PIECE) REFERENCES PIECES_VENTE (ID_PIECE) ON DELETE CASCADE
);

CREATE TABLE VOVN_PIECES_LIGNES (
  ID_LIGNE     BIGINT NOT NULL,
  ROLE         VARCHAR(10) NOT NULL,
  ID_VOVN      INTEGER,
  ID_VEHICULE  INTEGER,
  TYPE_TVA     VARCHAR(5),
  CONSTRAINT PK_VOVN_PIECES_LIGNES PRIMARY KEY (ID_LIGNE),
  CONSTRAINT FK_VOVN_PIECES_LIGNES_LIGNE FOREIGN KEY (ID_LIGNE) REFERENCES PIECES_VENTE_LIGNES (ID_LIGNE)
    ON DELETE CASCADE
);
