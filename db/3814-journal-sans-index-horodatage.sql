-- Le journal garde un seul index sur son horodatage, le descendant
-- (horodatage, identifiant) de sa liste (IX_JOURNAL_AUDIT_RECENTS) : il sert
-- aussi bien une période, la purge par date et la liste dans son ordre.
-- L'index croissant sur l'horodatage seul ne servait aucun tri de la liste,
-- qui finit toujours par l'identifiant, et chaque ligne du journal (une par
-- ligne écrite d'un document) le payait à l'écriture.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_JOURNAL_AUDIT_HORODATAGE')) THEN
    EXECUTE STATEMENT 'DROP INDEX IX_JOURNAL_AUDIT_HORODATAGE';
END^

SET TERM ; ^
