-- La valeur rognée d'une préférence du dossier, NULL quand la clé manque :
-- les requêtes des documents et du stock lisent ainsi un réglage sans
-- passer par le logiciel. La clé se compare comme le logiciel l'écrit
-- (rognée, en majuscules).

SET TERM ^ ;

CREATE OR ALTER FUNCTION FN_PREF (CLE VARCHAR(60)) RETURNS VARCHAR(1000)
AS
BEGIN
  RETURN (SELECT TRIM(P.VALEUR) FROM PARAMETRES P WHERE P.CLE = UPPER(TRIM(:CLE)));
END^

SET TERM ; ^
