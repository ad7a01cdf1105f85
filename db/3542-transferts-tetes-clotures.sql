-- Chaque transfert comptable emporte, à côté des fichiers de ses journaux,
-- le fichier des têtes des clôtures des règlements clients : chaque clôture
-- (mois et année) avec son empreinte et la tête de la chaîne des règlements
-- qu'elle couvre, les nouvelles depuis le transfert précédent comme les
-- autres, et l'empreinte du fichier lui-même. Gardée chez le comptable, la
-- copie fait voir une réécriture d'un mois clos faite après son départ.
-- TRANSFERTS_COMPTA_FICHIERS.ID_CLOTURE nomme la dernière clôture qu'emporte
-- ce fichier (NULL pour un journal ou une archive) : l'écran des clôtures dit
-- quand la dernière tête est partie.

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TRANSFERTS_COMPTA_FICHIERS', 'ID_CLOTURE', 'BIGINT');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('CONTRAINTE', 'FK_TRANSFERTS_COMPTA_FIC_CLOT',
  'ALTER TABLE TRANSFERTS_COMPTA_FICHIERS ADD CONSTRAINT FK_TRANSFERTS_COMPTA_FIC_CLOT FOREIGN KEY (ID_CLOTURE) '
  || 'REFERENCES CLOTURES_REGLEMENTS (ID_CLOTURE)');
