-- Gardes de la chaîne des règlements clients (625-chaine-reglements.sql) :
-- ce que la chaîne a figé ne se réécrit plus par un simple ordre SQL.
--
-- * Un règlement validé ne redevient jamais provisoire, ne change ni sa date
--   de validation ni son geste, et ne se supprime pas : il s'annule par un
--   contre-règlement.
-- * La tête de REGLEMENTS_CLIENTS_CHAINE n'avance que d'un rang à la fois,
--   et seulement sur le règlement qui vient d'être chaîné à ce rang, dont
--   l'empreinte se recalcule sur celle de la tête précédente. Le déclencheur
--   de validation tient la tête (WITH LOCK) pour donner le rang, puis la fait
--   avancer après l'écriture du règlement, quand la garde peut le relire.
-- * L'ancre ne bouge que comme la purge la pose : en avant, sur des rangs
--   tous retirés, le premier rang restant se chaînant sur l'empreinte de la
--   nouvelle ancre, sa date de fin (ANCRE_AU) jamais en arrière ni au-delà de
--   la dernière année archivée. Toute autre écriture de la ligne est refusée
--   (E_CHAINE_TETE), sa suppression aussi.
-- * Un identifiant de règlement est toujours positif (CK_REG_CLI_ID) ; la
--   contrainte ne relit pas les lignes déjà écrites.
--
-- SP_VERIFIER_REGLEMENTS_CLIENTS rend en plus son verdict (R_ROMPUE) : un
-- règlement fautif d'identifiant 0 ne se confond plus avec une chaîne
-- entière. Les empreintes déjà écrites ne changent pas.

CREATE OR ALTER EXCEPTION E_REGLEMENT_VALIDE
  'Un règlement validé ne redevient pas provisoire et ne se supprime pas : il s''annule par un contre-règlement.';
CREATE OR ALTER EXCEPTION E_CHAINE_TETE
  'La tête de la chaîne des règlements ne s''écrit pas ainsi : elle n''avance que d''un rang, à la validation d''un règlement.';

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('CONTRAINTE', 'CK_REG_CLI_ID',
  'ALTER TABLE REGLEMENTS_CLIENTS ADD CONSTRAINT CK_REG_CLI_ID CHECK (ID_REGLEMENT > 0)');

SET TERM ^ ;

CREATE OR ALTER TRIGGER TR_REG_CLI_VALIDE_FIGE FOR REGLEMENTS_CLIENTS
ACTIVE BEFORE UPDATE OR DELETE POSITION 29500
AS
BEGIN
  IF (OLD.VALIDE_LE IS NULL) THEN
    EXIT;
  IF (DELETING) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(OLD.NUMERO), '') || ' est validé : il ne se supprime pas, '
                                 || 'il s''annule par un contre-règlement.';
  ELSE IF (NEW.VALIDE_LE IS DISTINCT FROM OLD.VALIDE_LE
           OR NEW.GESTE_VALIDATION IS DISTINCT FROM OLD.GESTE_VALIDATION) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(OLD.NUMERO), '') || ' est validé : il garde sa validation '
                                 || 'et ne redevient pas provisoire. Il s''annule par un contre-règlement.';
END^

