-- Tables de la facturation électronique que lit le contexte d'une facture,
-- créées ici avec les seules colonnes lues quand elles manquent ; leur
-- propriétaire les complète sous les mêmes noms. Chaque colonne s'ajoute si
-- elle manque : l'ordre des scripts n'importe pas ; l'index vient en dernier
-- (la garde de l'étape), la colonne REPRISE pouvant venir d'une autre étape.
--   FE_PLATEFORME     : la plateforme configurée (ID 1) ; CODE 'MANUEL' pour
--                       le dépôt à la main ; ENVIRONNEMENT 'BAC_A_SABLE' ou non.
--   TIERS_ADRESSES_FE : adresses de facturation électronique d'un client ;
--                       ACTIVE NULL se lit active (pas encore vérifiée).
--   PIECES_VENTE.REPRISE : code du logiciel d'où vient un document repris
--                       (il l'a déjà émis) ; NULL pour les documents du logiciel.

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'REPRISE', 'VARCHAR(20)');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('TABLE', 'FE_PLATEFORME',
  'CREATE TABLE FE_PLATEFORME (
     ID             INTEGER NOT NULL,
     CODE           VARCHAR(30),
     ENVIRONNEMENT  VARCHAR(20),
     CONSTRAINT PK_FE_PLATEFORME PRIMARY KEY (ID))');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FE_PLATEFORME', 'CODE', 'VARCHAR(30)');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FE_PLATEFORME', 'ENVIRONNEMENT', 'VARCHAR(20)');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('TABLE', 'TIERS_ADRESSES_FE',
  'CREATE TABLE TIERS_ADRESSES_FE (
     ID_TIERS    INTEGER NOT NULL,
     ADRESSE     VARCHAR(100),
     SCHEMA      VARCHAR(10),
     ACTIVE      BOOLEAN,
     PAR_DEFAUT  BOOLEAN DEFAULT FALSE)');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_ADRESSES_FE', 'ADRESSE', 'VARCHAR(100)');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_ADRESSES_FE', 'SCHEMA', 'VARCHAR(10)');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_ADRESSES_FE', 'ACTIVE', 'BOOLEAN');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TIERS_ADRESSES_FE', 'PAR_DEFAUT', 'BOOLEAN DEFAULT FALSE');
EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_TIERS_ADRESSES_FE_TIERS',
  'CREATE INDEX IX_TIERS_ADRESSES_FE_TIERS ON TIERS_ADRESSES_FE (ID_TIERS)');
