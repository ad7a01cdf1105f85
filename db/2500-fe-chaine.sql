-- Chaîne figée des factures électroniques : ce que cite une facture, un avoir
-- ou un document d'acompte (factures antérieures, bons de livraison repris,
-- nature de l'origine), recopié avant la purge des documents dont elle dépend.
-- Aucune clé vers PIECES_VENTE : la chaîne survit à la purge.
--   FE_CHAINE        : une ligne par document figé ; NATURE_ORIGINE "B"
--                      (biens), "S" (services), "M" (les deux) ou NULL.
--   FE_CHAINE_PIECES : ses références dans l'ordre (ORDRE 1, 2, …), les
--                      documents cités d'abord (SORTE "C"), puis les bons de
--                      livraison (SORTE "L") ; elles partent avec leur tête.

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('TABLE', 'FE_CHAINE',
  'CREATE TABLE FE_CHAINE (
     ID_PIECE        BIGINT NOT NULL,
     NATURE_ORIGINE  VARCHAR(1),
     CONSTRAINT PK_FE_CHAINE PRIMARY KEY (ID_PIECE),
     CONSTRAINT CK_FE_CHAINE_NATURE CHECK (NATURE_ORIGINE IS NULL OR NATURE_ORIGINE IN (''B'', ''S'', ''M'')))');

EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT('TABLE', 'FE_CHAINE_PIECES',
  'CREATE TABLE FE_CHAINE_PIECES (
     ID_PIECE    BIGINT NOT NULL,
     ORDRE       INTEGER NOT NULL,
     SORTE       VARCHAR(1) NOT NULL,
     NUMERO      VARCHAR(40) NOT NULL,
     DATE_PIECE  DATE,
     CONSTRAINT PK_FE_CHAINE_PIECES PRIMARY KEY (ID_PIECE, ORDRE),
     CONSTRAINT FK_FE_CHAINE_PIECES_CHAINE FOREIGN KEY (ID_PIECE) REFERENCES FE_CHAINE (ID_PIECE) ON DELETE CASCADE,
     CONSTRAINT CK_FE_CHAINE_PIECES_SORTE CHECK (SORTE IN (''C'', ''L'')))');
