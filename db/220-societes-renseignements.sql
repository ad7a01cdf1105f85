-- Fiche complète de la société du dossier : identité légale, adresse,
-- banque et identité de facturation électronique, ajoutées aux colonnes
-- que lit la session (108-societes.sql). Les valeurs vides de REGISTRE,
-- MOYEN_PAIEMENT, ADRESSE_FE_SCHEMA, REGIME_TVA et CATEGORIE_ENTREPRISE se
-- lisent avec leur valeur par défaut ("RCS", "58", "0225", "REEL_MENSUEL",
-- "PME") ; le logiciel les écrit toujours renseignées.

ALTER TABLE SOCIETES
  ADD SIRET                 VARCHAR(20),
  ADD TVA_INTRACOM          VARCHAR(20),
  ADD ADRESSE1              VARCHAR(120),
  ADD ADRESSE2              VARCHAR(120),
  ADD CODE_POSTAL           VARCHAR(10),
  ADD VILLE                 VARCHAR(60),
  ADD PAYS                  VARCHAR(10),
  ADD TELEPHONE             VARCHAR(30),
  ADD EMAIL                 VARCHAR(120),
  ADD FORME_JURIDIQUE       VARCHAR(40),
  ADD CAPITAL               NUMERIC(18,4) DEFAULT 0,
  ADD REGISTRE              VARCHAR(10),
  ADD REGISTRE_VILLE        VARCHAR(60),
  ADD CODE_APE              VARCHAR(10),
  ADD IBAN                  VARCHAR(34),
  ADD BIC                   VARCHAR(11),
  ADD MOYEN_PAIEMENT        VARCHAR(10),
  ADD ADRESSE_FE            VARCHAR(100),
  ADD ADRESSE_FE_SCHEMA     VARCHAR(10),
  ADD REGIME_TVA            VARCHAR(20),
  ADD OPTION_DEBITS         BOOLEAN DEFAULT FALSE,
  ADD CATEGORIE_ENTREPRISE  VARCHAR(10);
