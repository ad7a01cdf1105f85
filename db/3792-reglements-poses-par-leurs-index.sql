-- Ce qu'un règlement validé a posé sur une échéance se lit depuis l'échéance,
-- quelles que soient les statistiques : ses affectations par leur index,
-- chacune vers son règlement par sa clé (« + 0 » sur la jointure), le rang
-- trié après (« + 0 »). Le tri par le seul rang faisait parcourir au moteur
-- l'index de tous les règlements validés du dossier, et des statistiques
-- à zéro leur table entière, pour chaque échéance écrite ; chaque
-- affectation d'un règlement coûtait ainsi tout l'historique des
-- règlements (la fonction et le déclencheur sont ceux de db/3740, ces
-- seules jointures changées).

SET TERM ^ ;

-- Le premier règlement validé qui a posé sur une échéance, par son rang ;
-- NULL quand aucun.
CREATE OR ALTER FUNCTION FN_ECHEANCE_PAYEE_PAR (ID_ECHEANCE BIGINT)
RETURNS VARCHAR(30)
AS
BEGIN
  RETURN (SELECT FIRST 1 TRIM(R.NUMERO) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A
            JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT = A.ID_REGLEMENT + 0
           WHERE A.ID_ECHEANCE = :ID_ECHEANCE AND R.VALIDE_LE IS NOT NULL
           ORDER BY R.ORDRE_CHAINE + 0);
END^

CREATE OR ALTER TRIGGER TR_PV_ECHEANCES_PAYEES FOR PIECES_VENTE_ECHEANCES
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
  DECLARE VARIABLE PAR VARCHAR(30);
  DECLARE VARIABLE POSE NUMERIC(18,4);
  DECLARE VARIABLE QUOI VARCHAR(200);
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ID_ECHEANCE IS NOT DISTINCT FROM OLD.ID_ECHEANCE AND NEW.ID_PIECE IS NOT DISTINCT FROM OLD.ID_PIECE
        AND NEW.ID_TIERS IS NOT DISTINCT FROM OLD.ID_TIERS AND NEW.MONTANT IS NOT DISTINCT FROM OLD.MONTANT
        AND NEW.REGLE IS NOT DISTINCT FROM OLD.REGLE) THEN
      EXIT;
  PAR = FN_ECHEANCE_PAYEE_PAR(OLD.ID_ECHEANCE);
  IF (PAR IS NULL) THEN
    EXIT;
  IF (DELETING) THEN
    EXCEPTION E_REGLEMENT_PAYE 'Cette échéance porte ce qu''a payé le règlement validé ' || PAR || ' : elle ne se supprime '
                               || 'pas. Le règlement s''annule par un contre-règlement, puis se ressaisit.';
  POSE = (SELECT COALESCE(SUM(A.MONTANT), 0) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A
            JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT = A.ID_REGLEMENT + 0
           WHERE A.ID_ECHEANCE = OLD.ID_ECHEANCE AND R.VALIDE_LE IS NOT NULL);
  QUOI = CASE
           WHEN NEW.ID_ECHEANCE IS DISTINCT FROM OLD.ID_ECHEANCE THEN 'son identifiant ne change plus'
           WHEN NEW.ID_PIECE IS DISTINCT FROM OLD.ID_PIECE THEN 'son document ne change plus'
           WHEN NEW.ID_TIERS IS DISTINCT FROM OLD.ID_TIERS THEN 'son client ne change plus'
           WHEN NEW.MONTANT IS NULL OR SIGN(NEW.MONTANT) <> SIGN(OLD.MONTANT) OR ABS(NEW.MONTANT) < ABS(POSE)
             THEN 'son montant ne descend plus sous ce que les règlements validés y ont posé ni ne change de signe'
           WHEN NEW.REGLE IS DISTINCT FROM (SELECT COALESCE(SUM(A.MONTANT), 0) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A
                                             WHERE A.ID_ECHEANCE = NEW.ID_ECHEANCE)
             THEN 'ce qui y est réglé reste la somme de ses affectations'
         END;
  IF (QUOI IS NOT NULL) THEN
    EXCEPTION E_REGLEMENT_PAYE 'Cette échéance porte ce qu''a payé le règlement validé ' || PAR || ' : ' || TRIM(QUOI)
                               || '. Le règlement s''annule par un contre-règlement, puis se ressaisit.';
END^

SET TERM ; ^
