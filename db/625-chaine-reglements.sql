-- Chaîne des règlements clients validés : chaque règlement, au moment où il
-- est validé (VALIDE_LE passe de NULL à une date, quel que soit le poste ou
-- l'outil qui le valide), reçoit le rang suivant de la chaîne (ORDRE_CHAINE)
-- et une empreinte (EMPREINTE) : le SHA-256 de l'empreinte précédente, "|",
-- et une écriture ASCII de ses valeurs qui ne changent plus (identifiant,
-- numéro, nature, tiers, date, montant, règlement annulé, validation, geste,
-- suppression). La banque, la remise et les affectations, qui changent
-- encore après la validation, n'y entrent pas.
--
-- REGLEMENTS_CLIENTS_CHAINE tient une seule ligne (UN = 1) : l'ancre (le
-- dernier règlement retiré par les purges, tout à zéro avant la première) et
-- la tête (rang et empreinte du dernier règlement chaîné). La tête avance
-- par un seul UPDATE, dont le verrou tient jusqu'à la fin de la transaction
-- qui valide : deux postes ne prennent jamais le même rang, et celui qui
-- bute sur le verrou reçoit E_CHAINE_OCCUPEE, sans rien écrire.
--
-- Le SHA-256 vient du module UDR zov_udr (FN_SHA256, platform/udr), appelé
-- par EXECUTE STATEMENT : un dossier ouvert sans le module refuse de valider
-- avec E_CHAINE_MODULE, qui le nomme, au lieu d'un message du moteur.
--
-- SP_VERIFIER_REGLEMENTS_CLIENTS parcourt la chaîne depuis l'ancre : rangs
-- consécutifs, empreintes recalculées, tête retrouvée au bout. R_NB : les
-- règlements parcourus ; R_ID_ROMPU, R_NUMERO_ROMPU : le premier qui rompt
-- la chaîne (0 et vide quand elle est entière) ; R_MOTIF : pourquoi.

CREATE OR ALTER EXCEPTION E_CHAINE_MODULE
  'Le module zov_udr de Firebird (libzov_udr.so, fonction FN_SHA256) manque ou ne répond pas : aucun règlement ne peut être validé ni la chaîne des règlements vérifiée. Installez-le dans le dossier plugins/udr de Firebird (tools/preparer.sh), puis réessayez.';
CREATE OR ALTER EXCEPTION E_CHAINE_OCCUPEE
  'Un autre poste valide des règlements en ce moment : rien n''a été enregistré. Réessayez dans un instant.';
CREATE OR ALTER EXCEPTION E_CHAINE_ABSENTE
  'La tête de la chaîne des règlements (REGLEMENTS_CLIENTS_CHAINE) manque : aucun règlement ne peut être validé.';

CREATE FUNCTION FN_SHA256 (TEXTE VARCHAR(8191) CHARACTER SET UTF8)
  RETURNS VARCHAR(64) CHARACTER SET ASCII
  EXTERNAL NAME 'zov_udr!sha256' ENGINE UDR;

CREATE TABLE REGLEMENTS_CLIENTS_CHAINE (
  UN               SMALLINT DEFAULT 1 NOT NULL,
  ANCRE_ORDRE      BIGINT DEFAULT 0 NOT NULL,
  ANCRE_ID         BIGINT DEFAULT 0 NOT NULL,
  ANCRE_NUMERO     VARCHAR(30) DEFAULT '' NOT NULL,
  ANCRE_EMPREINTE  VARCHAR(64) DEFAULT '0000000000000000000000000000000000000000000000000000000000000000' NOT NULL,
  ANCRE_AU         DATE,
  ANCRE_CUMUL      NUMERIC(18,4) DEFAULT 0 NOT NULL,
  TETE_ORDRE       BIGINT DEFAULT 0 NOT NULL,
  TETE_ID          BIGINT DEFAULT 0 NOT NULL,
  TETE_NUMERO      VARCHAR(30) DEFAULT '' NOT NULL,
  TETE_EMPREINTE   VARCHAR(64) DEFAULT '0000000000000000000000000000000000000000000000000000000000000000' NOT NULL,
  CONSTRAINT PK_REGLEMENTS_CLIENTS_CHAINE PRIMARY KEY (UN),
  CONSTRAINT CK_REG_CLI_CHAINE_UN CHECK (UN = 1)
);

INSERT INTO REGLEMENTS_CLIENTS_CHAINE (UN) VALUES (1);

SET TERM ^ ;

