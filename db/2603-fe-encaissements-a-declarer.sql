-- Encaissements encore à déclarer à la plateforme : une ligne par part d'un
-- règlement client posée sur l'échéance d'une facture (ou facture
-- d'acompte) dont le dernier fichier émis a été remis à la plateforme ou
-- déposé à la main, avec ce qui reste à déclarer. Mêmes règles que la liste
-- calculée par le programme :
--   - ni écart, ni reprise, ni compensation, ni règlement supprimé ou annulé,
--     et rien quand le dossier a opté pour la TVA sur les débits ;
--   - la facture porte au moins une ligne de prestation (sans article, de
--     nature SERVICE, ou sans nature et de type PRESTATION) ;
--   - dernier fichier ni rejeté (213, 501, états de refus), ni seulement émis ;
--   - la part vaut ce qui n'en est pas déjà déclaré ; les parts d'un même
--     fichier (par date, règlement, part) prennent tour à tour ce qui reste
--     sur le fichier : le net à payer moins le plus grand de ce que la
--     plateforme sait encaissé (212) et de ce qui est déjà déclaré ; un 212
--     sans montant solde la facture.
-- PAR_API vaut 1 quand le fichier est passé par l'interface de la
-- plateforme. Une date de règlement future se déclare à la date du jour.

CREATE OR ALTER VIEW V_FE_ENCAISSEMENTS_A_DECLARER (
  ID_AFFECTATION, ID_REGLEMENT, ID_ECHEANCE, ID_PIECE, ID_FLUX, NUMERO_REGLEMENT, DATE_REGLEMENT,
  CODE_CLIENT, NOM_CLIENT, NUMERO_PIECE, MONTANT, PAR_API
) AS
SELECT X.ID_AFFECTATION, X.ID_REGLEMENT, X.ID_ECHEANCE, X.ID_PIECE, X.ID_FLUX, X.NUMERO_REGLEMENT, X.DATE_DECLAREE,
       X.CODE_CLIENT, X.NOM_CLIENT, X.NUMERO_PIECE,
       CASE WHEN X.RESTE - (X.CUMUL - X.DU) < X.DU THEN X.RESTE - (X.CUMUL - X.DU) ELSE X.DU END,
       X.PAR_API
FROM (
  SELECT B.*, SUM(B.DU) OVER (PARTITION BY B.ID_FLUX ORDER BY B.DATE_ORDRE, B.ID_REGLEMENT, B.ID_AFFECTATION) AS CUMUL
  FROM (
    SELECT A.*,
           CASE WHEN EXISTS (SELECT 1 FROM FE_STATUTS S WHERE S.ID_FLUX = A.ID_FLUX AND S.CODE = 212 AND S.MONTANT IS NULL) THEN 0
                ELSE A.NET_A_PAYER - MAXVALUE(
                  (SELECT COALESCE(SUM(S.MONTANT), 0) FROM FE_STATUTS S WHERE S.ID_FLUX = A.ID_FLUX AND S.CODE = 212),
                  (SELECT COALESCE(SUM(D.MONTANT), 0) FROM FE_ENCAISSEMENTS D WHERE D.ID_FLUX = A.ID_FLUX)) END AS RESTE
    FROM (
      SELECT AF.ID_AFFECTATION, AF.ID_REGLEMENT, AF.ID_ECHEANCE, E.ID_PIECE, F.ID_FLUX, R.NUMERO AS NUMERO_REGLEMENT,
             R.DATE_REGLEMENT AS DATE_ORDRE,
             CASE WHEN R.DATE_REGLEMENT > CURRENT_DATE THEN CURRENT_DATE ELSE R.DATE_REGLEMENT END AS DATE_DECLAREE,
             T.CODE AS CODE_CLIENT,
             COALESCE((SELECT FIRST 1 TA.NOM FROM TIERS_ADRESSES TA WHERE TA.ID_TIERS = T.ID_TIERS
                       AND TA.FACTURATION_PRINCIPALE IS TRUE ORDER BY TA.ID_ADRESSE), T.CODE) AS NOM_CLIENT,
             P.NUMERO AS NUMERO_PIECE, COALESCE(P.NET_A_PAYER, 0) AS NET_A_PAYER,
             AF.MONTANT - (SELECT COALESCE(SUM(D.MONTANT), 0) FROM FE_ENCAISSEMENTS D
                           WHERE D.ID_REGLEMENT = AF.ID_REGLEMENT AND D.ID_ECHEANCE = AF.ID_ECHEANCE) AS DU,
             CASE WHEN COALESCE(TRIM(F.ID_PLATEFORME), '') <> '' THEN 1 ELSE 0 END AS PAR_API
      FROM REGLEMENTS_CLIENTS_AFFECTATIONS AF
      JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT = AF.ID_REGLEMENT
      JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = AF.ID_ECHEANCE
      JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE
      JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS
      JOIN FE_FLUX F ON F.ID_FLUX = (SELECT MAX(F2.ID_FLUX) FROM FE_FLUX F2 WHERE F2.ID_PIECE = P.ID_PIECE AND F2.SENS = 'EMIS')
      WHERE P.TYPE_PIECE IN ('FACCLI', 'ACOCLI') AND AF.MONTANT > 0
        AND TRIM(R.NATURE) NOT IN ('ECART', 'REPRISE', 'COMPENSATION') AND R.SUPPRIME_LE IS NULL
        AND NOT EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS N WHERE N.ID_ANNULE = R.ID_REGLEMENT)
        AND COALESCE((SELECT FIRST 1 SO.OPTION_DEBITS FROM SOCIETES SO ORDER BY SO.ID_SOCIETE), FALSE) IS NOT TRUE
        AND COALESCE(F.STATUT, 0) NOT IN (213, 501)
        AND COALESCE(TRIM(F.ETAT_PLATEFORME), '') NOT IN ('api:invalid', 'api:rejected', 'afnor:Error')
        AND (COALESCE(TRIM(F.ID_PLATEFORME), '') <> ''
             OR (UPPER(TRIM(F.PLATEFORME)) = 'MANUEL' AND F.DEPOSE_LE IS NOT NULL))
        AND EXISTS (SELECT 1 FROM PIECES_VENTE_LIGNES L LEFT JOIN ARTICLES AR ON AR.ID_ARTICLE = L.ID_ARTICLE
                    WHERE L.ID_PIECE = P.ID_PIECE AND L.TYPE_LIGNE IN ('ARTICLE', 'REMISE') AND L.NON_COMPRIS IS NOT TRUE
                      AND L.MONTANT_HT <> 0
                      AND (L.ID_ARTICLE IS NULL OR AR.NATURE = 'SERVICE'
                           OR (COALESCE(TRIM(AR.NATURE), '') = '' AND UPPER(TRIM(AR.TYPE_ARTICLE)) = 'PRESTATION')))
    ) A
    WHERE A.DU > 0
  ) B
) X
WHERE X.RESTE - (X.CUMUL - X.DU) > 0;
