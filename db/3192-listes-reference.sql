-- Listes de référence que le logiciel livre avec chaque dossier : moyens et
-- modes de règlement, unités, civilités, type de tarif, états de suivi et
-- dépôt principal.
-- Rejouable : une ligne ne s'ajoute que lorsque son code manque. Une ligne que
-- l'utilisateur a changée garde donc ses valeurs ; une ligne supprimée revient
-- à la mise à niveau suivante.
SET TERM ^ ;

-- Moyens de paiement et leur code UNTDID 4461. La lettre de change n'a pas
-- de code dans la liste que le logiciel propose : « Autre ».
EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(20), L VARCHAR(100), N VARCHAR(3), O INTEGER)
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM MOYENS_PAIEMENT WHERE CODE = :C)) THEN
      INSERT INTO MOYENS_PAIEMENT (CODE, LIBELLE, NORME, ORDRE, ACTIF) VALUES (:C, :L, :N, :O, TRUE);
  END
BEGIN
  EXECUTE PROCEDURE P('ESP', 'Espèces', '10', 1);
  EXECUTE PROCEDURE P('CB', 'Carte bancaire', '48', 2);
  EXECUTE PROCEDURE P('CHQ', 'Chèque', '20', 3);
  EXECUTE PROCEDURE P('VIRSEPA', 'Virement SEPA', '58', 4);
  EXECUTE PROCEDURE P('VIR', 'Virement', '30', 5);
  EXECUTE PROCEDURE P('PRLSEPA', 'Prélèvement SEPA', '59', 6);
  EXECUTE PROCEDURE P('LCR', 'Lettre de change', '1', 7);
END^

-- Modes de règlement courants, chacun d'une échéance de 100 %.
EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(20), L VARCHAR(100), J INTEGER, F BOOLEAN, N VARCHAR(10))
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM MODES_REGLEMENT WHERE CODE = :C)) THEN
    BEGIN
      INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, ACTIF, MOYEN_NORME) VALUES (:C, :L, :J, :F, TRUE, :N);
      INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS) VALUES (:C, 1, 100, :J, :F);
    END
  END
BEGIN
  EXECUTE PROCEDURE P('COMPTANT', 'Comptant', 0, FALSE, NULL);
  EXECUTE PROCEDURE P('30J', '30 jours', 30, FALSE, '58');
  EXECUTE PROCEDURE P('30JFM', '30 jours fin de mois', 30, TRUE, '58');
  EXECUTE PROCEDURE P('45JFM', '45 jours fin de mois', 45, TRUE, '58');
  EXECUTE PROCEDURE P('60J', '60 jours', 60, FALSE, '58');
END^

-- Unités de mesure et leur code de la Recommandation 20 de la CEE-ONU.
EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(20), L VARCHAR(100), D INTEGER, N VARCHAR(10))
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM UNITES_MESURE WHERE CODE = :C)) THEN
      INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES, CODE_NORME) VALUES (:C, :L, :D, :N);
  END
BEGIN
  EXECUTE PROCEDURE P('U', 'Unité', 0, 'C62');
  EXECUTE PROCEDURE P('H', 'Heure', 2, 'HUR');
  EXECUTE PROCEDURE P('L', 'Litre', 2, 'LTR');
  EXECUTE PROCEDURE P('KG', 'Kilogramme', 3, 'KGM');
  EXECUTE PROCEDURE P('M', 'Mètre', 2, 'MTR');
  EXECUTE PROCEDURE P('JEU', 'Jeu', 0, 'SET');
  EXECUTE PROCEDURE P('FORFAIT', 'Forfait', 0, 'C62');
END^

-- Civilités.
EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(20), L VARCHAR(100), O INTEGER)
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM CIVILITES WHERE CODE = :C)) THEN
      INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES (:C, :L, :O);
  END
BEGIN
  EXECUTE PROCEDURE P('M', 'Monsieur', 1);
  EXECUTE PROCEDURE P('MME', 'Madame', 2);
  EXECUTE PROCEDURE P('STE', 'Société', 3);
END^

-- Le type de tarif par défaut : le premier par son ordre.
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM TYPES_TARIF WHERE CODE = 'PUBLIC')) THEN
    INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, TTC) VALUES ('PUBLIC', 'Prix public', 1, TRUE, FALSE);
END^

-- États de suivi des devis ; « ATTENTE » est celui d'un devis neuf, d'une
-- copie et d'une nouvelle version, « ANNULE » celui que pose l'annulation d'un
-- document.
EXECUTE BLOCK
AS
  DECLARE PROCEDURE P (C VARCHAR(20), L VARCHAR(100), O INTEGER, B BOOLEAN)
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM ETATS_SUIVI WHERE CODE = :C)) THEN
      INSERT INTO ETATS_SUIVI (CODE, LIBELLE, ORDRE, BLOQUE_TRANSFERT, ACTIF) VALUES (:C, :L, :O, :B, TRUE);
  END
BEGIN
  EXECUTE PROCEDURE P('ATTENTE', 'En attente', 0, FALSE);
  EXECUTE PROCEDURE P('ACCEPTE', 'Accepté', 1, FALSE);
  EXECUTE PROCEDURE P('REFUSE', 'Refusé', 2, TRUE);
  EXECUTE PROCEDURE P('ANNULE', 'Annulé', 9, TRUE);
END^

-- Le dépôt principal, qu'un dossier a toujours : sans lui, aucun article
-- suivi en stock ne se vend.
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM DEPOTS WHERE PRINCIPAL) AND NOT EXISTS (SELECT 1 FROM DEPOTS WHERE CODE = 'PRINCIPAL')) THEN
    INSERT INTO DEPOTS (CODE, LIBELLE, PAYS, PRINCIPAL, ACTIF) VALUES ('PRINCIPAL', 'Dépôt principal', 'FR', TRUE, TRUE);
END^

SET TERM ; ^
