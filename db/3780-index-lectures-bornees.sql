-- Ce qu'un dossier de dix ans lit par un index, quelles que soient ses
-- statistiques :
--  * les lettres de relance préparées (celles que chaque préparation
--    remplace) par leur état, sans relire toutes les lettres envoyées.

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_RELANCES_CLIENTS_ETAT',
  'CREATE INDEX IX_RELANCES_CLIENTS_ETAT ON RELANCES_CLIENTS (ETAT)');
