-- Ce que le parc lit des documents de vente pour compter les cessions
-- internes d'un véhicule : le document qui porte le véhicule, son genre, son
-- numéro (seuls les documents numérotés comptent), sa date et son total hors
-- taxes. La couche des documents possède ces colonnes et les pose sous les
-- mêmes noms ; chacune ne s'ajoute ici que lorsqu'elle manque.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'TYPE_PIECE', 'VARCHAR(10)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'NUMERO', 'VARCHAR(30)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'DATE_PIECE', 'DATE');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'TOTAL_HT_NET', 'NUMERIC(18,4)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE_VEHICULES', 'ID_PIECE', 'BIGINT');
END^

SET TERM ; ^
