-- Comptes des lignes de référence du logiciel, au plan comptable français et
-- à la longueur du dossier : TVA collectée (44571…) et déductible (44566…)
-- de ses codes de TVA, caisse (53…) des espèces, et comptes de vente et
-- d'achat de chaque code de TVA pour les types d'article du logiciel.
-- Rejouable, jamais par-dessus l'utilisateur : un compte de TVA ou de caisse
-- ne s'écrit que là où il est vide, la paire de comptes d'un code de TVA et
-- d'un type d'article que là où elle manque (une paire que l'utilisateur a
-- laissée à moitié vide reste la sienne) ; un dossier déjà là reçoit ainsi
-- ceux qui lui manquent.
SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE IMPOSE VARCHAR(40);
  DECLARE LTVA INTEGER;
  DECLARE LTRESO INTEGER;
  DECLARE LVENTES INTEGER;
  DECLARE LACHATS INTEGER;
  DECLARE CODE_TVA VARCHAR(10);
  DECLARE CODE_TYPE VARCHAR(20);
  DECLARE COMPORTEMENT VARCHAR(20);
  DECLARE RV VARCHAR(10);
  DECLARE RA VARCHAR(10);
  DECLARE CV VARCHAR(20);
  DECLARE CA VARCHAR(20);
  DECLARE PROCEDURE LONGUEUR (CLE VARCHAR(60)) RETURNS (L INTEGER)
  AS
    DECLARE V VARCHAR(40);
  BEGIN
    L = 11;
    V = TRIM((SELECT LEFT(VALEUR, 40) FROM PARAMETRES WHERE CLE = :CLE));
    IF (V IS NOT NULL AND V <> '') THEN
    BEGIN
      L = CAST(V AS INTEGER);
      WHEN ANY DO L = 11;
    END
    IF (L < 6) THEN L = 6;
    IF (L > 20) THEN L = 20;
  END
  DECLARE PROCEDURE COMPTES_TVA (C VARCHAR(10), SUFFIXE VARCHAR(10), N INTEGER)
  AS
  BEGIN
    UPDATE TVA SET COMPTE_TVA_COLLECTEE = '44571' || RIGHT(LPAD(:SUFFIXE, 20, '0'), :N - 5)
      WHERE CODE = :C AND COALESCE(TRIM(COMPTE_TVA_COLLECTEE), '') = '';
    UPDATE TVA SET COMPTE_TVA_DEDUCTIBLE = '44566' || RIGHT(LPAD(:SUFFIXE, 20, '0'), :N - 5)
      WHERE CODE = :C AND COALESCE(TRIM(COMPTE_TVA_DEDUCTIBLE), '') = '';
  END
  -- La racine suivie des lettres et chiffres du code, alignés à droite dans
  -- la place qui reste : des zéros devant, ses derniers caractères s'il le faut.
  DECLARE PROCEDURE COMPTE (RACINE VARCHAR(10), C VARCHAR(10), N INTEGER) RETURNS (R VARCHAR(20))
  AS
    DECLARE GARDES VARCHAR(10) = '';
    DECLARE T VARCHAR(10);
    DECLARE I INTEGER = 1;
    DECLARE X CHAR(1);
  BEGIN
    T = UPPER(TRIM(C));
    WHILE (I <= CHAR_LENGTH(T)) DO
    BEGIN
      X = SUBSTRING(T FROM I FOR 1);
      IF (POSITION(X IN '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ') > 0) THEN
        GARDES = GARDES || X;
      I = I + 1;
    END
    IF (N - CHAR_LENGTH(RACINE) <= 0) THEN
      R = RACINE;
    ELSE
      R = RACINE || RIGHT(LPAD(GARDES, 20, '0'), N - CHAR_LENGTH(RACINE));
  END
