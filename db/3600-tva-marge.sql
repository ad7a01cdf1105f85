-- Le code de TVA que la vente d'un véhicule d'occasion sur la marge écrit sur
-- sa ligne (MARGE, taux 0) : sa catégorie EN 16931 (E), son code VATEX
-- (VATEX-EU-F, régime de la marge des biens d'occasion) et son motif, que la
-- facture imprime et que la facture électronique transmet. Il n'est pas actif :
-- seul le négoce des véhicules le pose, aucun article ne le choisit.
-- Il ne s'ajoute que lorsqu'il manque : un code MARGE que le garage a déjà
-- créé garde ses valeurs.
INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT, CATEGORIE_NORME, CODE_EXONERATION, MOTIF_EXONERATION, SYSTEME)
  SELECT 'MARGE', 'TVA sur la marge (biens d''occasion)', 0, FALSE, FALSE, 'E', 'VATEX-EU-F',
         'Régime particulier - Biens d''occasion : TVA sur la marge, article 297 A du CGI', TRUE
    FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM TVA WHERE CODE = 'MARGE');
