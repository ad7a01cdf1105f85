-- Livre de police : une ligne par véhicule numéroté, quel que soit son
-- statut (vendu, sorti, détruit, reprise annulée), avec son entrée, son
-- vendeur, sa pièce d'identité, le règlement de l'achat, sa sortie et, une
-- fois vendu, son acheteur et son prix. Les colonnes portent les noms que
-- lisent les modèles d'édition ; les libellés sont en français.
--   NUMERO_TRI : clé de tri : d'abord les numéros de la forme du compteur
--                LIVPOL (préfixe, "-", chiffres) dans l'ordre de leur valeur
--                (LP-00099 avant LP-00100), puis les autres dans l'ordre du
--                texte.

CREATE OR ALTER VIEW V_VOVN_LIVRE_POLICE (NUMERO_POLICE, GENRE, DATE_ENTREE, ORIGINE, IMMATRICULATION, MARQUE,
                                          MODELE, VERSION_MODELE, DESIGNATION, VIN, TYPE_VARIANTE, DATE_MEC,
                                          KM_ACHAT, VENDEUR, VENDEUR_ADRESSE, PIECE_IDENTITE, DATE_ACHAT,
                                          PRIX_ACHAT, REGLEMENT_ACHAT, SORTIE, DATE_SORTIE, ACHETEUR,
                                          ACHETEUR_ADRESSE, PRIX_VENTE, NUMERO_TRI, ID_VOVN)
AS
SELECT P.NUMERO_POLICE,
       CAST(CASE P.GENRE WHEN 'VN' THEN 'Neuf' ELSE 'Occasion' END AS VARCHAR(40)),
       P.DATE_ENTREE,
       CAST(CASE P.ORIGINE WHEN 'REPRISE' THEN 'Reprise' ELSE 'Achat' END AS VARCHAR(40)),
       V.IMMATRICULATION, M.NOM, MO.NOM, V.VERSION_MODELE,
       CAST(TRIM(REPLACE(TRIM(COALESCE(M.NOM, '')) || ' ' || TRIM(COALESCE(MO.NOM, '')) || ' '
                         || TRIM(COALESCE(V.VERSION_MODELE, '')), '  ', ' ')) AS VARCHAR(250)),
       V.VIN, V.TYPE_VARIANTE, V.DATE_MEC, P.KM_ACHAT, P.VENDEUR, P.VENDEUR_ADRESSE,
       CAST(NULLIF(TRIM(
              TRIM(TRIM(COALESCE(P.VENDEUR_PIECE_NATURE, ''))
                   || CASE WHEN TRIM(COALESCE(P.VENDEUR_PIECE_NUMERO, '')) <> ''
                           THEN ' n° ' || TRIM(P.VENDEUR_PIECE_NUMERO) ELSE '' END
                   || CASE WHEN P.VENDEUR_PIECE_DATE IS NOT NULL
                           THEN ' du ' || LPAD(EXTRACT(DAY FROM P.VENDEUR_PIECE_DATE), 2, '0') || '/'
                                || LPAD(EXTRACT(MONTH FROM P.VENDEUR_PIECE_DATE), 2, '0') || '/'
                                || EXTRACT(YEAR FROM P.VENDEUR_PIECE_DATE) ELSE '' END)
              || CASE WHEN TRIM(COALESCE(P.VENDEUR_PIECE_AUTORITE, '')) = '' THEN ''
                      WHEN TRIM(TRIM(COALESCE(P.VENDEUR_PIECE_NATURE, '')) || COALESCE(P.VENDEUR_PIECE_NUMERO, '')
                                || COALESCE(CAST(P.VENDEUR_PIECE_DATE AS VARCHAR(10)), '')) = ''
                      THEN TRIM(P.VENDEUR_PIECE_AUTORITE)
                      ELSE ', ' || TRIM(P.VENDEUR_PIECE_AUTORITE) END), '') AS VARCHAR(250)),
       P.DATE_ACHAT, P.PRIX_ACHAT_TTC, P.REGLEMENT_ACHAT,
       CAST(CASE P.STATUT WHEN 'VENDU' THEN 'Vendu' WHEN 'DETRUIT' THEN 'Détruit'
                          WHEN 'SORTI' THEN 'Sorti du parc' WHEN 'ANNULE' THEN 'Reprise annulée' END AS VARCHAR(40)),
       P.DATE_SORTIE,
       CASE WHEN P.STATUT = 'VENDU' THEN P.ACHETEUR END,
       CASE WHEN P.STATUT = 'VENDU' THEN P.ACHETEUR_ADRESSE END,
       CASE WHEN P.STATUT = 'VENDU' THEN P.PRIX_VENTE_TTC END,
       CAST(CASE WHEN P.CHIFFRES SIMILAR TO '[[:DIGIT:]]{1,18}'
                 THEN '0' || LPAD(CAST(CAST(P.CHIFFRES AS BIGINT) AS VARCHAR(18)), 18, '0')
                 ELSE '1' || P.NUMERO_POLICE END AS VARCHAR(25)),
       P.ID_VOVN
  FROM (SELECT X.*,
               CASE WHEN COALESCE(TRIM(C.PREFIXE), '') = '' THEN X.NUMERO_POLICE
                    WHEN X.NUMERO_POLICE STARTING WITH UPPER(TRIM(C.PREFIXE)) || '-'
                    THEN SUBSTRING(X.NUMERO_POLICE FROM CHAR_LENGTH(TRIM(C.PREFIXE)) + 2) END AS CHIFFRES
          FROM VOVN_VEHICULES X
          LEFT JOIN COMPTEURS C ON C.CODE = 'LIVPOL'
         WHERE X.NUMERO_POLICE IS NOT NULL) P
  JOIN VEHICULES V ON V.ID_VEHICULE = P.ID_VEHICULE
  LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE
  LEFT JOIN MODELES_VEHICULE MO ON MO.ID_MODELE = V.ID_MODELE;
