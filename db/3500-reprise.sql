-- Reprise de l'ancien logiciel : chaque document de vente qu'elle écrit
-- porte le nom du logiciel d'origine dans PIECES_VENTE.REPRISE, et l'outil
-- de reprise refuse un dossier dont la table n'a pas la colonne. La colonne
-- ne s'ajoute que si elle manque : la facturation électronique la pose
-- aussi, sous le même nom et le même type.
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('PIECES_VENTE', 'REPRISE', 'VARCHAR(20)');
