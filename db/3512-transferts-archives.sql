-- L'archive d'une année close part chez le comptable avec le premier
-- transfert comptable qui suit son écriture : un fichier de plus du
-- transfert, octet pour octet le texte gardé, qui porte l'empreinte de sa
-- clôture. TRANSFERTS_COMPTA_FICHIERS.ID_ARCHIVE nomme l'archive qu'est ce
-- fichier (NULL pour le fichier d'un journal) : une archive déjà partie ne
-- repart pas.

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('TRANSFERTS_COMPTA_FICHIERS', 'ID_ARCHIVE', 'BIGINT');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('CONTRAINTE', 'FK_TRANSFERTS_COMPTA_FIC_ARCH',
  'ALTER TABLE TRANSFERTS_COMPTA_FICHIERS ADD CONSTRAINT FK_TRANSFERTS_COMPTA_FIC_ARCH FOREIGN KEY (ID_ARCHIVE) '
  || 'REFERENCES ARCHIVES_REGLEMENTS (ID_ARCHIVE)');
