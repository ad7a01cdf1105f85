-- État de suivi d'un document de vente (code de ETATS_SUIVI, NULL quand il
-- n'y en a pas) : le compte d'utilisation des états de suivi le lit.

ALTER TABLE PIECES_VENTE ADD SUIVI VARCHAR(20);

CREATE INDEX IX_PIECES_VENTE_SUIVI ON PIECES_VENTE (SUIVI);
