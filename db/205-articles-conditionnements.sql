-- Conditionnements portés par les articles, tels que les référentiels les
-- lisent aujourd'hui : le code du conditionnement (compté avant d'en
-- supprimer un). Le catalogue, qui possède la table, ajoute ses autres
-- colonnes sous les mêmes noms.

CREATE TABLE ARTICLES_CONDITIONNEMENTS (
  CODE  VARCHAR(20) NOT NULL
);

CREATE INDEX IX_ARTICLES_COND_CODE ON ARTICLES_CONDITIONNEMENTS (CODE);