BEGIN
  -- Comme les préférences : la longueur imposée, sinon celle de la classe.
  IMPOSE = UPPER(TRIM((SELECT LEFT(VALEUR, 40) FROM PARAMETRES WHERE CLE = 'COMPTA.LONGUEUR_IMPOSEE')));
  IF (IMPOSE = 'OUI') THEN
  BEGIN
    EXECUTE PROCEDURE LONGUEUR('COMPTA.LONGUEUR_TIERS') RETURNING_VALUES :LTVA;
    LTRESO = LTVA;
    LVENTES = LTVA;
    LACHATS = LTVA;
  END
  ELSE
  BEGIN
    EXECUTE PROCEDURE LONGUEUR('COMPTA.LONGUEUR_TVA') RETURNING_VALUES :LTVA;
    EXECUTE PROCEDURE LONGUEUR('COMPTA.LONGUEUR_TRESO') RETURNING_VALUES :LTRESO;
    EXECUTE PROCEDURE LONGUEUR('COMPTA.LONGUEUR_VENTES') RETURNING_VALUES :LVENTES;
    EXECUTE PROCEDURE LONGUEUR('COMPTA.LONGUEUR_ACHATS') RETURNING_VALUES :LACHATS;
  END
  -- Le taux en suffixe, sans sa virgule, ses derniers chiffres s'il le faut ;
  -- rien pour les taux nuls.
  EXECUTE PROCEDURE COMPTES_TVA('N20', '20', LTVA);
  EXECUTE PROCEDURE COMPTES_TVA('I10', '10', LTVA);
  EXECUTE PROCEDURE COMPTES_TVA('R55', '55', LTVA);
  EXECUTE PROCEDURE COMPTES_TVA('P21', '21', LTVA);
  EXECUTE PROCEDURE COMPTES_TVA('EXO', '', LTVA);
  EXECUTE PROCEDURE COMPTES_TVA('LIC', '', LTVA);
  EXECUTE PROCEDURE COMPTES_TVA('EXPORT', '', LTVA);

  UPDATE MOYENS_PAIEMENT SET COMPTE_COMPTABLE = '53' || RIGHT(LPAD('', 20, '0'), :LTRESO - 2)
    WHERE CODE = 'ESP' AND COALESCE(TRIM(COMPTE_COMPTABLE), '') = '';

  -- Les comptes de vente et d'achat de chaque code de TVA pour les types
  -- d'article du logiciel, tels que la fiche du taux les propose : la racine
  -- du type (7070 et 6070, 7060 et 6040 pour la main-d'œuvre, 7071 à 7075
  -- pour les gammes, le poids, la surface, le volume et le numéro de série),
  -- puis les lettres et chiffres du code aux comptes de la classe. Une paire
  -- ne s'écrit que lorsqu'elle manque, pour un type actif qui garde ses
  -- comptes : une ligne sans compte à elle passe au transfert comptable dès
  -- le premier jour. Le code de la marge n'en a pas : aucun article ne le
  -- porte, la vente d'un véhicule prend les comptes du négoce.
  FOR SELECT T.CODE, Y.CODE, UPPER(TRIM(COALESCE(Y.COMPORTEMENT, '')))
        FROM TVA T CROSS JOIN TYPES_ARTICLE Y
       WHERE T.CODE <> 'MARGE'
         AND Y.CODE IN ('UNITE', 'SERIALISE', 'PRESTATION', 'NOMENCLATURE', 'COMPOSE', 'POIDS', 'SURFACE', 'VOLUME', 'GAMME')
         AND Y.ACTIF AND NOT Y.HERITE_COMPTES
         AND NOT EXISTS (SELECT 1 FROM TVA_COMPTES C WHERE C.CODE_TVA = T.CODE AND C.TYPE_ARTICLE = Y.CODE)
        INTO :CODE_TVA, :CODE_TYPE, :COMPORTEMENT
  DO
  BEGIN
    IF (COMPORTEMENT = '') THEN
      COMPORTEMENT = CODE_TYPE;
    RV = '7070';
    RA = '6070';
    IF (CODE_TYPE = 'GAMME') THEN
      RV = '7071';
    ELSE IF (CODE_TYPE = 'POIDS' OR COMPORTEMENT = 'POIDS') THEN
      RV = '7072';
    ELSE IF (CODE_TYPE = 'SURFACE' OR COMPORTEMENT = 'SURFACE') THEN
      RV = '7073';
    ELSE IF (CODE_TYPE = 'VOLUME' OR COMPORTEMENT = 'VOLUME') THEN
      RV = '7074';
    ELSE IF (CODE_TYPE = 'SERIALISE' OR COMPORTEMENT = 'SERIALISE') THEN
      RV = '7075';
    ELSE IF (COMPORTEMENT = 'PRESTATION') THEN
    BEGIN
      RV = '7060';
      RA = '6040';
    END
    EXECUTE PROCEDURE COMPTE(RV, CODE_TVA, LVENTES) RETURNING_VALUES :CV;
    EXECUTE PROCEDURE COMPTE(RA, CODE_TVA, LACHATS) RETURNING_VALUES :CA;
    INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT) VALUES (:CODE_TVA, :CODE_TYPE, :CV, :CA);
  END
END^

SET TERM ; ^
