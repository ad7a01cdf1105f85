-- Tiers : clients, fournisseurs, représentants et transporteurs dans une
-- seule table, distingués par TYPE_TIERS ; le code est unique dans son type.
-- La table existe depuis 240-tiers-lus.sql avec les colonnes que lisent les
-- listes de choix : chaque colonne s'ajoute ici seulement quand elle manque,
-- pour qu'une mise à niveau interrompue repasse sans erreur. Les comptes
-- comptables des clients et fournisseurs sont ajoutés par la comptabilité.
--   STATUT           : "ENTREPRISE", "PARTICULIER" ou "ADMINISTRATION".
--   NATURE           : clients seulement, "CLIENT" ou "PROSPECT".
--   TYPE_IDENTIFIANT : schéma de l'identifiant légal, 1 (SIRET) à 8.
--   NOTE             : texte libre, gardé tel que saisi.

UPDATE OR INSERT INTO CATALOGUE_AUDIT (NOM_TABLE, MODE_SUIVI, COLONNE_CLE, EXPR_LIBELLE, TABLE_PARENT, COLONNE_PARENT)
  VALUES ('TIERS', 'AUDIT', 'ID_TIERS', '{L}.CODE', NULL, NULL)
  MATCHING (NOM_TABLE);

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE VARIABLE S VARCHAR(4000);
  -- ", ADD <colonne> <définition>" quand la colonne manque, sinon rien.
  DECLARE FUNCTION MANQUE (TABLE_NOM VARCHAR(31), COLONNE VARCHAR(31), DEFINITION VARCHAR(300))
    RETURNS VARCHAR(400)
  AS
  BEGIN
    IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = :TABLE_NOM AND RDB$FIELD_NAME = :COLONNE)) THEN
      RETURN '';
    RETURN ', ADD ' || COLONNE || ' ' || DEFINITION;
  END
BEGIN
  S = MANQUE('TIERS', 'STATUT', 'VARCHAR(20) DEFAULT ''ENTREPRISE''')
   || MANQUE('TIERS', 'NATURE', 'VARCHAR(20)')
   || MANQUE('TIERS', 'TYPE_IDENTIFIANT', 'INTEGER DEFAULT 1')
   || MANQUE('TIERS', 'IDENTIFIANT', 'VARCHAR(40)')
   || MANQUE('TIERS', 'CODE_APE', 'VARCHAR(10)')
   || MANQUE('TIERS', 'ASSUJETTI_TVA', 'BOOLEAN DEFAULT TRUE')
   || MANQUE('TIERS', 'NUMERO_TVA', 'VARCHAR(30)')
   || MANQUE('TIERS', 'NOTE', 'BLOB SUB_TYPE TEXT')
   || MANQUE('TIERS', 'COMPTE_BLOQUE', 'BOOLEAN DEFAULT FALSE')
   || MANQUE('TIERS', 'CREE_LE', 'TIMESTAMP DEFAULT CURRENT_TIMESTAMP')
   || MANQUE('TIERS', 'MODIFIE_LE', 'TIMESTAMP')
   || MANQUE('TIERS', 'VERSION_LIGNE', 'INTEGER DEFAULT 0 NOT NULL');
  IF (S <> '') THEN
    EXECUTE STATEMENT 'ALTER TABLE TIERS ' || SUBSTRING(S FROM 3);
END^

-- Un code n'appartient qu'à un tiers de son type.
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_TIERS_TYPE_CODE')) THEN
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX UX_TIERS_TYPE_CODE ON TIERS (TYPE_TIERS, CODE)';
END^

SET TERM ; ^
