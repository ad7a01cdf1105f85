-- Normalisation des mots des index de recherche (tiers, articles) et des
-- textes tapés dans les recherches : majuscules sans accents, chaque
-- caractère autre qu'une lettre A-Z ou un chiffre sépare deux mots, un seul
-- blanc entre les mots, aucun aux bouts. "Œ", "Æ" et "ß" s'écrivent "OE",
-- "AE" et "SS" ; les autres lettres sont des séparateurs.

SET TERM ^ ;

CREATE OR ALTER FUNCTION FN_MOTS_NORMER (TEXTE VARCHAR(250))
RETURNS VARCHAR(1000)
AS
  DECLARE VARIABLE ACCENTS VARCHAR(100) = 'ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝŸýÿ';
  DECLARE VARIABLE SANS    VARCHAR(100) = 'AAAAAAAAAAAACCEEEEEEEEIIIIIIIINNOOOOOOOOOOOOUUUUUUUUYYYY';
  DECLARE VARIABLE R VARCHAR(1000) = '';
  DECLARE VARIABLE C VARCHAR(2);
  DECLARE VARIABLE P INTEGER;
  DECLARE VARIABLE I INTEGER = 1;
  DECLARE VARIABLE N INTEGER;
  DECLARE VARIABLE COUPURE BOOLEAN = FALSE;
BEGIN
  IF (TEXTE IS NULL) THEN
    RETURN '';
  N = CHAR_LENGTH(TEXTE);
  WHILE (I <= N) DO
  BEGIN
    C = SUBSTRING(TEXTE FROM I FOR 1);
    IF (C BETWEEN 'A' AND 'Z' OR C BETWEEN '0' AND '9') THEN
      P = 0;
    ELSE IF (C BETWEEN 'a' AND 'z') THEN
      C = UPPER(C);
    ELSE
    BEGIN
      P = POSITION(C IN ACCENTS);
      IF (P > 0) THEN
        C = SUBSTRING(SANS FROM P FOR 1);
      ELSE IF (C = 'Œ' OR C = 'œ') THEN
        C = 'OE';
      ELSE IF (C = 'Æ' OR C = 'æ') THEN
        C = 'AE';
      ELSE IF (C = 'ß') THEN
        C = 'SS';
      ELSE
        C = NULL;
    END
    IF (C IS NULL) THEN
      COUPURE = TRUE;
    ELSE
    BEGIN
      IF (COUPURE AND R <> '') THEN
        R = R || ' ';
      R = R || C;
      COUPURE = FALSE;
    END
    I = I + 1;
  END
  RETURN R;
END^

SET TERM ; ^
