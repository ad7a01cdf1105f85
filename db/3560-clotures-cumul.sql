-- Clôtures des règlements : le cumul d'une clôture (le total de tous les
-- règlements jusqu'à sa fin) se lit sur la clôture du mois qui la précède,
-- plus son total, au lieu de relire chaque règlement depuis le premier :
-- dix années d'un dossier repris se clôturent en un temps qui suit leurs
-- règlements, non leur carré. Le résultat est le même : un règlement d'un
-- mois clos ne s'ajoute, ne change ni ne part plus, et la purge, qui ne
-- retire que des règlements d'années closes, les garde dans son ancre. Sans
-- clôture qui précède (la première), le cumul se compte comme avant.

SET TERM ^ ;

CREATE OR ALTER TRIGGER TR_CLOTURES_REGLEMENTS_BI FOR CLOTURES_REGLEMENTS
ACTIVE BEFORE INSERT POSITION 0
AS
  DECLARE VARIABLE DERNIER_AU DATE;
  DECLARE VARIABLE PRECEDENTE VARCHAR(64);
  DECLARE VARIABLE J SMALLINT;
  DECLARE VARIABLE CUMUL_PRECEDENT NUMERIC(18,4);
BEGIN
  NEW.NATURE = TRIM(NEW.NATURE);
  IF (NEW.DU IS NULL OR NEW.AU IS NULL) THEN
    EXCEPTION E_CLOTURE_PERIODE;
  IF (NEW.AU >= CURRENT_DATE) THEN
    EXCEPTION E_CLOTURE_PERIODE 'La période du ' || NEW.DU || ' au ' || NEW.AU || ' n''est pas finie : elle ne se clôture pas.';
  -- Aucun règlement ne s'écrit plus pendant que la clôture compte, et elle
  -- ne compte pas tant qu'un règlement s'écrit ailleurs.
  FOR SELECT JETON FROM CLOTURES_REGLEMENTS_JETONS WITH LOCK INTO :J DO
    J = J;
  PRECEDENTE = NULL;
  SELECT MOIS_AU, EMPREINTE FROM CLOTURES_REGLEMENTS_TETE WHERE UN = 1 INTO :DERNIER_AU, :PRECEDENTE;
  IF (PRECEDENTE IS NULL) THEN
    EXCEPTION E_CLOTURE_TETE 'La tête des clôtures des règlements (CLOTURES_REGLEMENTS_TETE) manque : aucune période ne se clôture.';
  SELECT MAXVALUE(COALESCE(MAX(AU), :DERNIER_AU), COALESCE(:DERNIER_AU, MAX(AU)))
    FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' INTO :DERNIER_AU;
  IF (NEW.NATURE = 'MOIS') THEN
  BEGIN
    IF (EXTRACT(DAY FROM NEW.DU) <> 1 OR NEW.AU <> DATEADD(-1 DAY TO DATEADD(1 MONTH TO NEW.DU))) THEN
      EXCEPTION E_CLOTURE_PERIODE 'Une clôture de mois va du premier au dernier jour d''un mois.';
    IF (DERNIER_AU IS NOT NULL AND NEW.DU <> DATEADD(1 DAY TO DERNIER_AU)) THEN
      EXCEPTION E_CLOTURE_PERIODE 'Les mois se clôturent l''un après l''autre : le suivant commence le '
                                  || DATEADD(1 DAY TO DERNIER_AU) || '.';
    IF (DERNIER_AU IS NULL AND EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT < NEW.DU)) THEN
      EXCEPTION E_CLOTURE_PERIODE 'La première clôture commence au mois du plus ancien règlement.';
  END
  ELSE
  BEGIN
    IF (EXTRACT(DAY FROM NEW.DU) <> 1 OR EXTRACT(MONTH FROM NEW.DU) <> 1
        OR NEW.AU <> DATEADD(-1 DAY TO DATEADD(1 YEAR TO NEW.DU))) THEN
      EXCEPTION E_CLOTURE_PERIODE 'Une clôture d''année va du 1er janvier au 31 décembre.';
    IF ((DERNIER_AU IS NOT NULL AND DERNIER_AU < NEW.AU)
        OR (DERNIER_AU IS NULL AND EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT <= NEW.AU))) THEN
      EXCEPTION E_CLOTURE_PERIODE 'Une année ne se clôture qu''une fois tous ses mois clos.';
  END

  SELECT COUNT(*), COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS
   WHERE DATE_REGLEMENT BETWEEN NEW.DU AND NEW.AU
    INTO NEW.NB, NEW.TOTAL;
  -- Le cumul part de la clôture du mois qui précède (celle du dernier mois
  -- pour une année) : ce qu'elle couvre ne change plus, une purge ne retire
  -- que des règlements d'années closes et l'ancre les compte encore.
  CUMUL_PRECEDENT = NULL;
  IF (NEW.NATURE = 'MOIS') THEN
    SELECT CUMUL + NEW.TOTAL FROM CLOTURES_REGLEMENTS
     WHERE NATURE = 'MOIS' AND AU = DATEADD(-1 DAY TO NEW.DU)
      INTO :CUMUL_PRECEDENT;
  ELSE
    SELECT CUMUL FROM CLOTURES_REGLEMENTS
     WHERE NATURE = 'MOIS' AND AU = NEW.AU
      INTO :CUMUL_PRECEDENT;
  IF (CUMUL_PRECEDENT IS NOT NULL) THEN
    NEW.CUMUL = CUMUL_PRECEDENT;
  ELSE
  BEGIN
    SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT <= NEW.AU INTO NEW.CUMUL;
    -- Ce que les purges ont retiré compte encore dans le cumul.
    NEW.CUMUL = NEW.CUMUL + COALESCE((SELECT ANCRE_CUMUL FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1), 0);
  END
  NEW.CREE_LE = CAST(CURRENT_TIMESTAMP(0) AS TIMESTAMP);
  NEW.ID_UTILISATEUR = CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER);
  NEW.POSTE = LEFT(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE'), 60);
  -- La tête de la chaîne des règlements à cet instant : l'empreinte de la
  -- clôture couvre ainsi chaque règlement validé jusque-là, moyen compris.
  NEW.CHAINE_ORDRE = NULL;
  NEW.CHAINE_EMPREINTE = NULL;
  SELECT TETE_ORDRE, TETE_EMPREINTE FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1
    INTO NEW.CHAINE_ORDRE, NEW.CHAINE_EMPREINTE;
  IF (NEW.CHAINE_ORDRE IS NULL) THEN
    EXCEPTION E_CHAINE_ABSENTE;
  NEW.RENDU_EMPREINTE = 2;
  NEW.EMPREINTE = FN_REGLEMENT_EMPREINTE(PRECEDENTE,
                                         FN_CLOTURE_RENDU_CHAINE(NEW.ID_CLOTURE, NEW.NATURE, NEW.DU, NEW.AU, NEW.NB,
                                                                 NEW.TOTAL, NEW.CUMUL, NEW.CREE_LE, NEW.ID_UTILISATEUR,
                                                                 NEW.POSTE, NEW.CHAINE_ORDRE, NEW.CHAINE_EMPREINTE));
END^

SET TERM ; ^
