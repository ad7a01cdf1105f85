-- Enregistrements faits : chaque enregistrement qu'une personne fait depuis
-- une fenêtre (une fiche créée ou modifiée, un document validé, rouvert ou
-- supprimé, un réglage) écrit ici sa clé (32 chiffres hexadécimaux tirés au
-- hasard par le poste), dans sa propre transaction, juste avant sa
-- validation. Quand la réponse à la validation se perd (serveur arrêté, lien
-- coupé ou serveur figé), le poste cherche la clé au retour du serveur :
-- présente, l'enregistrement a abouti ; absente, il n'a rien laissé. Unique :
-- un second essai qui reprend la clé n'est jamais fait deux fois. La ligne
-- qu'il crée (un client, un article, un véhicule…), le poste la connaît déjà
-- avant la validation : il la garde avec la clé. FAIT_LE sert à la purge.
-- Pas de journal ni d'événement : une ligne par enregistrement.

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('TABLE', 'ENREGISTREMENTS_FAITS',
  'CREATE TABLE ENREGISTREMENTS_FAITS ('
  || '  CLE VARCHAR(32) CHARACTER SET ASCII NOT NULL,'
  || '  FAIT_LE TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,'
  || '  CONSTRAINT UX_ENREGISTREMENTS_FAITS_CLE PRIMARY KEY (CLE))');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('INDEX', 'IX_ENREGISTREMENTS_FAITS_LE',
  'CREATE INDEX IX_ENREGISTREMENTS_FAITS_LE ON ENREGISTREMENTS_FAITS (FAIT_LE)');
