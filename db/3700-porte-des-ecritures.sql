-- La porte de toute écriture : une règle unique décide si la transaction
-- peut écrire, une fois par transaction, au premier enregistrement écrit
-- sur n'importe quelle table (les déclencheurs générés "TR_DRT_" de
-- db/199-declencheurs-generes.sql l'appellent). Et les faits que le moteur
-- sait lui-même de la connexion qui écrit, à côté de ce que dit le poste,
-- dans le journal.
--
-- Qui écrit : le compte que la session du poste a posé (ZOV_UTILISATEUR
-- de USER_SESSION). Un compte du dossier doit être actif et tenir le droit
-- que l'écriture nomme (ZOV_ECRITURE de USER_TRANSACTION, que pose le
-- logiciel en ouvrant la transaction : « D|<rang>|<clé> »), ou seulement
-- être actif quand elle n'en nomme aucun. Sans compte du dossier, seul
-- écrit un écrivain qui se nomme lui-même : un outil (ZOV_OUTIL de
-- USER_SESSION : mise à niveau, modèle, reprise, création d'un dossier),
-- une écriture du logiciel pour personne (« S|<raison> » : les essais de
-- connexion, la société d'un nouveau dossier) ou une étape de mise à niveau
-- (ZOV_AUDIT_LOT = 'MISE_A_NIVEAU'). Un contexte absent n'ouvre rien.
--
-- Le verdict est gardé pour la transaction (ZOV_ECRITURE_VUE) : une
-- facture de mille lignes ne le paie qu'une fois.

CREATE OR ALTER EXCEPTION E_ECRITURE_COMPTE_INACTIF
  'Votre compte n''est plus actif dans ce dossier : il a été modifié depuis votre connexion. Reconnectez-vous.';
CREATE OR ALTER EXCEPTION E_ECRITURE_DROIT_RETIRE
  'Votre compte n''a plus le droit de faire cet enregistrement : il a été modifié depuis votre connexion. Reconnectez-vous.';
CREATE OR ALTER EXCEPTION E_ECRITURE_SANS_AUTEUR
  'Cette écriture ne nomme ni un compte de ce dossier ni un outil du logiciel : elle est refusée.';

-- Ce que le moteur sait de la connexion qui a écrit la ligne du journal
-- (son contexte SYSTEM), le poste ne le choisit pas : l'adresse vue par le
-- serveur (vide pour le moteur embarqué du poste), le programme et son
-- processus, le compte de la base et le numéro de la connexion.
SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('JOURNAL_AUDIT', 'CNX_ADRESSE', 'VARCHAR(255)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('JOURNAL_AUDIT', 'CNX_PROCESSUS', 'VARCHAR(255)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('JOURNAL_AUDIT', 'CNX_PID', 'INTEGER');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('JOURNAL_AUDIT', 'CNX_COMPTE', 'VARCHAR(63)');
  EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('JOURNAL_AUDIT', 'CNX_ID', 'BIGINT');
END^

-- La règle des droits, la seule : celle de 3650, et le rang 8,
-- « administrer », que seul un administrateur actif tient (la gestion des
-- comptes et des groupes).
CREATE OR ALTER PROCEDURE SP_DROIT_EN_VIGUEUR (ID_U INTEGER, CLE VARCHAR(80), DROIT SMALLINT)
RETURNS (R_ETAT SMALLINT)
AS
  DECLARE VARIABLE EST_ADMIN BOOLEAN = FALSE;
  DECLARE VARIABLE ACTIF BOOLEAN;
  DECLARE VARIABLE ID_G INTEGER;
  DECLARE VARIABLE VOIT BOOLEAN = TRUE;
  DECLARE VARIABLE K VARCHAR(80);
  DECLARE VARIABLE P INTEGER;
  DECLARE VARIABLE I INTEGER;
  DECLARE VARIABLE ACCORDE BOOLEAN;
BEGIN
  R_ETAT = 1;
  SELECT U.EST_ADMIN, U.ACTIF, U.ID_GROUPE, COALESCE(U.VOIT_PRIX_ACHAT, G.VOIT_PRIX_ACHAT, TRUE)
    FROM UTILISATEURS U
    LEFT JOIN GROUPES G ON G.ID_GROUPE = U.ID_GROUPE
   WHERE U.ID_UTILISATEUR = :ID_U
    INTO EST_ADMIN, ACTIF, ID_G, VOIT;
  IF (ACTIF IS NULL) THEN
  BEGIN
    R_ETAT = 3;
    EXIT;
  END
  IF (NOT ACTIF) THEN
    EXIT;
  R_ETAT = 0;
  IF (EST_ADMIN OR DROIT IS NULL) THEN
    EXIT;
  R_ETAT = 2;
  IF (DROIT = 8) THEN
    EXIT;
  R_ETAT = 0;
  K = TRIM(COALESCE(CLE, ''));
  IF (K = 'ACCUEIL') THEN
    EXIT;
  IF (K IN ('PARAM.PREFERENCES', 'PARAM.MESSAGERIE') AND DROIT IN (0, 2)) THEN
    EXIT;
  R_ETAT = 2;
  IF ((K = 'ACHATS' OR K STARTING WITH 'ACHATS.') AND VOIT IS DISTINCT FROM TRUE) THEN
    EXIT;
  WHILE (K <> '') DO
  BEGIN
    ACCORDE = NULL;
    SELECT DECODE(:DROIT, 0, D.PEUT_VOIR, 1, D.PEUT_CREER, 2, D.PEUT_MODIFIER, 3, D.PEUT_SUPPRIMER,
                          4, D.PEUT_VALIDER, 5, D.PEUT_TOUT, 6, D.PEUT_EXPORTER, 7, D.PEUT_IMPRIMER, FALSE)
      FROM DROITS D
     WHERE D.ID_UTILISATEUR = :ID_U AND D.CLE_FONCTION = :K
      INTO ACCORDE;
    IF (ACCORDE IS NULL AND ID_G IS NOT NULL) THEN
      SELECT DECODE(:DROIT, 0, D.PEUT_VOIR, 1, D.PEUT_CREER, 2, D.PEUT_MODIFIER, 3, D.PEUT_SUPPRIMER,
                            4, D.PEUT_VALIDER, 5, D.PEUT_TOUT, 6, D.PEUT_EXPORTER, 7, D.PEUT_IMPRIMER, FALSE)
        FROM GROUPES_DROITS D
       WHERE D.ID_GROUPE = :ID_G AND D.CLE_FONCTION = :K
        INTO ACCORDE;
    IF (ACCORDE IS NOT NULL) THEN
    BEGIN
      IF (ACCORDE) THEN
        R_ETAT = 0;
      EXIT;
    END
    -- La clé parente : ce qui précède le dernier point.
    P = 0;
    I = POSITION('.', K);
    WHILE (I > 0) DO
    BEGIN
      P = I;
      I = POSITION('.', K, I + 1);
    END
    IF (P = 0) THEN
      K = '';
    ELSE
      K = LEFT(K, P - 1);
  END
END^

-- Appelée par les déclencheurs "TR_DRT_" avant la première écriture de la
-- transaction ; lève le refus, ou garde le verdict pour la transaction.
CREATE OR ALTER PROCEDURE SP_ECRITURE_ADMISE
AS
  DECLARE VARIABLE U VARCHAR(255);
  DECLARE VARIABLE E VARCHAR(255);
  DECLARE VARIABLE ID_U INTEGER;
  DECLARE VARIABLE K VARCHAR(80);
  DECLARE VARIABLE D SMALLINT;
  DECLARE VARIABLE ETAT SMALLINT = 3;
BEGIN
  U = RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR');
  E = RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_ECRITURE');
  IF (U SIMILAR TO '[0-9]{1,9}') THEN
  BEGIN
    ID_U = CAST(U AS INTEGER);
    IF (E SIMILAR TO 'D[|][0-8][|]%') THEN
    BEGIN
      D = CAST(SUBSTRING(E FROM 3 FOR 1) AS SMALLINT);
      K = SUBSTRING(E FROM 5 FOR 80);
    END
    EXECUTE PROCEDURE SP_DROIT_EN_VIGUEUR(:ID_U, :K, :D) RETURNING_VALUES :ETAT;
  END
  IF (ETAT = 3) THEN
  BEGIN
    IF (RDB$GET_CONTEXT('USER_SESSION', 'ZOV_OUTIL') IS NOT NULL
        OR E STARTING WITH 'S|'
        OR RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT') = 'MISE_A_NIVEAU') THEN
      ETAT = 0;
  END
  IF (ETAT = 1) THEN
    EXCEPTION E_ECRITURE_COMPTE_INACTIF;
  IF (ETAT = 2) THEN
    EXCEPTION E_ECRITURE_DROIT_RETIRE;
  IF (ETAT <> 0) THEN
    EXCEPTION E_ECRITURE_SANS_AUTEUR;
  ETAT = RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_ECRITURE_VUE', '1');
END^

SET TERM ; ^
