-- Ce que l'accueil lit, par un index, quelle que soit l'histoire du dossier :
--  * les échéances encore à régler : A_REGLER, tenu par le déclencheur
--    (vrai tant que le montant dépasse le réglé), et l'index qui le suit
--    de la date d'échéance ; les factures échues ne relisent plus les
--    échéances réglées de dix ans ;
--  * les documents par type, état et date de validité : les ordres de
--    réparation et les commandes encore à faire, les devis en attente dont
--    la validité n'est pas dépassée depuis longtemps, sans relire les
--    documents transformés ni les devis oubliés.

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE_ECHEANCES', 'A_REGLER', 'BOOLEAN');

SET TERM ^ ;

CREATE OR ALTER TRIGGER TR_PV_ECHEANCES_A_REGLER FOR PIECES_VENTE_ECHEANCES
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.A_REGLER = (NEW.MONTANT > NEW.REGLE);
END^

SET TERM ; ^

UPDATE PIECES_VENTE_ECHEANCES SET A_REGLER = (MONTANT > REGLE) WHERE A_REGLER IS DISTINCT FROM (MONTANT > REGLE);

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_PV_ECHEANCES_A_REGLER',
  'CREATE INDEX IX_PV_ECHEANCES_A_REGLER ON PIECES_VENTE_ECHEANCES (A_REGLER, DATE_ECHEANCE)');
EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_PIECES_VENTE_TYPE_ETAT',
  'CREATE INDEX IX_PIECES_VENTE_TYPE_ETAT ON PIECES_VENTE (TYPE_PIECE, ETAT, DATE_VALIDITE)');
