-- Le code suivant d'un tiers (« CLI0000042 » après le plus grand) se lit
-- par un index descendant sur le type et le code : le moteur part du plus
-- grand code du préfixe et s'arrête au premier qui a sa forme. Le plus
-- grand nombre se cherchait en lisant chaque tiers du type : chaque
-- nouvelle fiche coûtait tout le fichier des clients, et un grand dossier
-- qui en crée des milliers en payait le carré.

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_TIERS_TYPE_CODE_DESC',
  'CREATE DESCENDING INDEX IX_TIERS_TYPE_CODE_DESC ON TIERS (TYPE_TIERS, CODE)');
