-- Sur un serveur, le compte de la base qu'utilisent les postes n'est pas le
-- propriétaire du dossier : il n'a que ce dont le programme a besoin.
--   - Lire et écrire les tables du dossier ; le journal des événements
--     seulement lu et complété, jamais changé : ses lignes ne partent que
--     par la purge (SP_PURGER_JOURNAL, qui efface tout ce qui est d'avant un
--     jour, jamais une ligne choisie).
--   - Lire les vues, exécuter les procédures et les fonctions, avancer les
--     générateurs, lever les exceptions du dossier.
--   - COMPTES_POSTES seulement lu : un poste n'y inscrit pas un autre compte,
--     que la mise à niveau suivante servirait.
--   - Créer des tables (les tables de travail X_ des éditions, qu'il possède
--     alors) ; aucun changement d'une table du dossier, aucune création de
--     dossier : la mise à niveau, les zones supplémentaires, les sauvegardes
--     et les restaurations se font sous le compte propriétaire.
-- COMPTES_POSTES garde les comptes ainsi servis : la mise à niveau, faite
-- sous le compte propriétaire, leur donne les tables et les routines qu'elle
-- ajoute (3711, rejouée à chaque fois, après celle-ci).

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('TABLE', 'COMPTES_POSTES',
  'CREATE TABLE COMPTES_POSTES ('
  || '  COMPTE   VARCHAR(63) NOT NULL,'
  || '  CREE_LE  TIMESTAMP DEFAULT LOCALTIMESTAMP NOT NULL,'
  || '  CONSTRAINT PK_COMPTES_POSTES PRIMARY KEY (COMPTE))');

CREATE OR ALTER EXCEPTION E_COMPTES_POSTES 'Droits des comptes des postes';

SET TERM ^ ;

-- Le journal jusqu'à un instant, pour la purge : le nombre de lignes parties.
CREATE OR ALTER PROCEDURE SP_PURGER_JOURNAL (AVANT TIMESTAMP)
RETURNS (R_NB INTEGER)
AS
BEGIN
  IF (AVANT IS NULL) THEN
    EXCEPTION E_COMPTES_POSTES 'La purge du journal demande un jour.';
  DELETE FROM JOURNAL_AUDIT WHERE HORODATAGE < :AVANT;
  R_NB = ROW_COUNT;
END^

-- Ce que le compte des postes COMPTE reçoit de chaque objet du dossier, le
-- compte gardé dans COMPTES_POSTES. Seul le propriétaire (ou SYSDBA) le
-- donne : une autre session échoue sur la première instruction.
CREATE OR ALTER PROCEDURE SP_DROITS_COMPTE_POSTES (COMPTE VARCHAR(63))
AS
  DECLARE VARIABLE NOM VARCHAR(63);
  DECLARE VARIABLE VUE SMALLINT;
  DECLARE VARIABLE QUI VARCHAR(140);
  DECLARE VARIABLE R INTEGER;
BEGIN
  IF (TRIM(COALESCE(COMPTE, '')) = '') THEN
    EXCEPTION E_COMPTES_POSTES 'Le compte des postes manque.';
  QUI = '"' || REPLACE(UPPER(TRIM(COMPTE)), '"', '""') || '"';
  FOR SELECT TRIM(RDB$RELATION_NAME), IIF(RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATIONS
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NOM, :VUE DO
  BEGIN
    IF (VUE = 1) THEN
      EXECUTE STATEMENT 'GRANT SELECT ON "' || NOM || '" TO USER ' || QUI;
    ELSE IF (NOM = 'JOURNAL_AUDIT') THEN
      EXECUTE STATEMENT 'GRANT SELECT, INSERT, REFERENCES ON "' || NOM || '" TO USER ' || QUI;
    ELSE IF (NOM = 'COMPTES_POSTES') THEN
      EXECUTE STATEMENT 'GRANT SELECT ON "' || NOM || '" TO USER ' || QUI;
    ELSE
      EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE, REFERENCES ON "' || NOM || '" TO USER ' || QUI;
  END
  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL INTO :NOM DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || NOM || '" TO USER ' || QUI;
  FOR SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL INTO :NOM DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION "' || NOM || '" TO USER ' || QUI;
  FOR SELECT TRIM(RDB$PACKAGE_NAME) FROM RDB$PACKAGES
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NOM DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PACKAGE "' || NOM || '" TO USER ' || QUI;
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NOM DO
    EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR "' || NOM || '" TO USER ' || QUI;
  FOR SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NOM DO
    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION "' || NOM || '" TO USER ' || QUI;
  EXECUTE STATEMENT 'GRANT CREATE TABLE TO USER ' || QUI;
  -- Arrivé ici, c'est le propriétaire : son écriture se nomme pour la porte
  -- des écritures (isql, sans compte du dossier ni outil déclaré).
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_ECRITURE') IS NULL) THEN
    R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_ECRITURE', 'S|DROITS_COMPTE_POSTES');
  UPDATE OR INSERT INTO COMPTES_POSTES (COMPTE) VALUES (UPPER(TRIM(:COMPTE))) MATCHING (COMPTE);
END^

SET TERM ; ^

GRANT DELETE ON JOURNAL_AUDIT TO PROCEDURE SP_PURGER_JOURNAL;
