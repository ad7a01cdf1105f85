-- Lecture d'une préférence du dossier depuis le SQL : les 40 premiers
-- caractères de PARAMETRES.VALEUR pour la clé (en majuscules, sans blancs
-- autour), rognés ; NULL quand la clé manque.

SET TERM ^ ;

CREATE OR ALTER FUNCTION FN_PREF (P_CLE VARCHAR(60)) RETURNS VARCHAR(40)
AS
BEGIN
  RETURN (SELECT TRIM(LEFT(VALEUR, 40)) FROM PARAMETRES WHERE CLE = UPPER(TRIM(:P_CLE)));
END^

SET TERM ; ^
