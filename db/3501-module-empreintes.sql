-- Un dossier ouvert par un moteur qui n'a pas le module zov_udr
-- (E_CHAINE_MODULE, 625-chaine-reglements.sql) : le refus dit où le moteur le
-- prend. Le paquet zovrivura le pose dans plugins/udr du moteur Firebird de la
-- machine où il s'installe ; un dossier partagé s'ouvre par le serveur, qui le
-- demande donc sur sa propre machine (README, « Travailler à plusieurs
-- postes », étape 1).

CREATE OR ALTER EXCEPTION E_CHAINE_MODULE
  'Le module zov_udr de Firebird (libzov_udr.so, fonction FN_SHA256) manque ou ne répond pas sur le moteur qui ouvre ce dossier : aucun règlement ne peut être validé ni la chaîne des règlements vérifiée. Le paquet zovrivura le pose dans le dossier plugins/udr de Firebird : installez-le sur ce poste et, pour un dossier sur un serveur Firebird, sur la machine du serveur (README, « Travailler à plusieurs postes », étape 1), puis réessayez.';