-- Rang et empreinte, donnés à la validation sur la tête tenue jusqu'à la
-- fin de la transaction : deux postes ne prennent jamais le même rang, et
-- celui qui bute sur le verrou reçoit E_CHAINE_OCCUPEE, sans rien écrire.
CREATE OR ALTER TRIGGER TR_REGLEMENTS_CLIENTS_CHAINE FOR REGLEMENTS_CLIENTS
ACTIVE BEFORE INSERT OR UPDATE POSITION 30000
AS
  DECLARE VARIABLE T_ORDRE BIGINT;
  DECLARE VARIABLE T_EMPREINTE VARCHAR(64);
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (NEW.VALIDE_LE IS NULL) THEN
    BEGIN
      NEW.ORDRE_CHAINE = NULL;
      NEW.EMPREINTE = NULL;
      EXIT;
    END
  END
  ELSE IF (NOT (OLD.VALIDE_LE IS NULL AND NEW.VALIDE_LE IS NOT NULL)) THEN
  BEGIN
    -- Rang et empreinte ne s'écrivent qu'à la validation.
    NEW.ORDRE_CHAINE = OLD.ORDRE_CHAINE;
    NEW.EMPREINTE = OLD.EMPREINTE;
    EXIT;
  END

  T_ORDRE = NULL;
  BEGIN
    SELECT TETE_ORDRE, TETE_EMPREINTE FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1 WITH LOCK
      INTO :T_ORDRE, :T_EMPREINTE;
    WHEN GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK DO
      EXCEPTION E_CHAINE_OCCUPEE;
  END
  IF (T_ORDRE IS NULL) THEN
    EXCEPTION E_CHAINE_ABSENTE;
  NEW.ORDRE_CHAINE = T_ORDRE + 1;
  NEW.EMPREINTE = FN_REGLEMENT_EMPREINTE(T_EMPREINTE,
                                         FN_REGLEMENT_RENDU(NEW.ID_REGLEMENT, NEW.NUMERO, NEW.NATURE, NEW.ID_TIERS,
                                                            NEW.DATE_REGLEMENT, NEW.MONTANT, NEW.ID_ANNULE, NEW.VALIDE_LE,
                                                            NEW.GESTE_VALIDATION, NEW.SUPPRIME_LE));
END^

-- La tête suit le règlement que la validation vient d'écrire.
CREATE OR ALTER TRIGGER TR_REG_CLI_CHAINE_AVANCE FOR REGLEMENTS_CLIENTS
ACTIVE AFTER INSERT OR UPDATE POSITION 30000
AS
BEGIN
  IF ((INSERTING AND NEW.VALIDE_LE IS NOT NULL) OR (UPDATING AND OLD.VALIDE_LE IS NULL AND NEW.VALIDE_LE IS NOT NULL)) THEN
    UPDATE REGLEMENTS_CLIENTS_CHAINE
       SET TETE_ORDRE = NEW.ORDRE_CHAINE,
           TETE_ID = NEW.ID_REGLEMENT,
           TETE_NUMERO = COALESCE(TRIM(NEW.NUMERO), ''),
           TETE_EMPREINTE = NEW.EMPREINTE
     WHERE UN = 1;
END^

CREATE OR ALTER TRIGGER TR_REG_CLI_CHAINE_GARDE FOR REGLEMENTS_CLIENTS_CHAINE
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0
AS
  DECLARE VARIABLE ID BIGINT;
  DECLARE VARIABLE NUMERO VARCHAR(30);
  DECLARE VARIABLE NATURE VARCHAR(20);
  DECLARE VARIABLE ID_TIERS INTEGER;
  DECLARE VARIABLE DATE_REGLEMENT DATE;
  DECLARE VARIABLE MONTANT NUMERIC(18,4);
  DECLARE VARIABLE ID_ANNULE BIGINT;
  DECLARE VARIABLE VALIDE_LE TIMESTAMP;
  DECLARE VARIABLE GESTE VARCHAR(20);
  DECLARE VARIABLE SUPPRIME_LE TIMESTAMP;
  DECLARE VARIABLE EMPREINTE VARCHAR(64);
  DECLARE VARIABLE ANCRE_INCHANGEE BOOLEAN;
  DECLARE VARIABLE TETE_INCHANGEE BOOLEAN;
