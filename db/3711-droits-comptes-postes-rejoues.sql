-- Les comptes des postes reçoivent ce que la mise à niveau vient d'ajouter
-- (tables, vues, routines, générateurs, exceptions) : rejouée à chaque mise
-- à niveau, qui se fait sous le compte propriétaire. Sans compte inscrit
-- (moteur embarqué, base modèle), rien.

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE VARIABLE COMPTE VARCHAR(63);
BEGIN
  FOR SELECT COMPTE FROM COMPTES_POSTES INTO :COMPTE DO
    EXECUTE PROCEDURE SP_DROITS_COMPTE_POSTES(:COMPTE);
END^

SET TERM ; ^
