-- Droit en vigueur d'un compte, relu dans la transaction de l'enregistrement
-- qui numérote, valide, déplace du stock ou de l'argent : un compte
-- désactivé, ou privé de ce droit depuis sa connexion, n'enregistre plus
-- rien, sur aucun poste. La décision est celle de la session du poste :
-- l'administrateur a tout ; l'accueil est ouvert à tous, et à chacun ses
-- préférences et sa messagerie (consulter, modifier) ; les achats se ferment
-- à qui ne voit pas les prix d'achat ; sinon la clé la plus proche qui a une
-- ligne (celle du compte, à défaut celle de son groupe) décide seule.
--   CLE   : clé de fonction, rangée comme dans DROITS (sans blancs, en
--           majuscules) ; NULL avec DROIT NULL : le compte actif seulement.
--   DROIT : rang du droit (0 consulter, 1 créer, 2 modifier, 3 supprimer,
--           4 valider, 5 tout gérer, 6 exporter, 7 imprimer).
--   R_ETAT : 0 accordé, 1 compte désactivé, 2 droit retiré, 3 aucun compte
--            de ce numéro dans le dossier (la session d'un outil : une
--            connexion nomme toujours un compte, qui ne s'efface jamais).
-- Elle ne lit que des lignes et n'écrit rien.

SET TERM ^ ;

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

SET TERM ; ^