BEGIN
  IF (DELETING) THEN
    EXCEPTION E_CHAINE_TETE 'La tête de la chaîne des règlements ne se supprime pas.';
  IF (INSERTING) THEN
  BEGIN
    -- Seule la tête vide d'un dossier qui n'a encore rien chaîné.
    IF (NEW.TETE_ORDRE <> 0 OR NEW.ANCRE_ORDRE <> 0
        OR EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE IS NOT NULL)) THEN
      EXCEPTION E_CHAINE_TETE;
    EXIT;
  END

  ANCRE_INCHANGEE = (NEW.UN = OLD.UN AND NEW.ANCRE_ORDRE = OLD.ANCRE_ORDRE AND NEW.ANCRE_ID = OLD.ANCRE_ID
                     AND NEW.ANCRE_NUMERO = OLD.ANCRE_NUMERO AND NEW.ANCRE_EMPREINTE = OLD.ANCRE_EMPREINTE
                     AND NEW.ANCRE_AU IS NOT DISTINCT FROM OLD.ANCRE_AU AND NEW.ANCRE_CUMUL = OLD.ANCRE_CUMUL);
  TETE_INCHANGEE = (NEW.UN = OLD.UN AND NEW.TETE_ORDRE = OLD.TETE_ORDRE AND NEW.TETE_ID = OLD.TETE_ID
                    AND NEW.TETE_NUMERO = OLD.TETE_NUMERO AND NEW.TETE_EMPREINTE = OLD.TETE_EMPREINTE);
  -- Rien ne change : un verrou, rien d'écrit.
  IF (ANCRE_INCHANGEE AND TETE_INCHANGEE) THEN
    EXIT;

  IF (ANCRE_INCHANGEE) THEN
  BEGIN
    -- La tête avance d'un rang, sur le règlement chaîné à ce rang.
    IF (NEW.TETE_ORDRE <> OLD.TETE_ORDRE + 1) THEN
      EXCEPTION E_CHAINE_TETE;
    ID = NULL;
    SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_ANNULE, VALIDE_LE, GESTE_VALIDATION,
           SUPPRIME_LE, EMPREINTE
      FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = NEW.TETE_ORDRE
      INTO :ID, :NUMERO, :NATURE, :ID_TIERS, :DATE_REGLEMENT, :MONTANT, :ID_ANNULE, :VALIDE_LE, :GESTE, :SUPPRIME_LE,
           :EMPREINTE;
    IF (ID IS NULL OR ID <> NEW.TETE_ID OR VALIDE_LE IS NULL OR COALESCE(TRIM(NUMERO), '') <> NEW.TETE_NUMERO
        OR EMPREINTE IS DISTINCT FROM NEW.TETE_EMPREINTE
        OR EMPREINTE IS DISTINCT FROM
           FN_REGLEMENT_EMPREINTE(OLD.TETE_EMPREINTE, FN_REGLEMENT_RENDU(ID, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT,
                                                                         MONTANT, ID_ANNULE, VALIDE_LE, GESTE,
                                                                         SUPPRIME_LE))) THEN
      EXCEPTION E_CHAINE_TETE;
    EXIT;
  END

  IF (TETE_INCHANGEE) THEN
  BEGIN
    -- L'ancre avance comme la purge la pose, sur des rangs déjà retirés.
    IF (NEW.ANCRE_ORDRE <= OLD.ANCRE_ORDRE OR NEW.ANCRE_ORDRE > OLD.TETE_ORDRE
        OR NEW.ANCRE_AU IS NULL OR NEW.ANCRE_AU < COALESCE(OLD.ANCRE_AU, NEW.ANCRE_AU)
        OR NOT EXISTS (SELECT 1 FROM CLOTURES_REGLEMENTS C
                        WHERE C.NATURE = 'ANNEE' AND C.AU >= NEW.ANCRE_AU
                          AND EXISTS (SELECT 1 FROM ARCHIVES_REGLEMENTS A WHERE A.ID_CLOTURE = C.ID_CLOTURE))
        OR EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS
                    WHERE ORDRE_CHAINE > OLD.ANCRE_ORDRE AND ORDRE_CHAINE <= NEW.ANCRE_ORDRE)) THEN
      EXCEPTION E_CHAINE_TETE 'L''ancre de la chaîne des règlements ne se pose que par une purge, sur des règlements retirés '
                              || 'd''années closes et archivées.';
    IF (NEW.ANCRE_ORDRE = OLD.TETE_ORDRE) THEN
    BEGIN
      IF (NEW.ANCRE_EMPREINTE <> OLD.TETE_EMPREINTE OR NEW.ANCRE_ID <> OLD.TETE_ID) THEN
        EXCEPTION E_CHAINE_TETE 'L''ancre de la chaîne des règlements ne redonne pas sa tête.';
    END
    ELSE
    BEGIN
      ID = NULL;
      SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_ANNULE, VALIDE_LE, GESTE_VALIDATION,
             SUPPRIME_LE, EMPREINTE
        FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = NEW.ANCRE_ORDRE + 1
        INTO :ID, :NUMERO, :NATURE, :ID_TIERS, :DATE_REGLEMENT, :MONTANT, :ID_ANNULE, :VALIDE_LE, :GESTE, :SUPPRIME_LE,
             :EMPREINTE;
      IF (ID IS NULL OR EMPREINTE IS DISTINCT FROM
          FN_REGLEMENT_EMPREINTE(NEW.ANCRE_EMPREINTE, FN_REGLEMENT_RENDU(ID, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT,
                                                                         MONTANT, ID_ANNULE, VALIDE_LE, GESTE,
                                                                         SUPPRIME_LE))) THEN
        EXCEPTION E_CHAINE_TETE 'L''ancre de la chaîne des règlements ne précède pas le premier règlement qui reste.';
    END
    EXIT;
  END

  EXCEPTION E_CHAINE_TETE;
