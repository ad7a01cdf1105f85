-- Ce qu'un règlement validé a posé sur les échéances est gardé comme son
-- montant, dans tous les mois : une affectation d'un règlement validé ne
-- change plus d'échéance ni de règlement, ne diminue pas et ne se supprime
-- pas. Avant, un simple ordre SQL déplaçait ce qu'il avait payé d'une
-- facture à une autre sans que rien ne le dise.
--
-- Ce qui reste permis :
-- * poser après coup ce qu'il n'a pas encore posé (une nouvelle affectation,
--   ou une affectation qui grandit), sans que le total posé dépasse son
--   montant ;
-- * retirer ses affectations quand il est annulé : l'annulation (un
--   règlement validé dont ID_ANNULE le nomme) s'écrit d'abord, puis ses
--   affectations partent ;
-- * la purge, sous son ancre (FN_REGLEMENT_PURGEABLE).
-- Le recours reste l'annulation, puis une nouvelle saisie.

SET TERM ^ ;

CREATE OR ALTER TRIGGER TR_REG_CLI_AFF_FIGE FOR REGLEMENTS_CLIENTS_AFFECTATIONS
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0
AS
  DECLARE VARIABLE ID BIGINT;
  DECLARE VARIABLE NUMERO VARCHAR(30);
  DECLARE VARIABLE VALIDE TIMESTAMP;
  DECLARE VARIABLE MONTANT NUMERIC(18,4);
  DECLARE VARIABLE ORDRE BIGINT;
  DECLARE VARIABLE JOUR DATE;
  DECLARE VARIABLE POSE NUMERIC(18,4);
BEGIN
  ID = CASE WHEN DELETING THEN OLD.ID_REGLEMENT ELSE NEW.ID_REGLEMENT END;
  VALIDE = NULL;
  SELECT NUMERO, VALIDE_LE, MONTANT, ORDRE_CHAINE, DATE_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = :ID
    INTO :NUMERO, :VALIDE, :MONTANT, :ORDRE, :JOUR;
  IF (UPDATING AND VALIDE IS NULL AND OLD.ID_REGLEMENT IS DISTINCT FROM NEW.ID_REGLEMENT) THEN
    SELECT NUMERO, VALIDE_LE, MONTANT, ORDRE_CHAINE, DATE_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = OLD.ID_REGLEMENT
      INTO :NUMERO, :VALIDE, :MONTANT, :ORDRE, :JOUR;
  IF (VALIDE IS NULL) THEN
    EXIT;
  IF (DELETING) THEN
  BEGIN
    IF (EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS A WHERE A.ID_ANNULE = OLD.ID_REGLEMENT AND A.VALIDE_LE IS NOT NULL)
        OR FN_REGLEMENT_PURGEABLE(ORDRE, JOUR)) THEN
      EXIT;
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(NUMERO), '') || ' est validé : ce qu''il a posé sur les '
                                 || 'échéances ne se retire plus. Il s''annule par un contre-règlement, puis se ressaisit.';
  END
  IF (UPDATING AND (NEW.ID_REGLEMENT IS DISTINCT FROM OLD.ID_REGLEMENT OR NEW.ID_ECHEANCE IS DISTINCT FROM OLD.ID_ECHEANCE
                    OR NEW.MONTANT IS NULL OR SIGN(NEW.MONTANT) <> SIGN(OLD.MONTANT)
                    OR ABS(NEW.MONTANT) < ABS(OLD.MONTANT))) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(NUMERO), '') || ' est validé : ce qu''il a posé sur une '
                                 || 'échéance ne change plus. Il s''annule par un contre-règlement, puis se ressaisit.';
  -- Ce qui se pose encore tient dans son montant.
  POSE = COALESCE((SELECT SUM(A.MONTANT) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A
                    WHERE A.ID_REGLEMENT = NEW.ID_REGLEMENT
                      AND (INSERTING OR A.ID_AFFECTATION <> OLD.ID_AFFECTATION)), 0) + NEW.MONTANT;
  IF ((MONTANT >= 0 AND POSE > MONTANT) OR (MONTANT < 0 AND POSE < MONTANT)) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(NUMERO), '') || ' est validé : il ne pose pas plus que son '
                                 || 'montant.';
END^

SET TERM ; ^
