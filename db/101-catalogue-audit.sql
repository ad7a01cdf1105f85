-- Catalogue des tables suivies : chaque ligne dit quels déclencheurs
-- 199-declencheurs-generes.sql fabrique pour une table.
--   MODE_SUIVI 'AUDIT'     : "TR_AUD_" + table, une ligne de JOURNAL_AUDIT par
--                            ligne écrite et l'événement au nom de la table ;
--   MODE_SUIVI 'EVENEMENT' : "TR_EVT_" + table, l'événement seul.
-- COLONNE_CLE     : colonne entière copiée dans JOURNAL_AUDIT.ID_CIBLE (NULL : aucune).
-- EXPR_LIBELLE    : expression SQL du libellé de la fiche (JOURNAL_AUDIT.LIBELLE_CIBLE,
--                   coupé à 120 caractères) ; "{L}" y désigne la ligne, remplacé
--                   par NEW ou OLD. Elle ne nomme jamais de colonne "ZS_".
-- TABLE_PARENT, COLONNE_PARENT : la fiche dont la ligne dépend (ID_PARENT).
-- Chaque script de table y pose sa ligne par UPDATE OR INSERT ... MATCHING (NOM_TABLE).

CREATE EXCEPTION E_CATALOGUE_AUDIT
  'Catalogue des tables suivies incoherent : corrigez le script de schema en cause.';

CREATE TABLE CATALOGUE_AUDIT (
  NOM_TABLE       VARCHAR(31) NOT NULL,
  MODE_SUIVI      VARCHAR(10) DEFAULT 'AUDIT' NOT NULL,
  COLONNE_CLE     VARCHAR(31),
  EXPR_LIBELLE    VARCHAR(500),
  TABLE_PARENT    VARCHAR(31),
  COLONNE_PARENT  VARCHAR(31),
  CONSTRAINT PK_CATALOGUE_AUDIT PRIMARY KEY (NOM_TABLE),
  CONSTRAINT CK_CATALOGUE_AUDIT_MODE CHECK (MODE_SUIVI IN ('AUDIT', 'EVENEMENT')),
  -- Le journal ne se journalise pas lui-même.
  CONSTRAINT CK_CATALOGUE_AUDIT_JOURNAL CHECK (NOM_TABLE <> 'JOURNAL_AUDIT'),
  CONSTRAINT CK_CATALOGUE_AUDIT_PARENT CHECK ((TABLE_PARENT IS NULL AND COLONNE_PARENT IS NULL)
                                           OR (TABLE_PARENT IS NOT NULL AND COLONNE_PARENT IS NOT NULL))
);
