-- Liste du parc VO/VN : une ligne par fiche du parc avec l'identité du
-- véhicule et les chiffres calculés.
--   JOURS        : jours passés dans le parc, jusqu'à la sortie ou jusqu'à
--                  aujourd'hui, jamais moins de 0.
--   PRIX_ACHAT   : base de revient (prix d'achat TTC sur la marge, HT sinon).
--   CESSIONS     : total hors taxes des cessions internes numérotées qui
--                  portent le véhicule pendant ce séjour : après
--                  CESSIONS_DEPUIS, sinon après la vente d'un séjour
--                  précédent, et jusqu'à la sortie d'une fiche close.
--   PRIX_REVIENT : base de revient et cessions.
--   MARGE_PREVUE : marge avant cessions moins les cessions ; 0 sans prix de
--                  vente.

CREATE OR ALTER VIEW V_VOVN_PARC (ID_VOVN, ID_VEHICULE, IMMATRICULATION, IMMAT_CLE, MARQUE, MODELE, VERSION_MODELE,
                                  VIN, GENRE, STATUT, DATE_MEC, ENERGIE, KILOMETRAGE, HEURES, COULEUR, NUMERO_PARC,
                                  DATE_ENTREE, DATE_SORTIE, JOURS, TYPE_TVA, ORIGINE, FACTURE_ACHAT, VENDEUR,
                                  DATE_ACHAT, KM_ACHAT, PRIX_ACHAT, CESSIONS, PRIX_REVIENT, PRIX_VENTE_HT,
                                  PRIX_VENTE_TTC, TVA_VENTE, MARGE_PREVUE, CREE_LE, MODIFIE_LE, ACHETEUR, DATE_VENTE,
                                  KM_VENTE, NUMERO_VENTE, NUMERO_REPRISE, COMPTE_VENTE, NUMERO_POLICE, RESERVE_POUR,
                                  NUMERO_COMMANDE, LIVRAISON_PREVUE, ETIQUETTE_ENERGIE)
AS
SELECT P.ID_VOVN, P.ID_VEHICULE, V.IMMATRICULATION, V.IMMAT_CLE, M.NOM, MO.NOM, V.VERSION_MODELE,
       V.VIN, P.GENRE, P.STATUT, V.DATE_MEC, V.ENERGIE, V.KILOMETRAGE, V.HEURES, V.COULEUR, V.NUMERO_PARC,
       P.DATE_ENTREE, P.DATE_SORTIE,
       CASE WHEN P.DATE_ENTREE IS NULL THEN 0
            ELSE MAXVALUE(0, DATEDIFF(DAY FROM P.DATE_ENTREE TO COALESCE(P.DATE_SORTIE, CURRENT_DATE))) END,
       P.TYPE_TVA, P.ORIGINE, P.FACTURE_ACHAT, P.VENDEUR, P.DATE_ACHAT, P.KM_ACHAT,
       P.BASE_REVIENT, P.CESSIONS, P.BASE_REVIENT + P.CESSIONS, P.PRIX_VENTE_HT,
       P.PRIX_VENTE_TTC, P.TVA_VENTE,
       CASE WHEN P.PRIX_VENTE_TTC <> 0 THEN P.MARGE_AVANT_CESSIONS - P.CESSIONS ELSE 0 END,
       P.CREE_LE, P.MODIFIE_LE, P.ACHETEUR, P.DATE_VENTE,
       P.KM_VENTE, P.NUMERO_VENTE, P.NUMERO_REPRISE, P.COMPTE_VENTE, P.NUMERO_POLICE, P.RESERVE_POUR,
       P.NUMERO_COMMANDE, P.LIVRAISON_PREVUE, P.ETIQUETTE_ENERGIE
  FROM (SELECT S.*,
               CAST((SELECT COALESCE(SUM(PV.TOTAL_HT_NET), 0)
                       FROM PIECES_VENTE_VEHICULES PVV
                       JOIN PIECES_VENTE PV ON PV.ID_PIECE = PVV.ID_PIECE
                      WHERE PVV.ID_VEHICULE = S.ID_VEHICULE AND PV.TYPE_PIECE = 'CESINT'
                        AND COALESCE(PV.NUMERO, '') <> ''
                        AND (S.DEPUIS IS NULL OR PV.DATE_PIECE > S.DEPUIS)
                        AND (S.STATUT NOT IN ('VENDU', 'SORTI', 'ANNULE') OR S.DATE_SORTIE IS NULL
                             OR PV.DATE_PIECE <= S.DATE_SORTIE)) AS NUMERIC(18,4)) AS CESSIONS
          FROM (SELECT X.*,
                       COALESCE(X.CESSIONS_DEPUIS,
                                (SELECT MAX(Y.DATE_SORTIE) FROM VOVN_VEHICULES Y
                                  WHERE Y.ID_VEHICULE = X.ID_VEHICULE AND Y.STATUT = 'VENDU'
                                    AND Y.ID_VOVN <> X.ID_VOVN AND Y.DATE_SORTIE <= X.DATE_ENTREE)) AS DEPUIS
                  FROM VOVN_VEHICULES X) S) P
  JOIN VEHICULES V ON V.ID_VEHICULE = P.ID_VEHICULE
  LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE
  LEFT JOIN MODELES_VEHICULE MO ON MO.ID_MODELE = V.ID_MODELE;
