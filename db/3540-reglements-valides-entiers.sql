-- Un règlement validé est gardé entier, quel que soit son mois : une fois
-- validé (par un geste ou par un transfert comptable), ni son montant, ni sa
-- date, ni son client, ni sa nature, ni son numéro, ni le règlement qu'il
-- annule ne changent plus, comme déjà son moyen, sa norme et sa référence
-- (3510-reglements-moyen-empreinte.sql). Avant, seul un mois clos les
-- refusait : un règlement validé d'un mois encore ouvert changeait de
-- montant par un simple ordre SQL, que seule la vérification de la chaîne
-- voyait ensuite.
--
-- Sa banque, sa remise, son document et sa note suivent encore ; la purge
-- le retire toujours sous son ancre. Le refus nomme la valeur qui ne change
-- plus et le recours : l'annulation, puis une nouvelle saisie.

SET TERM ^ ;

CREATE OR ALTER TRIGGER TR_REG_CLI_VALIDE_FIGE FOR REGLEMENTS_CLIENTS
ACTIVE BEFORE UPDATE OR DELETE POSITION 29500
AS
  DECLARE VARIABLE QUOI VARCHAR(60);
BEGIN
  IF (OLD.VALIDE_LE IS NULL) THEN
    EXIT;
  IF (DELETING AND FN_REGLEMENT_PURGEABLE(OLD.ORDRE_CHAINE, OLD.DATE_REGLEMENT)) THEN
    EXIT;
  IF (DELETING) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(OLD.NUMERO), '') || ' est validé : il ne se supprime pas, '
                                 || 'il s''annule par un contre-règlement.';
  IF (NEW.VALIDE_LE IS DISTINCT FROM OLD.VALIDE_LE
      OR NEW.GESTE_VALIDATION IS DISTINCT FROM OLD.GESTE_VALIDATION) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(OLD.NUMERO), '') || ' est validé : il garde sa validation '
                                 || 'et ne redevient pas provisoire. Il s''annule par un contre-règlement.';
  IF (NEW.MOYEN IS DISTINCT FROM OLD.MOYEN
      OR NEW.MOYEN_NORME IS DISTINCT FROM OLD.MOYEN_NORME
      OR NEW.REFERENCE IS DISTINCT FROM OLD.REFERENCE) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(OLD.NUMERO), '') || ' est validé : son moyen de paiement '
                                 || 'et sa référence ne changent plus. Il s''annule par un contre-règlement, puis se ressaisit.';
  QUOI = CASE
           WHEN NEW.MONTANT IS DISTINCT FROM OLD.MONTANT THEN 'son montant'
           WHEN NEW.DATE_REGLEMENT IS DISTINCT FROM OLD.DATE_REGLEMENT THEN 'sa date'
           WHEN NEW.ID_TIERS IS DISTINCT FROM OLD.ID_TIERS THEN 'son client'
           WHEN NEW.NATURE IS DISTINCT FROM OLD.NATURE THEN 'sa nature'
           WHEN NEW.NUMERO IS DISTINCT FROM OLD.NUMERO THEN 'son numéro'
           WHEN NEW.ID_ANNULE IS DISTINCT FROM OLD.ID_ANNULE THEN 'le règlement qu''il annule'
           WHEN NEW.SUPPRIME_LE IS DISTINCT FROM OLD.SUPPRIME_LE THEN 'sa suppression'
         END;
  IF (QUOI IS NOT NULL) THEN
    EXCEPTION E_REGLEMENT_VALIDE 'Le règlement ' || COALESCE(TRIM(OLD.NUMERO), '') || ' est validé : ' || TRIM(QUOI)
                                 || ' ne change plus. Il s''annule par un contre-règlement, puis se ressaisit.';
END^

SET TERM ; ^
