-- Outils des scripts du schéma : ajouter une colonne, créer une table, un
-- index ou une contrainte seulement quand ils manquent, pour qu'une mise à
-- niveau interrompue repasse sans erreur. Les noms de table, de colonne et
-- d'objet sont vérifiés avant d'entrer dans le SQL : un identifiant
-- ordinaire, sans guillemets, de 31 caractères au plus. Le logiciel ne les
-- appelle pas ; seuls les scripts du schéma s'en servent.
-- Chaque appel fait sa propre modification : pour qu'une table ne prenne
-- qu'un nouveau format par script, ses colonnes s'ajoutent dans un seul
-- EXECUTE BLOCK (une transaction).

CREATE OR ALTER EXCEPTION E_SCHEMA_NOM
  'Mise à niveau du schéma : nom refusé (lettres majuscules, chiffres, _ et $, 31 caractères au plus).';

SET TERM ^ ;

-- Ajoute à la table la colonne, avec sa définition ("VARCHAR(20) DEFAULT 'X'"),
-- quand elle ne l'a pas encore.
CREATE OR ALTER PROCEDURE SP_SCHEMA_AJOUTER_COLONNE (TABLE_NOM VARCHAR(63), COLONNE VARCHAR(63),
                                                     DEFINITION VARCHAR(300))
AS
BEGIN
  IF (TABLE_NOM IS NULL OR CHAR_LENGTH(TABLE_NOM) > 31 OR TABLE_NOM NOT SIMILAR TO '[A-Z][A-Z0-9_$]*') THEN
    EXCEPTION E_SCHEMA_NOM 'Mise à niveau du schéma : nom de table refusé.';
  IF (COLONNE IS NULL OR CHAR_LENGTH(COLONNE) > 31 OR COLONNE NOT SIMILAR TO '[A-Z][A-Z0-9_$]*') THEN
    EXCEPTION E_SCHEMA_NOM 'Mise à niveau du schéma : nom de colonne refusé.';
  IF (TRIM(COALESCE(DEFINITION, '')) = '') THEN
    EXCEPTION E_SCHEMA_NOM 'Mise à niveau du schéma : colonne ' || COLONNE || ' sans définition.';
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                   WHERE RDB$RELATION_NAME = :TABLE_NOM AND RDB$FIELD_NAME = :COLONNE)) THEN
    EXECUTE STATEMENT 'ALTER TABLE ' || TABLE_NOM || ' ADD ' || COLONNE || ' ' || DEFINITION;
END^

-- Exécute l'ordre DDL quand l'objet nommé manque : GENRE 'TABLE' (table ou
-- vue), 'INDEX' ou 'CONTRAINTE'.
CREATE OR ALTER PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT (GENRE VARCHAR(20), NOM VARCHAR(63), DDL VARCHAR(4000))
AS
  DECLARE VARIABLE TROUVE BOOLEAN;
BEGIN
  IF (NOM IS NULL OR CHAR_LENGTH(NOM) > 31 OR NOM NOT SIMILAR TO '[A-Z][A-Z0-9_$]*') THEN
    EXCEPTION E_SCHEMA_NOM 'Mise à niveau du schéma : nom d''objet refusé.';
  IF (TRIM(COALESCE(DDL, '')) = '') THEN
    EXCEPTION E_SCHEMA_NOM 'Mise à niveau du schéma : ' || NOM || ' sans ordre de création.';
  IF (GENRE = 'TABLE') THEN
    TROUVE = EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOM);
  ELSE IF (GENRE = 'INDEX') THEN
    TROUVE = EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOM);
  ELSE IF (GENRE = 'CONTRAINTE') THEN
    TROUVE = EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :NOM);
  ELSE
    EXCEPTION E_SCHEMA_NOM 'Mise à niveau du schéma : genre d''objet inconnu pour ' || NOM || '.';
  IF (NOT TROUVE) THEN
    EXECUTE STATEMENT DDL;
END^

SET TERM ; ^
