-- Ce que les listes lisent, par un index, quelle que soit la taille du
-- dossier après des années :
--  * les documents de vente et d'achat par type et par date, les plus
--    récents d'abord (listes ouvertes sur leur période, transfert comptable
--    d'un mois, dernier numéroté d'une série) ;
--  * les règlements des clients par date, dans les deux sens : la liste
--    s'ouvre sur sa première page, et se trie par date, sans trier tous les
--    règlements ;
--  * les véhicules par immatriculation : leur liste s'ouvre dans cet ordre
--    sans lire ni trier tout le parc.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_PIECES_VENTE_TYPE_DATE',
    'CREATE DESCENDING INDEX IX_PIECES_VENTE_TYPE_DATE ON PIECES_VENTE (TYPE_PIECE, DATE_PIECE, ID_PIECE)');
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_PIECES_ACHAT_TYPE_DATE',
    'CREATE DESCENDING INDEX IX_PIECES_ACHAT_TYPE_DATE ON PIECES_ACHAT (TYPE_PIECE, DATE_PIECE, ID_PIECE)');
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_REG_CLI_RECENTS',
    'CREATE DESCENDING INDEX IX_REG_CLI_RECENTS ON REGLEMENTS_CLIENTS (DATE_REGLEMENT, ID_REGLEMENT)');
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_REG_CLI_CHRONO',
    'CREATE INDEX IX_REG_CLI_CHRONO ON REGLEMENTS_CLIENTS (DATE_REGLEMENT, ID_REGLEMENT)');
  EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_VEHICULES_IMMATRICULATION',
    'CREATE INDEX IX_VEHICULES_IMMATRICULATION ON VEHICULES (IMMATRICULATION, ID_VEHICULE)');
END^

SET TERM ; ^
