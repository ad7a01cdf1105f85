-- Numérotation : SP_NUM_SUIVANT et SP_NUM_SERIE deviennent exécutables
-- seulement (EXECUTE PROCEDURE, sans SUSPEND). Une procédure qui écrit ne se
-- lit jamais par un SELECT : une requête (condition d'une liste, Execute
-- d'une édition) ne peut ni prendre un numéro ni changer de série, le moteur
-- refuse « Procedure ... is not selectable ».
--
-- SP_NUM_SUIVANT avance la série courante dans la transaction de l'appelant :
-- le numéro n'existe qu'une fois cette transaction validée, et une annulation
-- le rend. Un second poste qui numérote la même série bute sur la ligne de la
-- série tant que le premier n'a pas fini (transactions sans attente : conflit
-- de verrou immédiat) ; TxCompteurs::NumeroSuivant redemande alors quelques
-- instants avant de refuser. Jamais deux fois le même numéro, jamais de trou.
--
-- Toute ligne de série se crée sous le verrou de la ligne du compteur, si
-- bien que deux postes n'ouvrent jamais la même série en même temps.

SET TERM ^ ;

CREATE OR ALTER PROCEDURE SP_NUM_SUIVANT (A_CODE VARCHAR(60))
RETURNS (R_NUMERO VARCHAR(30))
AS
  DECLARE VARIABLE P VARCHAR(20);
  DECLARE VARIABLE LG INTEGER;
  DECLARE VARIABLE V BIGINT;
  DECLARE VARIABLE CHIFFRES VARCHAR(20);
BEGIN
  P = NULL;
  SELECT PREFIXE, LONGUEUR FROM COMPTEURS WHERE CODE = :A_CODE INTO :P, :LG;
  IF (P IS NULL) THEN
    EXCEPTION E_COMPTEUR_INCONNU;
  UPDATE COMPTEURS_SERIES
     SET VALEUR = VALEUR + 1,
         PREMIER_LE = COALESCE(PREMIER_LE, CURRENT_TIMESTAMP),
         DERNIER_LE = CURRENT_TIMESTAMP
   WHERE CODE = :A_CODE AND PREFIXE = :P
  RETURNING VALEUR INTO :V;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    -- Premier numéro de la série : sous le verrou du compteur, relu (un autre
    -- poste a pu ouvrir la série ou changer de série entre-temps).
    SELECT PREFIXE, LONGUEUR FROM COMPTEURS WHERE CODE = :A_CODE WITH LOCK INTO :P, :LG;
    UPDATE COMPTEURS_SERIES
       SET VALEUR = VALEUR + 1,
           PREMIER_LE = COALESCE(PREMIER_LE, CURRENT_TIMESTAMP),
           DERNIER_LE = CURRENT_TIMESTAMP
     WHERE CODE = :A_CODE AND PREFIXE = :P
    RETURNING VALEUR INTO :V;
    IF (ROW_COUNT = 0) THEN
    BEGIN
      V = 1;
      INSERT INTO COMPTEURS_SERIES (CODE, PREFIXE, VALEUR, PREMIER_LE, DERNIER_LE)
        VALUES (:A_CODE, :P, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP);
    END
  END
  -- Le format de TxCompteurs::FormaterNumero : jamais tronqué par LPAD.
  CHIFFRES = CAST(V AS VARCHAR(20));
  IF (CHAR_LENGTH(CHIFFRES) < LG) THEN
    CHIFFRES = LPAD(CHIFFRES, LG, '0');
  IF (TRIM(P) = '') THEN
    R_NUMERO = CHIFFRES;
  ELSE
    R_NUMERO = TRIM(P) || '-' || CHIFFRES;
END^

-- Rend le préfixe courant : reprend sa série où elle s'était arrêtée, ou
-- l'ouvre à 0. R_VALEUR : la dernière valeur de la série désormais courante.
CREATE OR ALTER PROCEDURE SP_NUM_SERIE (A_CODE VARCHAR(60), A_PREFIXE VARCHAR(60), A_UTILISATEUR INTEGER,
                                        A_MOTIF VARCHAR(120))
RETURNS (R_VALEUR BIGINT)
AS
  DECLARE VARIABLE ANCIEN VARCHAR(20);
  DECLARE VARIABLE ANCIENNE BIGINT;
  DECLARE VARIABLE P VARCHAR(60);
BEGIN
  ANCIEN = NULL;
  SELECT PREFIXE FROM COMPTEURS WHERE CODE = :A_CODE WITH LOCK INTO :ANCIEN;
  IF (ANCIEN IS NULL) THEN
    EXCEPTION E_COMPTEUR_INCONNU;
  P = UPPER(TRIM(COALESCE(A_PREFIXE, '')));
  ANCIENNE = 0;
  SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = :A_CODE AND PREFIXE = :ANCIEN INTO :ANCIENNE;
  -- Le compteur d'abord : CK_COMPTEURS_PREFIXE juge le préfixe avant qu'une
  -- série ne s'ouvre sous son nom.
  UPDATE COMPTEURS
     SET PREFIXE = :P, MODIFIE_LE = CURRENT_TIMESTAMP, MODIFIE_PAR = :A_UTILISATEUR
   WHERE CODE = :A_CODE;
  R_VALEUR = NULL;
  SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = :A_CODE AND PREFIXE = :P INTO :R_VALEUR;
  IF (R_VALEUR IS NULL) THEN
  BEGIN
    R_VALEUR = 0;
    INSERT INTO COMPTEURS_SERIES (CODE, PREFIXE, VALEUR) VALUES (:A_CODE, :P, 0);
  END
  INSERT INTO COMPTEURS_JOURNAL (CODE, ID_UTILISATEUR, ANCIEN_PREFIXE, NOUVEAU_PREFIXE, ANCIENNE_VALEUR,
                                 NOUVELLE_VALEUR, MOTIF)
    VALUES (:A_CODE, :A_UTILISATEUR, :ANCIEN, :P, COALESCE(:ANCIENNE, 0), :R_VALEUR, :A_MOTIF);
END^

SET TERM ; ^
