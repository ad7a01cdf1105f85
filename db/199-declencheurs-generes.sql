-- Refait les déclencheurs générés. Sans garde, toujours dernier de la liste :
-- il passe à chaque mise à niveau et ne réécrit que ce qui a changé.
--
--   "TR_AUD_" + table : tables du catalogue en mode 'AUDIT'. AFTER INSERT OR
--       UPDATE OR DELETE : une ligne de JOURNAL_AUDIT par ligne écrite (sauf
--       tant que la variable de transaction ZOV_AUDIT_LOT est posée), puis
--       l'événement au nom de la table.
--   "TR_EVT_" + table : tables du catalogue en mode 'EVENEMENT' ; l'événement seul.
--   "TR_VER_" + table : toute table (hors tables système et vues) qui a une
--       colonne VERSION_LIGNE. BEFORE UPDATE : NEW.VERSION_LIGNE part de OLD
--       (+1, ou inchangé quand ZOV_SANS_VERSION vaut '1'), si bien qu'une
--       requête qui ajoute elle-même 1 finit aussi à +1.
--   "TR_DRT_" + table : toute table ordinaire, hors la tenue des postes
--       (POSTES_SESSIONS, VERROUS) et les tables de travail des éditions
--       ("X_") : BEFORE INSERT OR UPDATE OR DELETE, en première position, la
--       règle de qui peut écrire (SP_ECRITURE_ADMISE, db/3700), une fois par
--       transaction (ZOV_ECRITURE_VUE).
--   "TR_CNX_JOURNAL_AUDIT" : BEFORE INSERT du journal, ce que le moteur sait
--       de la connexion qui écrit la ligne (son contexte SYSTEM : adresse,
--       programme et processus déclarés, compte, numéro de connexion ; le
--       processus du moteur embarqué par MON$ATTACHMENTS), quoi que
--       l'insertion ait donné.
--
-- Nom trop long pour 31 octets : le préfixe, les 19 premiers caractères de
-- la table, "_" et 4 chiffres tirés de HASH(table). Le code qui cherche la
-- table d'un déclencheur lit RDB$TRIGGERS.RDB$RELATION_NAME, jamais le nom.
--
-- Les déclencheurs générés portent la marque "ZOV-GENERE" dans leur source :
-- un déclencheur marqué qui n'a plus lieu d'être (table sortie du catalogue,
-- mode changé) est supprimé ; un déclencheur non marqué qui porte le nom
-- voulu n'est jamais écrasé (refus E_CATALOGUE_AUDIT).
--
-- Ils ne nomment que la clé, la colonne parente, les colonnes du libellé et
-- VERSION_LIGNE : jamais une colonne "ZS_", que le logiciel doit pouvoir
-- retirer à tout moment (Firebird refuse de supprimer une colonne utilisée
-- par un déclencheur). Les noms venus du catalogue et de RDB$ sont vérifiés
-- avant usage ; tout texte posé en littéral a ses apostrophes doublées.

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE VARIABLE MARQUE VARCHAR(100) = '/* ZOV-GENERE : refait a chaque mise a niveau, ne pas modifier a la main */';
  DECLARE VARIABLE T VARCHAR(31);
  DECLARE VARIABLE MODE_SUIVI VARCHAR(10);
  DECLARE VARIABLE CLE VARCHAR(31);
  DECLARE VARIABLE EXPR VARCHAR(500);
  DECLARE VARIABLE TP VARCHAR(31);
  DECLARE VARIABLE CP VARCHAR(31);
  DECLARE VARIABLE NOM VARCHAR(31);
  DECLARE VARIABLE CORPS VARCHAR(8000);
  DECLARE VARIABLE SUR_SUPPR VARCHAR(2000);
  DECLARE VARIABLE SUR_ECRIT VARCHAR(2000);
  DECLARE VARIABLE SOURCE_G BLOB SUB_TYPE TEXT;
  -- Noms des déclencheurs voulus, entre virgules.
  DECLARE VARIABLE ATTENDUS BLOB SUB_TYPE TEXT = ',';

  -- Identifiant ordinaire, sans guillemets : seul ce qui passe ici entre
  -- dans le SQL généré.
  DECLARE FUNCTION NOM_VALIDE (N VARCHAR(63)) RETURNS BOOLEAN
  AS
  BEGIN
    RETURN N IS NOT NULL
       AND CHAR_LENGTH(N) BETWEEN 1 AND 31
       AND N SIMILAR TO '[A-Z][A-Z0-9_$]*';
  END

  DECLARE FUNCTION LITTERAL (S VARCHAR(500)) RETURNS VARCHAR(1010)
  AS
  BEGIN
    IF (S IS NULL) THEN
      RETURN 'NULL';
    RETURN '''' || REPLACE(S, '''', '''''') || '''';
  END

  -- Un déclencheur généré se reconnaît au début de sa source, qui ne change pas
  -- d'une version à l'autre même si le reste de la marque change.
  DECLARE FUNCTION EST_GENERE (SOURCE_D BLOB SUB_TYPE TEXT) RETURNS BOOLEAN
  AS
  BEGIN
    RETURN SOURCE_D STARTING WITH 'AS' || ASCII_CHAR(10) || '/* ZOV-GENERE';
  END

  DECLARE FUNCTION NOM_DECLENCHEUR (PREFIXE VARCHAR(7), TABLE_NOM VARCHAR(31)) RETURNS VARCHAR(31)
  AS
    DECLARE VARIABLE H BIGINT;
  BEGIN
    IF (CHAR_LENGTH(PREFIXE || TABLE_NOM) <= 31) THEN
      RETURN PREFIXE || TABLE_NOM;
    H = MOD(HASH(TABLE_NOM), 10000);
    IF (H < 0) THEN
      H = H + 10000;
    RETURN PREFIXE || LEFT(TABLE_NOM, 31 - CHAR_LENGTH(PREFIXE) - 5) || '_' || LPAD(H, 4, '0');
  END

  -- Table ordinaire de l'utilisateur (ni vue, ni table système, ni temporaire).
  DECLARE FUNCTION TABLE_ORDINAIRE (TABLE_NOM VARCHAR(31)) RETURNS BOOLEAN
  AS
  BEGIN
    RETURN EXISTS (SELECT 1 FROM RDB$RELATIONS R
                    WHERE R.RDB$RELATION_NAME = :TABLE_NOM
                      AND R.RDB$VIEW_BLR IS NULL
                      AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
                      AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0);
  END

  -- Colonne entière (SMALLINT, INTEGER, BIGINT sans décimales) de la table.
  DECLARE FUNCTION COLONNE_ENTIERE (TABLE_NOM VARCHAR(31), COLONNE VARCHAR(31)) RETURNS BOOLEAN
  AS
  BEGIN
    RETURN EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS RF
                     JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
                    WHERE RF.RDB$RELATION_NAME = :TABLE_NOM
                      AND RF.RDB$FIELD_NAME = :COLONNE
                      AND F.RDB$FIELD_TYPE IN (7, 8, 16)
                      AND COALESCE(F.RDB$FIELD_SCALE, 0) = 0);
  END

  DECLARE PROCEDURE REFUSER (TABLE_NOM VARCHAR(31), RAISON VARCHAR(300))
  AS
  BEGIN
    EXCEPTION E_CATALOGUE_AUDIT 'Catalogue des tables suivies, ' || COALESCE(TABLE_NOM, '?') || ' : ' || RAISON;
  END

  -- Écrit le déclencheur quand il manque ou diffère ; le laisse tel quel sinon,
  -- pour ne pas toucher une table qu'un autre poste aurait ouverte.
  DECLARE PROCEDURE ECRIRE (NOM_D VARCHAR(31), TABLE_NOM VARCHAR(31), MOMENT VARCHAR(60),
                            TYPE_D SMALLINT, POSITION_D SMALLINT, SOURCE_D VARCHAR(8000))
  AS
    DECLARE VARIABLE ACTUELLE BLOB SUB_TYPE TEXT;
    DECLARE VARIABLE RELATION VARCHAR(63);
    DECLARE VARIABLE TYPE_A SMALLINT;
    DECLARE VARIABLE POSITION_A SMALLINT;
    DECLARE VARIABLE INACTIF SMALLINT;
    DECLARE VARIABLE TROUVE BOOLEAN = FALSE;
  BEGIN
    FOR SELECT G.RDB$TRIGGER_SOURCE, TRIM(G.RDB$RELATION_NAME), G.RDB$TRIGGER_TYPE,
               G.RDB$TRIGGER_SEQUENCE, COALESCE(G.RDB$TRIGGER_INACTIVE, 0)
          FROM RDB$TRIGGERS G
         WHERE G.RDB$TRIGGER_NAME = :NOM_D
          INTO ACTUELLE, RELATION, TYPE_A, POSITION_A, INACTIF
    DO
      TROUVE = TRUE;
    IF (TROUVE) THEN
    BEGIN
      IF (RELATION IS DISTINCT FROM TABLE_NOM) THEN
        EXCEPTION E_CATALOGUE_AUDIT 'Le declencheur ' || NOM_D || ' existe deja sur une autre table ('
                                    || COALESCE(RELATION, '?') || ').';
      -- Même test que EST_GENERE (un sous-programme n'en appelle pas un autre en Firebird 3).
      IF (ACTUELLE IS NULL OR NOT (ACTUELLE STARTING WITH 'AS' || ASCII_CHAR(10) || '/* ZOV-GENERE')) THEN
        EXCEPTION E_CATALOGUE_AUDIT 'Le declencheur ' || NOM_D || ' existe deja, ecrit a la main : '
                                    || 'retirez-le ou sortez ' || TABLE_NOM || ' du catalogue.';
      IF (ACTUELLE = SOURCE_D AND TYPE_A = TYPE_D AND POSITION_A = POSITION_D AND INACTIF = 0) THEN
        EXIT;
    END
    EXECUTE STATEMENT 'CREATE OR ALTER TRIGGER ' || NOM_D || ' FOR ' || TABLE_NOM
                      || ' ACTIVE ' || MOMENT || ' POSITION ' || POSITION_D || ' ' || SOURCE_D;
  END

BEGIN
  -- 1. Journal et événements, d'après le catalogue.
  FOR SELECT TRIM(C.NOM_TABLE), TRIM(C.MODE_SUIVI), TRIM(C.COLONNE_CLE), TRIM(C.EXPR_LIBELLE),
             TRIM(C.TABLE_PARENT), TRIM(C.COLONNE_PARENT)
        FROM CATALOGUE_AUDIT C
       ORDER BY C.NOM_TABLE
        INTO T, MODE_SUIVI, CLE, EXPR, TP, CP
  DO
  BEGIN
    CLE = NULLIF(CLE, '');
    EXPR = NULLIF(EXPR, '');
    TP = NULLIF(TP, '');
    CP = NULLIF(CP, '');
    IF (NOT NOM_VALIDE(T)) THEN
      EXECUTE PROCEDURE REFUSER(T, 'nom de table invalide.');
    IF (T = 'JOURNAL_AUDIT') THEN
      EXECUTE PROCEDURE REFUSER(T, 'le journal ne se suit pas lui-meme.');
    -- Une table absente (facultative, ou retirée) n'a pas de déclencheur.
    IF (NOT TABLE_ORDINAIRE(T)) THEN
      CONTINUE;

    IF (MODE_SUIVI = 'EVENEMENT') THEN
    BEGIN
      NOM = NOM_DECLENCHEUR('TR_EVT_', T);
      CORPS = 'AS' || ASCII_CHAR(10) || MARQUE || ASCII_CHAR(10)
           || 'BEGIN' || ASCII_CHAR(10)
           || '  POST_EVENT ' || LITTERAL(T) || ';' || ASCII_CHAR(10)
           || 'END';
      EXECUTE PROCEDURE ECRIRE(NOM, T, 'AFTER INSERT OR UPDATE OR DELETE', 114, 0, CORPS);
      ATTENDUS = ATTENDUS || NOM || ',';
    END
    ELSE IF (MODE_SUIVI = 'AUDIT') THEN
    BEGIN
      IF (CLE IS NOT NULL) THEN
      BEGIN
        IF (NOT NOM_VALIDE(CLE) OR CLE STARTING WITH 'ZS_') THEN
          EXECUTE PROCEDURE REFUSER(T, 'colonne cle invalide.');
        IF (NOT COLONNE_ENTIERE(T, CLE)) THEN
          EXECUTE PROCEDURE REFUSER(T, 'la colonne cle ' || CLE || ' manque ou n est pas entiere.');
      END
      IF (TP IS NOT NULL OR CP IS NOT NULL) THEN
      BEGIN
        IF (NOT NOM_VALIDE(TP)) THEN
          EXECUTE PROCEDURE REFUSER(T, 'table parente invalide.');
        IF (NOT NOM_VALIDE(CP) OR CP STARTING WITH 'ZS_') THEN
          EXECUTE PROCEDURE REFUSER(T, 'colonne parente invalide.');
        IF (NOT COLONNE_ENTIERE(T, CP)) THEN
          EXECUTE PROCEDURE REFUSER(T, 'la colonne parente ' || CP || ' manque ou n est pas entiere.');
      END
      -- Une colonne "ZS_" nommée dans le libellé bloquerait son retrait.
      IF (UPPER(EXPR) SIMILAR TO '(%[^A-Z0-9_$])?ZS\_%' ESCAPE '\') THEN
        EXECUTE PROCEDURE REFUSER(T, 'le libelle nomme une colonne ZS_.');

      SUR_SUPPR = '';
      SUR_ECRIT = '';
      IF (CLE IS NOT NULL) THEN
      BEGIN
        SUR_SUPPR = SUR_SUPPR || '      ID_C = OLD.' || CLE || ';' || ASCII_CHAR(10);
        SUR_ECRIT = SUR_ECRIT || '      ID_C = NEW.' || CLE || ';' || ASCII_CHAR(10);
      END
      IF (CP IS NOT NULL) THEN
      BEGIN
        SUR_SUPPR = SUR_SUPPR || '      ID_P = OLD.' || CP || ';' || ASCII_CHAR(10);
        SUR_ECRIT = SUR_ECRIT || '      ID_P = NEW.' || CP || ';' || ASCII_CHAR(10);
      END
      IF (EXPR IS NOT NULL) THEN
      BEGIN
        SUR_SUPPR = SUR_SUPPR || '      LIB = LEFT(' || REPLACE(EXPR, '{L}', 'OLD') || ', 120);' || ASCII_CHAR(10);
        SUR_ECRIT = SUR_ECRIT || '      LIB = LEFT(' || REPLACE(EXPR, '{L}', 'NEW') || ', 120);' || ASCII_CHAR(10);
      END

      NOM = NOM_DECLENCHEUR('TR_AUD_', T);
      CORPS = 'AS' || ASCII_CHAR(10) || MARQUE || ASCII_CHAR(10)
           || '  DECLARE VARIABLE U VARCHAR(255);' || ASCII_CHAR(10)
           || '  DECLARE VARIABLE ID_U INTEGER;' || ASCII_CHAR(10)
           || '  DECLARE VARIABLE ID_C BIGINT;' || ASCII_CHAR(10)
           || '  DECLARE VARIABLE ID_P BIGINT;' || ASCII_CHAR(10)
           || '  DECLARE VARIABLE LIB VARCHAR(120);' || ASCII_CHAR(10)
           || '  DECLARE VARIABLE ACT VARCHAR(20);' || ASCII_CHAR(10)
           || 'BEGIN' || ASCII_CHAR(10)
           || '  IF (RDB$GET_CONTEXT(''USER_TRANSACTION'', ''ZOV_AUDIT_LOT'') IS NULL) THEN' || ASCII_CHAR(10)
           || '  BEGIN' || ASCII_CHAR(10)
           -- Par affectations : un CASE de littéraux rendrait un CHAR complété de blancs.
           || '    IF (INSERTING) THEN' || ASCII_CHAR(10)
           || '      ACT = ''CREATION'';' || ASCII_CHAR(10)
           || '    ELSE IF (UPDATING) THEN' || ASCII_CHAR(10)
           || '      ACT = ''MODIF'';' || ASCII_CHAR(10)
           || '    ELSE' || ASCII_CHAR(10)
           || '      ACT = ''SUPPR'';' || ASCII_CHAR(10)
           -- Un identifiant illisible ne doit pas faire échouer l'écriture suivie.
           || '    U = RDB$GET_CONTEXT(''USER_SESSION'', ''ZOV_UTILISATEUR'');' || ASCII_CHAR(10)
           || '    IF (U SIMILAR TO ''[0-9]{1,9}'') THEN' || ASCII_CHAR(10)
           || '      ID_U = CAST(U AS INTEGER);' || ASCII_CHAR(10)
           || '    IF (DELETING) THEN' || ASCII_CHAR(10)
           || '    BEGIN' || ASCII_CHAR(10)
           || SUR_SUPPR
           || '    END' || ASCII_CHAR(10)
           || '    ELSE' || ASCII_CHAR(10)
           || '    BEGIN' || ASCII_CHAR(10)
           || SUR_ECRIT
           || '    END' || ASCII_CHAR(10)
           || '    INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE,' || ASCII_CHAR(10)
           || '                               ID_CIBLE, LIBELLE_CIBLE, TABLE_PARENT, ID_PARENT)' || ASCII_CHAR(10)
           || '    VALUES (:ID_U,' || ASCII_CHAR(10)
           || '            LEFT(RDB$GET_CONTEXT(''USER_SESSION'', ''ZOV_POSTE''), 60),' || ASCII_CHAR(10)
           || '            LEFT(RDB$GET_CONTEXT(''USER_SESSION'', ''ZOV_FONCTION''), 60),' || ASCII_CHAR(10)
           || '            :ACT, ' || LITTERAL(T) || ', :ID_C, :LIB, ' || LITTERAL(TP) || ', :ID_P);' || ASCII_CHAR(10)
           || '  END' || ASCII_CHAR(10)
           || '  POST_EVENT ' || LITTERAL(T) || ';' || ASCII_CHAR(10)
           || 'END';
      EXECUTE PROCEDURE ECRIRE(NOM, T, 'AFTER INSERT OR UPDATE OR DELETE', 114, 0, CORPS);
      ATTENDUS = ATTENDUS || NOM || ',';
    END
    ELSE
      EXECUTE PROCEDURE REFUSER(T, 'mode de suivi inconnu (' || COALESCE(MODE_SUIVI, '') || ').');
  END

  -- 2. Versions de ligne : toute table ordinaire qui a VERSION_LIGNE.
  -- En dernière position parmi les BEFORE UPDATE : elle a le dernier mot sur la version.
  FOR SELECT TRIM(RF.RDB$RELATION_NAME)
        FROM RDB$RELATION_FIELDS RF
        JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
       WHERE RF.RDB$FIELD_NAME = 'VERSION_LIGNE'
         AND R.RDB$VIEW_BLR IS NULL
         AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
         AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0
       ORDER BY 1
        INTO T
  DO
  BEGIN
    -- Un nom entre guillemets (minuscules...) n'est pas de ce schéma : on le laisse.
    IF (NOM_VALIDE(T)) THEN
    BEGIN
      NOM = NOM_DECLENCHEUR('TR_VER_', T);
      CORPS = 'AS' || ASCII_CHAR(10) || MARQUE || ASCII_CHAR(10)
           || 'BEGIN' || ASCII_CHAR(10)
           || '  IF (RDB$GET_CONTEXT(''USER_TRANSACTION'', ''ZOV_SANS_VERSION'') = ''1'') THEN' || ASCII_CHAR(10)
           || '    NEW.VERSION_LIGNE = OLD.VERSION_LIGNE;' || ASCII_CHAR(10)
           || '  ELSE' || ASCII_CHAR(10)
           || '    NEW.VERSION_LIGNE = COALESCE(OLD.VERSION_LIGNE, 0) + 1;' || ASCII_CHAR(10)
           || 'END';
      EXECUTE PROCEDURE ECRIRE(NOM, T, 'BEFORE UPDATE', 3, 30000, CORPS);
      ATTENDUS = ATTENDUS || NOM || ',';
    END
  END

  -- 3. La porte des écritures, sur toute table ordinaire que le logiciel
  -- écrit ; pas avant que sa règle n'existe (un dossier d'une version
  -- précédente que l'on bâtit jusqu'à une étape).
  IF (EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP_ECRITURE_ADMISE')) THEN
    FOR SELECT TRIM(R.RDB$RELATION_NAME)
          FROM RDB$RELATIONS R
         WHERE R.RDB$VIEW_BLR IS NULL
           AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
           AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0
         ORDER BY 1
          INTO T
    DO
    BEGIN
      IF (NOM_VALIDE(T) AND T NOT IN ('POSTES_SESSIONS', 'VERROUS') AND NOT (T STARTING WITH 'X_')) THEN
      BEGIN
        NOM = NOM_DECLENCHEUR('TR_DRT_', T);
        CORPS = 'AS' || ASCII_CHAR(10) || MARQUE || ASCII_CHAR(10)
             || 'BEGIN' || ASCII_CHAR(10)
             || '  IF (RDB$GET_CONTEXT(''USER_TRANSACTION'', ''ZOV_ECRITURE_VUE'') IS NULL) THEN' || ASCII_CHAR(10)
             || '    EXECUTE PROCEDURE SP_ECRITURE_ADMISE;' || ASCII_CHAR(10)
             || 'END';
        EXECUTE PROCEDURE ECRIRE(NOM, T, 'BEFORE INSERT OR UPDATE OR DELETE', 113, 0, CORPS);
        ATTENDUS = ATTENDUS || NOM || ',';
      END
    END

  -- 4. Le journal : ce que le moteur sait de la connexion de chaque ligne.
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
               WHERE RDB$RELATION_NAME = 'JOURNAL_AUDIT' AND RDB$FIELD_NAME = 'CNX_ID')) THEN
  BEGIN
    NOM = 'TR_CNX_JOURNAL_AUDIT';
    CORPS = 'AS' || ASCII_CHAR(10) || MARQUE || ASCII_CHAR(10)
         || '  DECLARE VARIABLE R INTEGER;' || ASCII_CHAR(10)
         || 'BEGIN' || ASCII_CHAR(10)
         -- Le contexte SYSTEM est celui du moteur, que le client ne pose pas, et
         -- se lit sans instantané des tables de surveillance : une facture de
         -- deux cents lignes ne le paie pas à chaque ligne.
         || '  NEW.CNX_ADRESSE = RDB$GET_CONTEXT(''SYSTEM'', ''CLIENT_ADDRESS'');' || ASCII_CHAR(10)
         || '  NEW.CNX_PROCESSUS = RDB$GET_CONTEXT(''SYSTEM'', ''CLIENT_PROCESS'');' || ASCII_CHAR(10)
         || '  NEW.CNX_PID = RDB$GET_CONTEXT(''SYSTEM'', ''CLIENT_PID'');' || ASCII_CHAR(10)
         || '  NEW.CNX_COMPTE = TRIM(CURRENT_USER);' || ASCII_CHAR(10)
         || '  NEW.CNX_ID = CURRENT_CONNECTION;' || ASCII_CHAR(10)
         -- Le moteur embarqué tourne dans le processus qui écrit : son numéro est
         -- le sien, lu une fois par transaction (qui tient le fichier en main n'a
         -- de toute façon rien à forger).
         || '  IF (NEW.CNX_PID IS NULL) THEN' || ASCII_CHAR(10)
         || '  BEGIN' || ASCII_CHAR(10)
         || '    NEW.CNX_PID = RDB$GET_CONTEXT(''USER_TRANSACTION'', ''ZOV_CNX_PID'');' || ASCII_CHAR(10)
         || '    IF (NEW.CNX_PID IS NULL) THEN' || ASCII_CHAR(10)
         || '    BEGIN' || ASCII_CHAR(10)
         || '      SELECT A.MON$SERVER_PID FROM MON$ATTACHMENTS A' || ASCII_CHAR(10)
         || '       WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION INTO NEW.CNX_PID;' || ASCII_CHAR(10)
         || '      R = RDB$SET_CONTEXT(''USER_TRANSACTION'', ''ZOV_CNX_PID'', NEW.CNX_PID);' || ASCII_CHAR(10)
         || '    END' || ASCII_CHAR(10)
         || '  END' || ASCII_CHAR(10)
         || 'END';
    EXECUTE PROCEDURE ECRIRE(NOM, 'JOURNAL_AUDIT', 'BEFORE INSERT', 1, 0, CORPS);
    ATTENDUS = ATTENDUS || NOM || ',';
  END

  -- 5. Déclencheurs générés autrefois qui n'ont plus lieu d'être.
  FOR SELECT TRIM(G.RDB$TRIGGER_NAME), G.RDB$TRIGGER_SOURCE
        FROM RDB$TRIGGERS G
       WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0
        INTO NOM, SOURCE_G
  DO
    IF (EST_GENERE(SOURCE_G) AND NOM_VALIDE(NOM) AND POSITION(',' || NOM || ',' IN ATTENDUS) = 0) THEN
      EXECUTE STATEMENT 'DROP TRIGGER ' || NOM;
END^

SET TERM ; ^
