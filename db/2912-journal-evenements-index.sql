-- Le journal des événements s'ouvre sur ses lignes les plus récentes
-- (horodatage puis identifiant, décroissants) : l'index descendant sur ces
-- deux colonnes donne sa première page sans trier tout le journal.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_JOURNAL_AUDIT_RECENTS',
    'CREATE DESCENDING INDEX IX_JOURNAL_AUDIT_RECENTS ON JOURNAL_AUDIT (HORODATAGE, ID_JOURNAL)');
END^

SET TERM ; ^