-- Ce que l'empreinte d'un règlement couvre, écrit en ASCII ; NULL s'écrit vide.
CREATE OR ALTER FUNCTION FN_REGLEMENT_RENDU (ID BIGINT, NUMERO VARCHAR(30), NATURE VARCHAR(20), ID_TIERS INTEGER,
                                            DATE_REGLEMENT DATE, MONTANT NUMERIC(18,4), ID_ANNULE BIGINT,
                                            VALIDE_LE TIMESTAMP, GESTE VARCHAR(20), SUPPRIME_LE TIMESTAMP)
RETURNS VARCHAR(400)
AS
BEGIN
  RETURN COALESCE(CAST(ID AS VARCHAR(20)), '')
      || '|' || COALESCE(TRIM(NUMERO), '')
      || '|' || COALESCE(TRIM(NATURE), '')
      || '|' || COALESCE(CAST(ID_TIERS AS VARCHAR(12)), '')
      || '|' || COALESCE(CAST(DATE_REGLEMENT AS VARCHAR(10)), '')
      || '|' || COALESCE(CAST(MONTANT AS VARCHAR(24)), '')
      || '|' || COALESCE(CAST(ID_ANNULE AS VARCHAR(20)), '')
      || '|' || COALESCE(CAST(VALIDE_LE AS VARCHAR(24)), '')
      || '|' || COALESCE(TRIM(GESTE), '')
      || '|' || COALESCE(CAST(SUPPRIME_LE AS VARCHAR(24)), '');
END^

-- L'empreinte qui suit PRECEDENTE. Le module est appelé par EXECUTE
-- STATEMENT pour que son absence soit une erreur que l'on attrape ici, à
-- l'exécution, et non une erreur de compilation des déclencheurs.
CREATE OR ALTER FUNCTION FN_REGLEMENT_EMPREINTE (PRECEDENTE VARCHAR(64), RENDU VARCHAR(400))
RETURNS VARCHAR(64)
AS
  DECLARE VARIABLE E VARCHAR(64);
BEGIN
  E = NULL;
  BEGIN
    EXECUTE STATEMENT ('SELECT FN_SHA256(?) FROM RDB$DATABASE') (COALESCE(PRECEDENTE, '') || '|' || RENDU) INTO :E;
    WHEN ANY DO
      EXCEPTION E_CHAINE_MODULE;
  END
  IF (E IS NULL OR CHAR_LENGTH(E) <> 64) THEN
    EXCEPTION E_CHAINE_MODULE;
  RETURN E;
END^

CREATE OR ALTER TRIGGER TR_REGLEMENTS_CLIENTS_CHAINE FOR REGLEMENTS_CLIENTS
ACTIVE BEFORE INSERT OR UPDATE POSITION 30000
AS
  DECLARE VARIABLE ORDRE BIGINT;
  DECLARE VARIABLE EMPREINTE VARCHAR(64);
  DECLARE VARIABLE RENDU VARCHAR(400);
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

  RENDU = FN_REGLEMENT_RENDU(NEW.ID_REGLEMENT, NEW.NUMERO, NEW.NATURE, NEW.ID_TIERS, NEW.DATE_REGLEMENT,
                             NEW.MONTANT, NEW.ID_ANNULE, NEW.VALIDE_LE, NEW.GESTE_VALIDATION, NEW.SUPPRIME_LE);
  ORDRE = NULL;
  BEGIN
    UPDATE REGLEMENTS_CLIENTS_CHAINE
       SET TETE_ORDRE = TETE_ORDRE + 1,
           TETE_EMPREINTE = FN_REGLEMENT_EMPREINTE(TETE_EMPREINTE, :RENDU),
           TETE_ID = NEW.ID_REGLEMENT,
           TETE_NUMERO = COALESCE(TRIM(NEW.NUMERO), '')
     WHERE UN = 1
    RETURNING TETE_ORDRE, TETE_EMPREINTE INTO :ORDRE, :EMPREINTE;
    WHEN GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK DO
      EXCEPTION E_CHAINE_OCCUPEE;
  END
  IF (ORDRE IS NULL) THEN
    EXCEPTION E_CHAINE_ABSENTE;
  NEW.ORDRE_CHAINE = ORDRE;
  NEW.EMPREINTE = EMPREINTE;
END^

CREATE OR ALTER PROCEDURE SP_VERIFIER_REGLEMENTS_CLIENTS
RETURNS (R_NB BIGINT, R_ID_ROMPU BIGINT, R_NUMERO_ROMPU VARCHAR(30), R_MOTIF VARCHAR(300))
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
  END
  SUSPEND;
END^

SET TERM ; ^
