-- Le compte de chaque session de poste : la désactivation d'un compte nomme
-- les postes où il est connecté en ce moment, et où son prochain
-- enregistrement sera refusé. Le nom seul (UTILISATEUR) ne distingue pas
-- deux comptes d'un même nom. NULL pour une session écrite avant.

EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE('POSTES_SESSIONS', 'ID_UTILISATEUR', 'INTEGER');
