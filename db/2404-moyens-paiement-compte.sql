-- Le compte d'un moyen de paiement : un règlement fait avec lui passe sur ce
-- compte au transfert comptable (les espèces sur la caisse, 53…) plutôt que
-- sur celui de sa banque. NULL : le compte de la banque du règlement.

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('MOYENS_PAIEMENT', 'COMPTE_COMPTABLE', 'VARCHAR(20)');
