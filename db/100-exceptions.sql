-- Refus levés par les procédures et déclencheurs du schéma. Le texte de
-- chaque exception est celui que l'utilisateur lit : la traduction des
-- erreurs du logiciel reprend la ligne qui suit le nom "E_...".

CREATE EXCEPTION E_CONFLIT_MAJ
  'Fiche modifiee par un autre poste. Rechargez-la avant d enregistrer.';

CREATE EXCEPTION E_COMPTEUR_RECUL
  'Une série ne redescend jamais : la valeur demandée est sous le dernier numéro attribué, le numéro suivant serait un doublon.';

CREATE EXCEPTION E_COMPTEUR_INCONNU
  'Aucun compteur n est parametre pour ce type de document. Voir Paramètres, Compteurs et numérotation.';
