-- Les fichiers d'un transfert comptable sont gardés tels qu'ils sont partis :
-- TRANSFERTS_COMPTA_FICHIERS ne se modifie ni ne se supprime, et un
-- transfert ne se supprime pas ni ne change de période, de nature
-- (retransfert ou non) ni de moment. Le premier envoi d'une période reste
-- ainsi dans le dossier, octet pour octet, à côté de la copie du comptable :
-- un retransfert le nomme avec l'empreinte de chacun de ses fichiers, et la
-- vérification d'un fichier le lui compare.
--
-- Seule la purge en retire, sous ZOV_PURGE : les fichiers des transferts
-- dont la période finit au plus tard avec la dernière année archivée (leurs
-- règlements partent avec eux, l'archive de l'année est chez le comptable),
-- puis un transfert qui n'a plus de fichier.

CREATE OR ALTER EXCEPTION E_TRANSFERT_FIGE
  'Les fichiers d''un transfert comptable sont gardés tels qu''ils sont partis : ils ne se modifient ni ne se suppriment.';

SET TERM ^ ;

CREATE OR ALTER FUNCTION FN_TRANSFERT_PURGEABLE (DATE_AU DATE)
RETURNS BOOLEAN
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_PURGE') IS DISTINCT FROM '1' OR DATE_AU IS NULL) THEN
    RETURN FALSE;
  RETURN DATE_AU <= (SELECT MAX(C.AU) FROM ARCHIVES_REGLEMENTS A JOIN CLOTURES_REGLEMENTS C ON C.ID_CLOTURE = A.ID_CLOTURE);
END^

CREATE OR ALTER TRIGGER TR_TRANSFERTS_FICHIERS_FIGES FOR TRANSFERTS_COMPTA_FICHIERS
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (DELETING AND FN_TRANSFERT_PURGEABLE((SELECT T.DATE_AU FROM TRANSFERTS_COMPTA T
                                            WHERE T.ID_TRANSFERT = OLD.ID_TRANSFERT))) THEN
    EXIT;
  EXCEPTION E_TRANSFERT_FIGE;
END^

CREATE OR ALTER TRIGGER TR_TRANSFERTS_COMPTA_FIGE FOR TRANSFERTS_COMPTA
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (DELETING) THEN
  BEGIN
    -- Sous la purge, un transfert part une fois ses fichiers partis (ou s'il
    -- n'en a pas) : eux seuls ne partent que des années archivées.
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_PURGE') = '1'
        AND NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_FICHIERS F WHERE F.ID_TRANSFERT = OLD.ID_TRANSFERT)) THEN
      EXIT;
    EXCEPTION E_TRANSFERT_FIGE 'Un transfert comptable est gardé tel qu''il est parti : il ne se supprime pas.';
  END
  IF (NEW.ID_TRANSFERT IS DISTINCT FROM OLD.ID_TRANSFERT OR NEW.DATE_DU IS DISTINCT FROM OLD.DATE_DU
      OR NEW.DATE_AU IS DISTINCT FROM OLD.DATE_AU OR NEW.REPRISE IS DISTINCT FROM OLD.REPRISE
      OR NEW.CREE_LE IS DISTINCT FROM OLD.CREE_LE) THEN
    EXCEPTION E_TRANSFERT_FIGE 'Un transfert comptable est gardé tel qu''il est parti : sa période et son moment ne changent '
                               || 'plus.';
END^

SET TERM ; ^
