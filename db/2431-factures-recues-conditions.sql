-- Conditions de paiement d'une facture reçue, telles que le fichier les dit :
-- le texte des conditions et le code du moyen de paiement (UNTDID 4461). La
-- facture fournisseur faite par le pointage en reprend l'échéance et le mode
-- de règlement du dossier qui porte ce moyen.
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FACTURES_RECUES', 'CONDITIONS_PAIEMENT', 'VARCHAR(500)');
EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('FACTURES_RECUES', 'MOYEN_PAIEMENT', 'VARCHAR(10)');