END^

CREATE OR ALTER PROCEDURE SP_VERIFIER_REGLEMENTS_CLIENTS
RETURNS (R_NB BIGINT, R_ID_ROMPU BIGINT, R_NUMERO_ROMPU VARCHAR(30), R_MOTIF VARCHAR(300), R_ROMPUE BOOLEAN)
AS
  DECLARE VARIABLE ANCRE_ORDRE BIGINT;
  DECLARE VARIABLE ANCRE_EMPREINTE VARCHAR(64);
  DECLARE VARIABLE TETE_ORDRE BIGINT;
  DECLARE VARIABLE TETE_ID BIGINT;
  DECLARE VARIABLE TETE_NUMERO VARCHAR(30);
  DECLARE VARIABLE TETE_EMPREINTE VARCHAR(64);
  DECLARE VARIABLE ATTENDU BIGINT;
  DECLARE VARIABLE PRECEDENTE VARCHAR(64);
  DECLARE VARIABLE ID BIGINT;
  DECLARE VARIABLE NUMERO VARCHAR(30);
  DECLARE VARIABLE NATURE VARCHAR(20);
  DECLARE VARIABLE ID_TIERS INTEGER;
  DECLARE VARIABLE DATE_REGLEMENT DATE;
  DECLARE VARIABLE MONTANT NUMERIC(18,4);
  DECLARE VARIABLE ID_ANNULE BIGINT;
  DECLARE VARIABLE VALIDE_LE TIMESTAMP;
  DECLARE VARIABLE GESTE VARCHAR(20);
  DECLARE VARIABLE SUPPRIME_LE TIMESTAMP;
  DECLARE VARIABLE EMPREINTE VARCHAR(64);
  DECLARE VARIABLE ORDRE BIGINT;
BEGIN
  R_NB = 0;
  R_ID_ROMPU = 0;
  R_NUMERO_ROMPU = '';
  R_MOTIF = '';
  R_ROMPUE = TRUE;
  ANCRE_ORDRE = NULL;
  SELECT ANCRE_ORDRE, ANCRE_EMPREINTE, TETE_ORDRE, TETE_ID, TETE_NUMERO, TETE_EMPREINTE
    FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1
    INTO :ANCRE_ORDRE, :ANCRE_EMPREINTE, :TETE_ORDRE, :TETE_ID, :TETE_NUMERO, :TETE_EMPREINTE;
  IF (ANCRE_ORDRE IS NULL) THEN
  BEGIN
    R_ID_ROMPU = -1;
    R_MOTIF = 'La ligne de tête de la chaîne des règlements manque.';
    SUSPEND;
    EXIT;
  END

  ATTENDU = ANCRE_ORDRE + 1;
  PRECEDENTE = ANCRE_EMPREINTE;
  FOR SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_ANNULE, VALIDE_LE,
             GESTE_VALIDATION, SUPPRIME_LE, EMPREINTE, ORDRE_CHAINE
        FROM REGLEMENTS_CLIENTS
       WHERE ORDRE_CHAINE > :ANCRE_ORDRE
       ORDER BY ORDRE_CHAINE
        INTO :ID, :NUMERO, :NATURE, :ID_TIERS, :DATE_REGLEMENT, :MONTANT, :ID_ANNULE, :VALIDE_LE,
             :GESTE, :SUPPRIME_LE, :EMPREINTE, :ORDRE
  DO
  BEGIN
    IF (ORDRE <> ATTENDU) THEN
    BEGIN
      R_ID_ROMPU = ID;
      R_NUMERO_ROMPU = COALESCE(TRIM(NUMERO), '');
      R_MOTIF = 'Le rang ' || ATTENDU || ' de la chaîne manque avant ce règlement (rang ' || ORDRE
             || ') : un règlement validé a été supprimé.';
      SUSPEND;
      EXIT;
    END
    IF (VALIDE_LE IS NULL
        OR EMPREINTE IS DISTINCT FROM
           FN_REGLEMENT_EMPREINTE(PRECEDENTE, FN_REGLEMENT_RENDU(ID, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT,
                                                                 MONTANT, ID_ANNULE, VALIDE_LE, GESTE,
                                                                 SUPPRIME_LE))) THEN
    BEGIN
      R_ID_ROMPU = ID;
      R_NUMERO_ROMPU = COALESCE(TRIM(NUMERO), '');
      R_MOTIF = 'L''empreinte de ce règlement ne correspond plus à ce qu''il porte : il a été modifié après sa validation.';
      SUSPEND;
      EXIT;
    END
    PRECEDENTE = EMPREINTE;
    ATTENDU = ATTENDU + 1;
    R_NB = R_NB + 1;
  END

  IF (ATTENDU - 1 <> TETE_ORDRE OR PRECEDENTE IS DISTINCT FROM TETE_EMPREINTE) THEN
  BEGIN
    R_ID_ROMPU = CASE WHEN TETE_ID > 0 THEN TETE_ID ELSE -1 END;
    R_NUMERO_ROMPU = TETE_NUMERO;
    IF (ATTENDU - 1 < TETE_ORDRE) THEN
      R_MOTIF = 'La chaîne s''arrête au rang ' || (ATTENDU - 1) || ' alors que sa tête est au rang ' || TETE_ORDRE
             || ' : le dernier règlement validé a été supprimé.';
    ELSE
      R_MOTIF = 'La tête de la chaîne ne correspond plus au dernier règlement chaîné.';
    SUSPEND;
    EXIT;
  END

  -- Un règlement validé hors de la chaîne a été écrit sans passer par elle.
  SELECT FIRST 1 ID_REGLEMENT, NUMERO FROM REGLEMENTS_CLIENTS
   WHERE VALIDE_LE IS NOT NULL AND ORDRE_CHAINE IS NULL
    INTO :ID, :NUMERO;
  IF (ROW_COUNT > 0) THEN
  BEGIN
    R_ID_ROMPU = ID;
    R_NUMERO_ROMPU = COALESCE(TRIM(NUMERO), '');
    R_MOTIF = 'Ce règlement est validé sans avoir de rang dans la chaîne.';
    SUSPEND;
    EXIT;
  END
  R_ROMPUE = FALSE;
  SUSPEND;
END^

SET TERM ; ^
